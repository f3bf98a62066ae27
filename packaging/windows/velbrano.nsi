; The Windows installer of Velbrano, made by scripts/package-windows.sh:
;   makensis -DVERSION=1.0 -DSTAGE=<cmake --install folder> -DFILES=<files.nsh> -DOUTFILE=<setup.exe> velbrano.nsi
; It puts the game in C:\Program Files\Velbrano, where start-up looks for its data folder,
; adds a Start-menu entry and an entry to uninstall it, and runs silently with /S. The
; uninstaller removes only the files it installed: the player's own folder
; (%APPDATA%\Velbrano), where the game keeps what it learns, stays.

; A 64-bit installer, like the game: it needs no 32-bit Windows layer (nor Wine's).
Target amd64-unicode
!include "MUI2.nsh"

; VELBRANO_UNINSTALL_FILES: every staged file and folder, listed by scripts/package-windows.sh.
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velbrano"

Name "Velbrano"
OutFile "${OUTFILE}"
; Start-up probes fixed folders: the game goes to this one, not to one the user picks.
InstallDir "$PROGRAMFILES64\Velbrano"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "Velbrano ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1040 "ProductName" "Velbrano"
VIAddVersionKey /LANG=1040 "FileDescription" "Installazione di Velbrano"
VIAddVersionKey /LANG=1040 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "LegalCopyright" "The Velbrano team"

!define MUI_ICON "velbrano.ico"
!define MUI_UNICON "velbrano.ico"
; No "start Velbrano" on the last page: started from the installer, the game would run with
; the administrator's rights and learn in the installed folder instead of the player's own.
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Italian"

Function .onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "Velbrano"
    SetOutPath "$INSTDIR"
    File /r "${STAGE}/*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Velbrano.lnk" "$INSTDIR\velbrano.exe" "" "$INSTDIR\velbrano.exe" 0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Velbrano"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Velbrano team"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\velbrano.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\Velbrano.lnk"
    !insertmacro VELBRANO_UNINSTALL_FILES
    Delete "$INSTDIR\uninstall.exe"
    ; Removed only once empty: anything the installer did not put there stays.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
