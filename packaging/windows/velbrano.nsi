; The Windows installer of Velbrano, made by scripts/package-windows.sh:
;   makensis -DVERSION=1.0 -DSTAGE=<cmake --install folder> -DFILES=<files.nsh> -DOUTFILE=<setup.exe> velbrano.nsi
; It asks whom the game is for, as players expect of a Windows installer:
;   for all users: C:\Program Files\Velbrano, the Start menu of every user and an uninstall entry
;     in HKLM; administrator rights are asked for (UAC) only when this is chosen;
;   only for me: %LOCALAPPDATA%\Programs\Velbrano, the player's own Start menu and an uninstall
;     entry in HKCU; no administrator rights at all.
; /S runs it silently; /CURRENTUSER or /ALLUSERS chooses without asking (silently, for all users
; when neither is given). Start-up finds the data folder beside velbrano.exe in either and copies
; it to the player's own folder (%APPDATA%\Velbrano), where the game learns. The uninstaller
; removes only the files it installed, never that folder.

; A 64-bit installer, like the game: it needs no 32-bit Windows layer (nor Wine's).
Target amd64-unicode
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "nsDialogs.nsh"

; VELBRANO_UNINSTALL_FILES: every staged file and folder, listed by scripts/package-windows.sh.
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velbrano"

Name "Velbrano"
OutFile "${OUTFILE}"
; Asked for when "for all users" is chosen, by starting the installer again with the rights.
RequestExecutionLevel user
SetCompressor /SOLID lzma
BrandingText "Velbrano ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1040 "ProductName" "Velbrano"
VIAddVersionKey /LANG=1040 "FileDescription" "Installazione di Velbrano"
VIAddVersionKey /LANG=1040 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "LegalCopyright" "The Velbrano team"

Var AllUsers       ; 1: for all users; 0: only for the player who installs
Var ScopeChosen    ; 1 when the command line chose, so the page is not shown
Var AllUsersButton
Var CurrentUserButton
Var PlayersPrograms ; the folder "only for me" installs in
Var PlayersData     ; the player's own folder, where the game learns

!define MUI_ICON "velbrano.ico"
!define MUI_UNICON "velbrano.ico"
Page custom ScopePage ScopePageLeave
; No "start Velbrano" on the last page: started from an installer that runs as administrator,
; the game would run with those rights.
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Italian"

; Where the files, the Start-menu entry ($SMPROGRAMS) and the uninstall entry (SHCTX) go.
Function UseScope
    ${If} $AllUsers == 1
        SetShellVarContext all
        StrCpy $INSTDIR "$PROGRAMFILES64\Velbrano"
    ${Else}
        SetShellVarContext current
        StrCpy $INSTDIR $PlayersPrograms
    ${EndIf}
FunctionEnd

; Returns "1" on the stack when this run has administrator rights.
!macro VELBRANO_IS_ADMIN
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 == "Admin"
        Push 1
    ${Else}
        Push 0
    ${EndIf}
!macroend

; For all users without the rights: the installer starts again with them (Windows asks the
; player), silent if this one is, and waits for it. Returns "1" on the stack when that
; installation was made, "0" when it was not (refused, or it failed).
Function InstallAsAdministrator
    StrCpy $1 "/ALLUSERS"
    ${If} ${Silent}
        StrCpy $1 "/S /ALLUSERS"
    ${EndIf}
    ClearErrors
    ExecShellWait "runas" "$EXEPATH" "$1"
    ; Told by its uninstall entry, which it writes last.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} ${Errors}
    ${OrIf} $0 != "$PROGRAMFILES64\Velbrano"
        Push 0
    ${Else}
        Push 1
    ${EndIf}
FunctionEnd

Function .onInit
    SetRegView 64
    ; The player's folders, read in the player's context: for all users they name ProgramData.
    SetShellVarContext current
    StrCpy $PlayersPrograms "$LOCALAPPDATA\Programs\Velbrano"
    StrCpy $PlayersData "$APPDATA\Velbrano"
    StrCpy $ScopeChosen 1
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/CURRENTUSER" $R1
    ${IfNot} ${Errors}
        StrCpy $AllUsers 0
    ${Else}
        ClearErrors
        ${GetOptions} $R0 "/ALLUSERS" $R1
        ${IfNot} ${Errors}
        ${OrIf} ${Silent}
            StrCpy $AllUsers 1
        ${Else}
            ; Asked on the first page, which offers what needs no more rights than this run has.
            StrCpy $ScopeChosen 0
            !insertmacro VELBRANO_IS_ADMIN
            Pop $AllUsers
        ${EndIf}
    ${EndIf}
    Call UseScope
    ${If} $ScopeChosen == 1
    ${AndIf} $AllUsers == 1
        !insertmacro VELBRANO_IS_ADMIN
        Pop $0
        ${If} $0 != 1
            Call InstallAsAdministrator
            Pop $0
            ${If} $0 != 1
                ; 740: the elevation the installation needs was not given.
                SetErrorLevel 740
            ${EndIf}
            Quit
        ${EndIf}
    ${EndIf}
FunctionEnd

Function ScopePage
    ${If} $ScopeChosen == 1
        Abort
    ${EndIf}
    !insertmacro MUI_HEADER_TEXT "Per chi installare Velbrano" "Per tutti gli utenti di questo computer, o solo per te."
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateRadioButton} 0 4u 100% 12u "&Per tutti gli utenti di questo computer"
    Pop $AllUsersButton
    ${NSD_CreateLabel} 12u 17u -12u 10u "In $PROGRAMFILES64\Velbrano. Servono i diritti di amministratore."
    Pop $0
    ${NSD_CreateRadioButton} 0 36u 100% 12u "&Solo per me"
    Pop $CurrentUserButton
    ${NSD_CreateLabel} 12u 49u -12u 10u "In $PlayersPrograms. Non servono altri diritti."
    Pop $0
    ${NSD_CreateLabel} 0 76u 100% 30u "In ogni caso le partite e ciò che Velbrano impara restano nella tua cartella, $PlayersData, anche se disinstalli il gioco."
    Pop $0
    ${If} $AllUsers == 1
        ${NSD_Check} $AllUsersButton
    ${Else}
        ${NSD_Check} $CurrentUserButton
    ${EndIf}
    nsDialogs::Show
FunctionEnd

Function ScopePageLeave
    ${NSD_GetState} $AllUsersButton $AllUsers
    ${If} $AllUsers == ${BST_CHECKED}
        StrCpy $AllUsers 1
    ${Else}
        StrCpy $AllUsers 0
    ${EndIf}
    Call UseScope
    ${If} $AllUsers == 1
        !insertmacro VELBRANO_IS_ADMIN
        Pop $0
        ${If} $0 != 1
            Call InstallAsAdministrator
            Pop $0
            ${If} $0 == 1
                Quit
            ${EndIf}
            MessageBox MB_OK|MB_ICONEXCLAMATION "Senza i diritti di amministratore Velbrano non si installa per tutti gli utenti. Puoi installarlo solo per te."
            Abort
        ${EndIf}
    ${EndIf}
FunctionEnd

Section "Velbrano"
    SetOutPath "$INSTDIR"
    File /r "${STAGE}/*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Velbrano.lnk" "$INSTDIR\velbrano.exe" "" "$INSTDIR\velbrano.exe" 0

    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Velbrano"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The Velbrano team"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\velbrano.exe"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ; Last: the installation is complete once it names its folder.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
SectionEnd

; The uninstaller's scope is the one whose uninstall entry names its folder: the player's own
; entry, or else all users', which needs administrator rights, asked for as the installer does.
Function un.onInit
    SetRegView 64
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        SetShellVarContext current
        Return
    ${EndIf}
    SetShellVarContext all
    !insertmacro VELBRANO_IS_ADMIN
    Pop $0
    ${If} $0 != 1
        StrCpy $1 ""
        ${If} ${Silent}
            StrCpy $1 "/S "
        ${EndIf}
        ; This is the copy of the uninstaller in the temporary folder; _?= names the installed
        ; folder to it, and stays last and unquoted, as NSIS wants it.
        ExecShellWait "runas" "$EXEPATH" "$1_?=$INSTDIR"
        Quit
    ${EndIf}
FunctionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\Velbrano.lnk"
    !insertmacro VELBRANO_UNINSTALL_FILES
    Delete "$INSTDIR\uninstall.exe"
    ; Removed only once empty: anything the installer did not put there stays.
    RMDir "$INSTDIR"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
