; The Windows installer: the program folder under Program Files, a Start menu
; entry, and an uninstaller that removes exactly what was installed (the list
; of files is written by scripts/windows.sh into files.nsh / unfiles.nsh).
; Settings (the registry key) and configuration files in the user's folders
; are the technician's and stay.
Unicode true
; A 64-bit installer, for the 64-bit program (and Wine without 32-bit support).
Target amd64-unicode
!include "MUI2.nsh"

!ifndef VERSION
  !define VERSION "0"
!endif
!ifndef STAGE
  !error "STAGE must name the staged program folder"
!endif
!ifndef OUTFILE
  !define OUTFILE "MirelVantor-setup.exe"
!endif

Name "Mirel Vantor ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\OXT srl\Mirel Vantor"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\MirelVantor"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Italian"
!insertmacro MUI_LANGUAGE "English"

Section "Mirel Vantor"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  !include "files.nsh"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Mirel Vantor"
  IfFileExists "$INSTDIR\MirelVantor.exe" 0 +2
    CreateShortcut "$SMPROGRAMS\Mirel Vantor\Mirel Vantor.lnk" "$INSTDIR\MirelVantor.exe"
  CreateShortcut "$SMPROGRAMS\Mirel Vantor\Uninstall Mirel Vantor.lnk" "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Mirel Vantor"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "OXT srl"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  !include "unfiles.nsh"
  Delete "$INSTDIR\Uninstall.exe"
  Delete "$SMPROGRAMS\Mirel Vantor\Mirel Vantor.lnk"
  Delete "$SMPROGRAMS\Mirel Vantor\Uninstall Mirel Vantor.lnk"
  RMDir "$SMPROGRAMS\Mirel Vantor"
  ; Only folders left empty go: anything the technician put there stays.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
