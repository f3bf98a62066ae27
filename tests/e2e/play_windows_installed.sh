#!/usr/bin/env bash
# The Windows game as a player meets it, under Wine and Xvfb: a fresh Wine prefix, the installer
# run silently, the installed velbrano.exe started by a player who cannot write the installed
# folder, at 125, 150 and 200 % on screens of the matching size, each first screen held against
# the Linux reference of the same logical size and a click on a symbol taken; then at 100 % on
# 1024 x 768, its first screen compared with the Linux reference, a match played by clicks with
# the saved files checked in the player's own folder (%APPDATA%\Velbrano), the sounds of the
# match heard in their order through Wine's PulseAudio driver, "Esc"; "Esc" again in the middle
# of a throw of a second match, which must end it with status 0 and save nothing; the
# uninstaller, which must leave the player's folder alone; last the program started with no
# folder holding Partite.txt, which must name the file it could not open and end, windowless,
# with status 1. Every "Esc" must end the program with status 0.
#
#   play_windows_installed.sh <setup.exe> <folder of reference screens> <folder for screenshots>
#                             <design_places.sh of the build>
#
# Wine run as root ignores every file permission, so the player is the unprivileged user
# nobody, with a home and a Wine prefix of its own; the installed folder is then handed to
# root, as an administrator's installation under Program Files is to a normal player.
set -euo pipefail

setup=$(realpath "$1")
references=$(realpath "$2")
shots=$(mkdir -p "$3" && realpath "$3")
places=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
# Installed by scripts/test-windows.sh: a missing tool fails.
missing_status=1 needs_tools Xvfb xdotool import compare wine setpriv python3 pactl parecord sox
/usr/bin/python3 -c 'import numpy' 2>/dev/null || { echo "missing python3-numpy"; exit 1; }

work=$(mktemp -d)
chmod 755 "$work"
source "$here/../../scripts/private_session.sh"
source "$here/windows_player.sh" "$places"
start_private_session winplay || fail "no display or sound server of our own"

# --- the player and a fresh Wine prefix ------------------------------------------------------
step "a fresh Wine prefix"
make_windows_player || fail "no Wine prefix for the player"
cp "$setup" "$home/setup.exe"
chown "$player:$group" "$home/setup.exe"
# Sound through Wine's PulseAudio driver alone, to the server above: with Wine's other drivers
# left to try, a game that never reached it would play, if at all, somewhere nobody records.
as_player wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d pulse /f >/dev/null 2>&1 \
    || fail "the audio driver setting"
# The Windows scale, 100 % until the scaled runs below.
scale() { as_player wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1; }
scale 96 || fail "the scale setting"

# --- install ------------------------------------------------------------------------------
step "the installer, silently"
as_player wine "$home/setup.exe" /S 2>/dev/null || fail "the installer ended with status $?"
as_player wineserver -w
installed="$drive_c/Program Files/Velbrano"
for f in velbrano.exe uninstall.exe Partite.txt MemoriaVelbrano.txt Suoni/Vittoria1.wav Qt6Core.dll \
         platforms/qwindows.dll imageformats/qjpeg.dll multimedia/windowsmediaplugin.dll \
         fonts/LiberationSans-Regular.ttf; do
    [ -f "$installed/$f" ] || fail "not installed: C:\\Program Files\\Velbrano\\$f"
done
menu_entry="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Velbrano.lnk"
[ -f "$menu_entry" ] || fail "no Start-menu entry"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velbrano'
as_player wine reg query "$uninstall_key" /v UninstallString 2>/dev/null | grep -q 'uninstall.exe' \
    || fail "no uninstall entry"
echo "installed in C:\\Program Files\\Velbrano, with a Start-menu entry and an uninstall entry"

# The administrator's installation: the player can read it and not write it.
chown -R root:root "$installed"
chmod -R go-w,a+rX "$installed"
(cd "$installed" && find . -type f -exec sha256sum {} + | sort) >"$work/installed.sums"

# --- the game -------------------------------------------------------------------------------
saved="$appdata/$data_folder"
# first_screen NAME REFERENCE: the screen now against a Linux reference screen.
first_screen() {
    python3 "$here/compare_screens.py" "$references/$2" "$shots/$1.png" "$shots/$1.difference.png" \
        "${design_screen[@]}" "${start_button_area[@]}" \
        || fail "$1: the first screen differs from the Linux reference $2 (changed cells in magenta: $shots/$1.difference.png)"
}
# --- the scaled screens ---------------------------------------------------------------------
# Before any match is saved, so that each first screen is the reference's.
# scaled PERCENT LOGPIXELS WIDTHxHEIGHT REFERENCE: the game on a screen of that size at that
# Windows scale, its logical screen the reference's: its first screen against the reference, a
# click on "Inizia Partita!", one on the scissors while the throw is open, and "Esc". The first
# run copies the installed data folder to the player's.
scaled() {
    local percent=$1 size=$3 name="windows-startup-$1"
    local width=${size%x*} height=${size#*x}
    step "at $percent % on a screen of $width x $height"
    scale "$2" || fail "the scale setting"
    # Wine meets the new screen and scale in a session of its own.
    as_player wineserver -w
    kill "$xvfb"
    start_private_display "$size" || fail "no display of $size"
    # A design place on this screen: the layout fills it, whatever the scale.
    at() { echo $(($1 * width / design_screen[0])) $(($2 * height / design_screen[1])); }
    start_game "at $percent %" 'C:\Program Files\Velbrano\velbrano.exe'
    wait_for 20 test -f "$saved/$history_file" || fail "no copy in the player's folder %APPDATA%\\Velbrano"
    # The first frame, and Wine's first paint of the portrait and the banner behind it.
    sleep 3
    import -window root "$shots/$name.png"
    first_screen "$name" "$4"
    click $(at "${start_button[@]}")
    wait_for 10 pixel_is $(at "${left_circle[@]}") "$light_red" || fail "at $percent %: the click on \"Inizia Partita!\" was not taken"
    click $(at "${scissors[@]}")
    # The human's move shown: only a click resolves a throw (one that runs out shows none). A
    # screen this large takes a while to read, hence the time allowed.
    wait_for 10 pixel_is_not $(at "${human_move[@]}") "$play_box" || fail "at $percent %: the click on the scissors was not taken"
    click $(at "${esc[@]}")
    ended_well "at $percent %"
}
scaled 125 120 1920x1080 startup-1536x864.png
scaled 150 144 1536x1152 startup.png
scaled 200 192 3840x2160 startup-1920x1080.png

# --- a match at 100 % ----------------------------------------------------------------------
step "the installed velbrano.exe at 100 % on a screen of 1024 x 768"
scale 96 || fail "the scale setting"
as_player wineserver -w
kill "$xvfb"
start_private_display 1024x768 || fail "no display of 1024x768"
timeout 900 parecord --latency-msec=20 -d winplay.monitor --file-format=wav "$work/heard.wav" &
recording=$!
pids+=($recording)
start_game "at 100 %" 'C:\Program Files\Velbrano\velbrano.exe'
# The first frame, and Wine's first paint of the portrait and the banner behind it.
sleep 3
import -window root "$shots/windows-startup.png"
history_before=$(cat "$saved/$history_file")
model_before=$(cat "$saved/$model_file")

step "its first screen against the Linux reference"
first_screen windows-startup startup.png

# The match is played so that its sounds come one after another, each in its place: the first
# throw runs out (its opening sound, three ticks, the alarm), and every later throw is clicked
# a moment after its first tick (its opening sound, the tick, the result).
step "a match played by clicks: the first throw left to run out, then scissors after the first tick"
click "${start_button[@]}"
wait_for 10 pixel_is "${alarm_clock[@]}" "$play_box" || fail "the match did not start"
wait_for 10 pixel_is_not "${alarm_clock[@]}" "$play_box" || fail "the first throw did not run out"
before_click() {
    wait_for 5 pixel_is_not "${right_circle[@]}" "$light_red" || { echo "the countdown did not tick" >&2; return 1; }
    sleep 0.3
}
clicks=0
play_scissors_until 300 file_differs "$saved/$history_file" "$history_before" || { cat "$work/at 100 %.stderr" >&2; fail "the match was not played to its end"; }
wait_for 10 file_differs "$saved/$model_file" "$model_before" || fail "the model was not saved"
# Who the sound server knows while the game still runs, to tell a game that played into the
# server silently from one connected to it not at all.
pactl list clients >"$work/clients.txt"
sleep 1
import -window root "$shots/windows-match-end.png"
echo "the match ended after $clicks clicks"

step "\"Esc\" ends the program"
click "${esc[@]}"
ended_well "at 100 %"

saved_files_hold "$saved" "$clicks" any || fail "the saved files do not hold the match"
kill "$recording" 2>/dev/null || true
sleep 0.3
if grep -v '^\s*$' "$work/at 100 %.stderr" | grep -q .; then
    echo "the program said on standard error:"; cat "$work/at 100 %.stderr"
fi

step "the match's sounds, heard in their order"
rms=$(sox "$work/heard.wav" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
if ! awk -v r="$rms" 'BEGIN { exit !(r > 0.001) }'; then
    if grep -q 'application.process.binary = "wine' "$work/clients.txt"; then
        fail "the sink heard nothing (RMS $rms), though the game was connected to the sound server through Wine's PulseAudio driver"
    fi
    fail "the sink heard nothing (RMS $rms), and no client of Wine's PulseAudio driver was connected to the sound server as the match ended"
fi
echo "the sink heard the game (RMS $rms)"
# What the match played, as sounds_heard.py writes it: the start-up sound; the first throw's
# opening sound, three ticks and the alarm; each clicked throw's opening sound, one tick (two if
# the click came late) and the result, the last one the match's end. Under Wine about half of
# them are named; none may be out of place, and one clicked throw must be heard whole.
expected=SOTTTW
for _ in $(seq 2 "$clicks"); do expected+=OTTR; done
expected+=OTTE
"$here/sounds_heard.py" "$work/heard.wav" "$installed/Suoni" "$expected" OTR \
    || fail "the match's sounds were not heard in their order"

# A throw open, its sounds playing: the moment "Esc" once crashed Wine's process (README).
step "\"Esc\" in the middle of a throw: status 0, both saved files unchanged"
cp "$saved/$history_file" "$work/Partite-before.txt"
cp "$saved/$model_file" "$work/MemoriaVelbrano-before.txt"
start_game mid-throw 'C:\Program Files\Velbrano\velbrano.exe'
sleep 2
click "${start_button[@]}"
wait_for 10 pixel_is "${left_circle[@]}" "$light_red" || fail "mid-throw: the match did not start"
click "${scissors[@]}"
wait_for 5 pixel_is_not "${left_circle[@]}" "$light_red" || fail "mid-throw: the click was not taken"
wait_for 10 pixel_is "${left_circle[@]}" "$light_red" || fail "mid-throw: the next throw did not open"
click "${esc[@]}"
ended_well mid-throw
cmp -s "$saved/$history_file" "$work/Partite-before.txt" || fail "Esc mid-throw changed Partite.txt"
cmp -s "$saved/$model_file" "$work/MemoriaVelbrano-before.txt" || fail "Esc mid-throw changed MemoriaVelbrano.txt"
echo "Esc mid-throw: status 0, both files unchanged"

(cd "$installed" && find . -type f -exec sha256sum {} + | sort) | cmp -s - "$work/installed.sums" \
    || fail "the installed folder changed"
echo "the installed folder is as installed"
# The same program in a folder without Partite.txt, for the last step.
bare="$drive_c/users/nobody/Velbrano senza dati"
as_player cp -r "$installed" "$bare"
rm "$bare/$history_file"

# --- uninstall --------------------------------------------------------------------------------
step "the uninstaller, silently"
chown -R "$player:$group" "$installed" # the administrator's again, who uninstalls
as_player wine 'C:\Program Files\Velbrano\uninstall.exe' /S 2>/dev/null || fail "the uninstaller ended with status $?"
# It runs on from a copy of itself in the temporary folder: wait for Wine to be idle.
as_player wineserver -w
[ ! -e "$installed" ] || { find "$installed" >&2; fail "the uninstaller left C:\\Program Files\\Velbrano"; }
[ ! -e "$menu_entry" ] || fail "the uninstaller left the Start-menu entry"
as_player wine reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstaller left its entry"
[ -f "$saved/$history_file" ] && [ -f "$saved/$model_file" ] || fail "the uninstaller took the player's folder"
echo "uninstalled; the player's folder %APPDATA%\\Velbrano stays"

# --- no folder holds Partite.txt -----------------------------------------------------------------
# Nothing installed, the player's folder moved away and none beside the program: the base stays
# C:\Programmi, whose file the load cannot open. The error names it, in the platform's message
# box; the game's window never opens, and the program ends with status 1 once the box is closed.
step "no folder holds Partite.txt: an error naming C:\\Programmi\\Velbrano\\Partite.txt, no window, status 1"
mv "$saved" "$saved.moved"
as_player wine 'C:\users\nobody\Velbrano senza dati\velbrano.exe' 2>"$work/stderr-no-folder.txt" &
game=$!
pids+=($game)
wait_for 60 xdotool search --name '^Velbrano$' || { cat "$work/stderr-no-folder.txt" >&2; fail "no folder: no error message"; }
sleep 1
import -window root "$shots/windows-no-data-folder.png"
xdotool search --name "^$window_title" >/dev/null && fail "no folder: the game's window opened"
grep -qF 'C:\Programmi\Velbrano\Partite.txt' "$work/stderr-no-folder.txt" \
    || fail "no folder: the error does not name C:\\Programmi\\Velbrano\\Partite.txt: $(cat "$work/stderr-no-folder.txt")"
window=$(xdotool search --name '^Velbrano$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
click $((X + WIDTH / 2)) $((Y + HEIGHT - 21)) # its OK button, centred at the bottom
wait_for 20 bash -c "! kill -0 $game" || fail "no folder: the program did not end when its message was closed"
status=0; wait "$game" || status=$?
[ $status -eq 1 ] || fail "no folder: the program ended with status $status"
xdotool search --name "^$window_title" >/dev/null && fail "no folder: the game's window opened"
[ ! -e "$drive_c/Programmi" ] && [ ! -e "$saved" ] || fail "no folder: the program made a data folder"
# Said in the ANSI code page of Wine's prefix, 1252.
said=$(tr -d '\r' <"$work/stderr-no-folder.txt" | iconv -f WINDOWS-1252 -t UTF-8 | grep -F 'Partite.txt')
echo "no folder: \"$said\" in a message box; no window; status 1"
echo PASS
