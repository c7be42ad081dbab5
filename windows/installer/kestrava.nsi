; The installer of the Windows program, made by the Windows build (makensis, Debian's nsis):
;   makensis -DVERSION=0.1 -DSTAGE=<folder with the files> -DOUTFILE=kestrava-0.1-setup.exe kestrava.nsi
; It installs for the user who runs it, without administrator rights: the files go to the
; user's own programs folder (%LOCALAPPDATA%\Programs\Kestrava), the Start-menu entry to the
; user's Start menu, and the uninstaller is listed under the user's installed programs
; (HKCU). The licence is shown before installing. /S installs silently; the uninstaller takes
; /S too. Nothing is written outside the user's folders and the user's part of the registry.
Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"

!define APP "Kestrava"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrava"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Kestrava"
InstallDirRegKey HKCU "Software\Kestrava" "InstallFolder"
BrandingText "${APP} ${VERSION}"

VIProductVersion "${VERSION4}"
VIAddVersionKey /LANG=1033 "ProductName" "${APP}"
VIAddVersionKey /LANG=1033 "FileDescription" "${APP} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "See LICENSE.txt"

!define MUI_ICON "${STAGE}\kestrava.ico"
!define MUI_UNICON "${STAGE}\kestrava.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\kestrava.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "English"

Section "Kestrava"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}\kestrava.exe"
  File "${STAGE}\kestrava-cli.exe"
  File "${STAGE}\kestrava.ico"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\README.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Kestrava.lnk" "$INSTDIR\kestrava.exe" "" "$INSTDIR\kestrava.exe" 0
  WriteRegStr HKCU "Software\Kestrava" "InstallFolder" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Kestrava developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kestrava.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes exactly what was installed; the settings (zoom, sound) in %APPDATA%\Kestrava are the
; user's and stay.
Section "Uninstall"
  SetShellVarContext current
  Delete "$INSTDIR\kestrava.exe"
  Delete "$INSTDIR\kestrava-cli.exe"
  Delete "$INSTDIR\kestrava.ico"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Kestrava.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Kestrava"
SectionEnd
