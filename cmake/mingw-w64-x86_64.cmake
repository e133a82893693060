# Cross-compiling for 64-bit Windows with MinGW-w64 (Debian's g++-mingw-w64-x86-64-posix:
# the POSIX thread model, which std::thread and std::mutex need).
#
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTARVIX_WITH_QT=OFF
#   cmake ... -DTARVIX_WIN64_PREFIXES="<qt6-win64>;<libjpeg-win64>" -DQT_HOST_PATH=/usr
#                                      the panel itself (scripts/windows-panel)
#
# Executables are linked statically (C and C++ run-times, winpthread), so that each one
# runs on its own, under Wine or on a Windows machine, without DLLs beside it. Where
# Wine is installed, CTest runs the tests through it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TARVIX_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TARVIX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVIX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVIX_MINGW_PREFIX}-windres)

# Libraries built for Windows elsewhere (scripts/windows-deps: Qt and libjpeg) are found
# in the prefixes TARVIX_WIN64_PREFIXES names, beside the MinGW root.
set(CMAKE_FIND_ROOT_PATH /usr/${TARVIX_MINGW_PREFIX} ${TARVIX_WIN64_PREFIXES})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARVIX_WIN64_PREFIXES)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(TARVIX_WINE NAMES wine wine64)
if(TARVIX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TARVIX_WINE})
endif()
