# GoogleTest: Debian's build for the host; for a cross build (Windows), the
# same sources Debian ships in /usr/src/googletest, built with the cross
# compiler. Tests of a cross build run through CMAKE_CROSSCOMPILING_EMULATOR
# (Wine), listed before each run rather than at build time.
if(CMAKE_CROSSCOMPILING)
  set(MV_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for a cross build")
  if(NOT EXISTS ${MV_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "A cross build's tests need GoogleTest's sources in "
      "${MV_GOOGLETEST_SOURCE} (Debian package googletest)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${MV_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)
