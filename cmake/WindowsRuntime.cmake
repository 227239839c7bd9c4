# A Windows build's programs need the compiler's runtime DLLs beside them (the
# C++ library, the GCC support library, the POSIX threads library): copied
# into bin/ at configure time, and installed with the programs.
set(MV_MINGW_RUNTIME)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    file(GLOB found /usr/lib/gcc/x86_64-w64-mingw32/*-posix/${dll} /usr/x86_64-w64-mingw32/lib/${dll})
    list(GET found 0 found)
  endif()
  if(NOT EXISTS "${found}")
    message(FATAL_ERROR "The mingw-w64 runtime ${dll} was not found")
  endif()
  file(COPY ${found} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  list(APPEND MV_MINGW_RUNTIME ${found})
endforeach()
