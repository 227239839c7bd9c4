# Where `cmake --install` puts a Windows build: one folder, as the program
# expects (it loads SerOxtDL.dll, reads DizionarioVnt.dbf and immagini\ from
# beside itself):
#
#   MirelVantor.exe, ecuctl.exe, SerOxtDL.dll   the programs and the link library
#   libstdc++-6.dll ...                         the compiler's runtime
#   Qt6*.dll, platforms\qwindows.dll, ...        Qt, when the program is built
#   DizionarioVnt.dbf/.cpg, immagini\           the dictionary and the flags
#   licences\                                   the licences of what is shipped
install(TARGETS ecuctl SerOxtDL RUNTIME DESTINATION .)
install(FILES ${MV_MINGW_RUNTIME} DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION licences RENAME MirelVantor.txt)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION licences
        RENAME gcc-runtime.txt OPTIONAL)
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licences
        RENAME mingw-w64-winpthreads.txt OPTIONAL)
if(MV_BUILD_GUI)
  install(TARGETS MirelVantor RUNTIME DESTINATION .)
  install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/DizionarioVnt.dbf
          ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/DizionarioVnt.cpg DESTINATION .)
  install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/immagini DESTINATION .)
  install(FILES ${MV_QT_RUNTIME} DESTINATION .)
  install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/platforms ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/styles
          DESTINATION . OPTIONAL)
  if(MV_QT_LICENCE)
    install(FILES ${MV_QT_LICENCE} DESTINATION licences RENAME Qt-LGPL-3.0.txt)
  endif()
endif()
