; The Windows installer: installs Ворнека for the current user, without
; administrator rights, into %LOCALAPPDATA%\Programs\Vorneka, with a
; Start-menu shortcut and an uninstaller registered in the user's part of
; the registry. The uninstaller ends a running copy and removes what the
; installer made and the logon entry; it keeps the user's pictures and,
; unless asked, the settings.
;
; packaging/CMakeLists.txt runs makensis with these defined:
;   VERSION, PROGRAM (vorneka.exe), LICENSE, ICON, OUTFILE
; Silent use: setup.exe /S; uninstall.exe /S [/REMOVESETTINGS].

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include WinMessages.nsh

!define PRODUCT "Ворнека"
!define PUBLISHER "The Vorneka developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vorneka"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; The logon entry the settings dialog writes.
!define RUN_VALUE "ProgramVorneka"
; The program's hidden main window, which a log-off ends after writing the
; settings.
!define WINDOW_CLASS "VornekaApplication"
; Marks the folder as an installed copy's: the program then keeps its
; settings in %APPDATA%\Vorneka and its pictures in the Pictures folder.
!define UNINSTALLER "uninstall.exe"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Vorneka"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1049 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка программы ${PRODUCT}"
VIAddVersionKey /LANG=1049 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© 2026 ${PUBLISHER}, MIT"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\vorneka.exe"
!define MUI_UNCOMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Russian"

; Ends a running copy as a log-off does (its settings are written first) and
; waits up to ten seconds for it to go, so that its files can be replaced or
; removed.
!macro EndRunningCopy un
Function ${un}EndRunningCopy
  FindWindow $0 "${WINDOW_CLASS}"
  ${If} $0 = 0
    Return
  ${EndIf}
  DetailPrint "Завершение работающей копии ${PRODUCT}…"
  SendMessage $0 ${WM_ENDSESSION} 1 0 /TIMEOUT=5000
  StrCpy $1 0
  ${DoWhile} $1 < 100
    FindWindow $0 "${WINDOW_CLASS}"
    ${If} $0 = 0
      Return
    ${EndIf}
    Sleep 100
    IntOp $1 $1 + 1
  ${Loop}
FunctionEnd
!macroend
!insertmacro EndRunningCopy ""
!insertmacro EndRunningCopy "un."

Section "${PRODUCT}" SectionProgram
  SectionIn RO
  Call EndRunningCopy
  SetOutPath "$INSTDIR"
  File "/oname=vorneka.exe" "${PROGRAM}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\vorneka.exe" "" "$INSTDIR\vorneka.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vorneka.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "un.Программа" SectionUninstallProgram
  SectionIn RO
  Call un.EndRunningCopy
  ; Only what the installer made: pictures saved into this folder stay,
  ; and so does the folder then.
  Delete /REBOOTOK "$INSTDIR\vorneka.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.Настройки (Settings.ini)" SectionUninstallSettings
  Delete "$APPDATA\Vorneka\Settings.ini"
  RMDir "$APPDATA\Vorneka"
SectionEnd

Function un.onInit
  ; /REMOVESETTINGS asks a silent uninstall to remove the settings too.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SectionUninstallSettings} ${SF_SELECTED}
  ${EndIf}
FunctionEnd
