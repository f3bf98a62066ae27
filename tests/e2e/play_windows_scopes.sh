#!/usr/bin/env bash
# The three ways a Windows player gets the game, under Wine and Xvfb, as the unprivileged user
# nobody: the installer for all users, the installer only for the player (chosen on its first
# page, and silently with /CURRENTUSER), and the portable zip unpacked in a folder of another
# name. Each is started, plays a match, is started again and plays another: the player's own
# folder, %APPDATA%\Velbrano, must hold both matches, copied from the folder found on the first
# run, and the folder the game came from must be unchanged. For all users the second run is one
# "as administrator", which could write the installed folder and must still learn in the
# player's. Each installation is uninstalled from its own scope and leaves the player's folder.
# Also --version, --help and a wrong argument, through a pipe, a console and a message box.
#
#   play_windows_scopes.sh <setup.exe> <portable.zip> <folder for screenshots> <design_places.sh of the build>
set -euo pipefail

setup=$(realpath "$1")
portable=$(realpath "$2")
shots=$(mkdir -p "$3" && realpath "$3")
places=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
# Installed by scripts/test-windows.sh: a missing tool fails.
missing_status=1 needs_tools Xvfb xdotool import wine setpriv python3 pactl script sha256sum

work=$(mktemp -d)
chmod 755 "$work"
source "$here/../../scripts/private_session.sh"
source "$here/windows_player.sh" "$places"
start_private_session winscopes || fail "no display or sound server of our own"

step "a fresh Wine prefix for the player"
make_windows_player || fail "no Wine prefix for the player"
cp "$setup" "$home/setup.exe"
chown "$player:$group" "$home/setup.exe"
saved="$appdata/$data_folder"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Velbrano'
all_users_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Velbrano.lnk"
own_menu="$appdata/Microsoft/Windows/Start Menu/Programs/Velbrano.lnk"

sums() { (cd "$1" && find . -type f -exec sha256sum {} + | sort); }
has_key() { as_player wine reg query "$1\\$uninstall_key" /v InstallLocation 2>/dev/null | grep -qF "$2"; }
no_key() { ! as_player wine reg query "$1\\$uninstall_key" >/dev/null 2>&1; }

# run_and_play LABEL EXE MATCHES CLICKS...: starts the game at the Windows path EXE, plays one
# match, leaves with "Esc" and checks that the player's folder holds MATCHES matches, the
# earlier ones as they were, with every click so far (CLICKS, one number per match, adds this
# one's).
run_and_play() {
    local label=$1 exe=$2 matches=$3 game earlier=""
    shift 3
    [ "$matches" -gt 1 ] && earlier=$(sed -n "2,$((4 * matches - 3))p" "$saved/$history_file")
    start_game "$label" "$exe"
    wait_for 20 test -f "$saved/$history_file" || fail "$label: no copy in the player's folder %APPDATA%\\Velbrano"
    # The first frame, and Wine's first paint of the portrait and the banner behind it.
    sleep 2
    play_one_match "$saved" "$game" || fail "$label: $(cat "$work/$label.stderr")"
    import -window root "$shots/$label.png"
    click "${esc[@]}"
    ended_well "$label"
    local all=("$@" "$clicks")
    saved_files_hold "$saved" "$(IFS=+; echo "${all[*]}")" $(printf 'any %.0s' $(seq "$matches")) \
        || fail "$label: the player's folder does not hold the matches played"
    [ "$matches" -eq 1 ] || [ "$earlier" = "$(sed -n "2,$((4 * matches - 3))p" "$saved/$history_file")" ] \
        || fail "$label: the earlier matches changed"
    played+=("$clicks")
    echo "$label: match $matches played with $clicks clicks; the player's folder holds all $matches"
}

# ------------------------------------------------------------------------------------------
step "--version, --help and a wrong argument"
as_player wine "$home/setup.exe" /S /ALLUSERS || fail "the installer for all users ended with status $?"
as_player wineserver -w
exe='C:\Program Files\Velbrano\velbrano.exe'
version=$(basename "$portable" | sed 's/^Velbrano-//; s/-portable\.zip$//')
[ "$(as_player wine "$exe" --version | tr -d '\r')" = "Velbrano $version" ] \
    || fail "--version through a pipe: $(as_player wine "$exe" --version)"
help=$(as_player wine "$exe" --help | tr -d '\r')
grep -qF '%APPDATA%\Velbrano' <<<"$help" && ! grep -q XDG <<<"$help" || fail "--help does not name the Windows folders: $help"
status=0
as_player wine "$exe" --schermo-intero 2>"$work/wrong.txt" >/dev/null || status=$?
[ $status -eq 2 ] && grep -qF 'opzione sconosciuta: --schermo-intero' "$work/wrong.txt" \
    || fail "a wrong argument: status $status, said $(cat "$work/wrong.txt")"
# A console: Wine gives a program started from a terminal one.
as_player script -qec "wine '$exe' --version" /dev/null | tr -d '\r' | grep -q "Velbrano $version" \
    || fail "--version in a console"
# Started from the desktop (here through start.exe), with nowhere to write: a message box.
status=0
as_player wine start /wait "$exe" --version &
box=$!
wait_for 30 xdotool search --name '^Velbrano$' || fail "--version from the desktop showed no message box"
sleep 1
import -window root "$shots/version-message-box.png"
window=$(xdotool search --name '^Velbrano$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
click $((X + WIDTH / 2)) $((Y + HEIGHT - 21)) # its OK button, centred at the bottom
wait "$box" || status=$?
[ $status -eq 0 ] || fail "--version in a message box ended with status $status"
echo "they answer through a pipe, in a console and in a message box"

# ------------------------------------------------------------------------------------------
step "for all users: installed, played, played again as administrator"
installed="$drive_c/Program Files/Velbrano"
[ -f "$installed/velbrano.exe" ] && [ -f "$installed/$history_file" ] || fail "not installed in C:\\Program Files\\Velbrano"
[ -f "$all_users_menu" ] || fail "no Start-menu entry for all users"
has_key HKLM 'C:\Program Files\Velbrano' || fail "no uninstall entry for all users"
no_key HKCU || fail "an uninstall entry for the player alone"
# The administrator's installation: the player can read it and not write it.
chown -R root:root "$installed"
chmod -R go-w,a+rX "$installed"
sums "$installed" >"$work/installed.sums"
played=()
run_and_play all-users-1 "$exe" 1
# "As administrator": the installed folder can be written now.
chown -R "$player:$group" "$installed"
run_and_play all-users-administrator 'C:\Program Files\Velbrano\velbrano.exe' 2 "${played[@]}"
sums "$installed" | cmp -s - "$work/installed.sums" || fail "the installed folder changed"
echo "the installed folder is as installed: one history, in the player's folder"
as_player wine 'C:\Program Files\Velbrano\uninstall.exe' /S || fail "the uninstaller ended with status $?"
as_player wineserver -w
[ ! -e "$installed" ] && [ ! -e "$all_users_menu" ] && no_key HKLM || fail "the uninstaller for all users left something"
[ -f "$saved/$history_file" ] || fail "the uninstaller took the player's folder"
mv "$saved" "$work/all-users-history"

# ------------------------------------------------------------------------------------------
step "only for me, chosen on the installer's first page"
as_player wine "$home/setup.exe" &
installer=$!
pids+=($installer)
wait_for 30 xdotool search --name '^Installazione di Velbrano$' || fail "the installer's window did not open"
sleep 2
window=$(xdotool search --name '^Installazione di Velbrano$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root "$shots/installer-scope-page.png"
click $((X + 29)) $((Y + 130))  # "Solo per me"
sleep 0.5
click $((X + 360)) $((Y + 312)) # "Installa"
wait_for 60 test -f "$localappdata/Programs/Velbrano/uninstall.exe" || fail "the installation only for me did not happen"
sleep 2
click $((X + 360)) $((Y + 312)) # "Chiudi"
wait "$installer" || fail "the installer ended with status $?"
installed="$localappdata/Programs/Velbrano"
exe='C:\users\nobody\AppData\Local\Programs\Velbrano\velbrano.exe'
[ -f "$installed/velbrano.exe" ] && [ -f "$installed/$history_file" ] || fail "not installed in %LOCALAPPDATA%\\Programs\\Velbrano"
[ ! -e "$drive_c/Program Files/Velbrano" ] || fail "installed in Program Files too"
[ -f "$own_menu" ] && [ ! -e "$all_users_menu" ] || fail "the Start-menu entry is not the player's own"
has_key HKCU 'AppData\Local\Programs\Velbrano' && no_key HKLM || fail "the uninstall entry is not the player's own"
sums "$installed" >"$work/installed.sums"
played=()
run_and_play only-for-me-1 "$exe" 1
run_and_play only-for-me-2 "$exe" 2 "${played[@]}"
sums "$installed" | cmp -s - "$work/installed.sums" || fail "the installed folder changed"
as_player wine 'C:\users\nobody\AppData\Local\Programs\Velbrano\uninstall.exe' /S || fail "the uninstaller ended with status $?"
as_player wineserver -w
[ ! -e "$installed" ] && [ ! -e "$own_menu" ] && no_key HKCU || fail "the uninstaller only for me left something"
[ -f "$saved/$history_file" ] || fail "the uninstaller took the player's folder"

step "only for me, silently with /CURRENTUSER"
as_player wine "$home/setup.exe" /S /CURRENTUSER || fail "the installer ended with status $?"
as_player wineserver -w
[ -f "$installed/velbrano.exe" ] && [ -f "$own_menu" ] && has_key HKCU 'AppData\Local\Programs\Velbrano' && no_key HKLM \
    || fail "/S /CURRENTUSER did not install only for the player"
as_player wine 'C:\users\nobody\AppData\Local\Programs\Velbrano\uninstall.exe' /S || fail "the uninstaller ended with status $?"
as_player wineserver -w
[ ! -e "$installed" ] || fail "the second uninstaller only for me left the folder"
mv "$saved" "$work/only-for-me-history"

# ------------------------------------------------------------------------------------------
step "the portable zip, unpacked in a folder of another name"
unpacked="$drive_c/users/nobody/Downloads"
as_player mkdir -p "$unpacked"
as_player python3 -m zipfile -e "$portable" "$unpacked" || fail "the zip does not unpack"
as_player mv "$unpacked/Velbrano" "$unpacked/Velbrano portatile"
exe='C:\users\nobody\Downloads\Velbrano portatile\velbrano.exe'
sums "$unpacked/Velbrano portatile" >"$work/unpacked.sums"
played=()
run_and_play portable-1 "$exe" 1
run_and_play portable-2 "$exe" 2 "${played[@]}"
sums "$unpacked/Velbrano portatile" | cmp -s - "$work/unpacked.sums" || fail "the unpacked folder changed"

if cat "$work"/*.stderr 2>/dev/null | grep -v '^\s*$' | grep -q .; then
    echo "the program said on standard error:"; cat "$work"/*.stderr
fi
echo PASS
