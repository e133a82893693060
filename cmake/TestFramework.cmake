# GoogleTest and GoogleMock: the installed package on a native build. A cross build
# cannot link the build machine's libraries, so there they are built from their sources
# along with the tests (Debian's googletest package puts them in /usr/src/googletest).
set(TARVIX_GTEST_SOURCE "" CACHE PATH "GoogleTest's source tree, built along with the tests")
if(CMAKE_CROSSCOMPILING AND NOT TARVIX_GTEST_SOURCE)
  set(TARVIX_GTEST_SOURCE /usr/src/googletest)
endif()

if(TARVIX_GTEST_SOURCE)
  if(NOT EXISTS ${TARVIX_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${TARVIX_GTEST_SOURCE} "
                        "(Debian: apt-get install googletest; or set TARVIX_GTEST_SOURCE)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${TARVIX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(lib gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
else()
  find_package(GTest REQUIRED)
endif()
