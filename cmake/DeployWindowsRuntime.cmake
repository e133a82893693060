# Run at install time (cmake/Packaging.cmake): copies beside the Windows executable every
# DLL that it and its Qt plugins need, and the DLLs those need in turn, from the given
# folders (Qt's bin/, the MinGW run-time). A DLL found in none of them is the system's
# (KERNEL32.dll, USER32.dll, ...) and stays out.
#
# Variables: TARVIX_DEPLOY_DIR (the installed bin/), TARVIX_DEPLOY_ROOTS (installed
# executables and plugins), TARVIX_DLL_DIRS (folders to take DLLs from), TARVIX_OBJDUMP.

# The install script that includes this file runs under old policies (no IN_LIST).
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

# Windows names DLLs without regard to letter case; the build machine's files do not.
set(available)
foreach(dir IN LISTS TARVIX_DLL_DIRS)
  file(GLOB dlls LIST_DIRECTORIES false "${dir}/*.dll")
  foreach(dll IN LISTS dlls)
    get_filename_component(name "${dll}" NAME)
    string(TOLOWER "${name}" key)
    if(NOT DEFINED "found_${key}")
      set("found_${key}" "${dll}")
    endif()
  endforeach()
endforeach()

set(queue ${TARVIX_DEPLOY_ROOTS})
set(copied)
set(system)
while(queue)
  list(POP_FRONT queue file)
  execute_process(COMMAND "${TARVIX_OBJDUMP}" -p "${file}"
                  OUTPUT_VARIABLE dump RESULT_VARIABLE failed ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "${TARVIX_OBJDUMP} -p ${file} failed: ${errors}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
  foreach(line IN LISTS imports)
    string(REGEX REPLACE "^DLL Name: *" "" name "${line}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" key)
    if(key IN_LIST copied OR key IN_LIST system)
      continue()
    endif()
    if(DEFINED "found_${key}")
      file(INSTALL "${found_${key}}" DESTINATION "${TARVIX_DEPLOY_DIR}")
      get_filename_component(installed_name "${found_${key}}" NAME)
      list(APPEND queue "${TARVIX_DEPLOY_DIR}/${installed_name}")
      list(APPEND copied "${key}")
    else()
      list(APPEND system "${key}")
    endif()
  endforeach()
endwhile()
list(JOIN system ", " system_text)
message(STATUS "Left to Windows: ${system_text}")
cmake_policy(POP)
