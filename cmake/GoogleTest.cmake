# GoogleTest: Debian's build for the host; for a cross build (Windows), the
# same sources Debian ships in /usr/src/googletest, built with the cross
# compiler. A cross build's test programs run through
# CMAKE_CROSSCOMPILING_EMULATOR (Wine), each as one test: listing their cases
# first would start Wine twice per case, and lists made at test time race
# when ctest runs cases of one program side by side.
if(CMAKE_CROSSCOMPILING)
  set(MV_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for a cross build")
  if(NOT EXISTS ${MV_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "A cross build's tests need GoogleTest's sources in "
      "${MV_GOOGLETEST_SOURCE} (Debian package googletest)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${MV_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  include(GoogleTest)
  function(gtest_discover_tests target)
    cmake_parse_arguments(PARSE_ARGV 1 discover "" "" "PROPERTIES")
    add_test(NAME ${target} COMMAND ${target})
    if(discover_PROPERTIES)
      set_tests_properties(${target} PROPERTIES ${discover_PROPERTIES})
    endif()
  endfunction()
else()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
