# The player of the Windows end-to-end scripts, and what they do with the game's window under
# Wine and Xvfb at 1024 x 768. Sourced after scripts/private_session.sh has started the display
# and the sound server, with `work` set; brings tests/e2e/lib.sh and the window's places from
# the design_places.sh given:
#
#   source windows_player.sh DESIGN_PLACES
#   fail MESSAGE                      says why, stops the player's Wine and ends the script
#   step TEXT                         names the next step in the output
#   make_windows_player               the player, a home under $work and a fresh Wine prefix
#   as_player COMMAND...              runs COMMAND as the player, in the player's Wine
#   start_game LABEL EXE              starts EXE as the player and waits for the game's window
#   ended_well LABEL                  requires the game started last to end, with status 0
#   play_one_match SAVED GAME_PID     one match by clicks, until SAVED/Partite.txt changes
#
# Wine run as root ignores every file permission, which would hide a folder the player cannot
# write, so the player is the unprivileged user nobody, with a home and a Wine prefix of its own.

# The player's wineserver is stopped too, so that the folder can go.
fail() { echo "FAIL: $*" >&2; as_player wineserver -k 2>/dev/null || true; exit 1; }
step() { echo "-- $*"; }

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/windows-env.sh"
design_places "$1"

player=$(id -u nobody)
group=$(id -g nobody)
home="$work/home"
prefix="$home/wine"
drive_c="$prefix/drive_c"
# %APPDATA% and %LOCALAPPDATA% of the player, as Unix paths.
appdata="$drive_c/users/nobody/AppData/Roaming"
localappdata="$drive_c/users/nobody/AppData/Local"

as_player() {
    setpriv --reuid="$player" --regid="$group" --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$home" USER=nobody WINEPREFIX="$prefix" DISPLAY="$DISPLAY" \
        PULSE_SERVER="unix:$work/pulse" PULSE_CLIENTCONFIG="$work/client.conf" $velbrano_wine_settings "$@"
}

make_windows_player() {
    mkdir -p "$home"
    chown -R "$player:$group" "$home"
    # The sound server is reached through a socket of its own that the player may use.
    pactl load-module module-native-protocol-unix auth-anonymous=1 socket="$work/pulse" >/dev/null || return 1
    chmod 777 "$work/pulse"
    as_player wineboot -i >/dev/null 2>&1 || return 1
    # Wine's own dialogs would otherwise sit above the game.
    as_player wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
}

# start_game LABEL EXE: the game EXE started as the player, its standard error in
# $work/LABEL.stderr, its process in `game`; fails, with what it said, if no window opens.
start_game() {
    as_player wine "$2" 2>"$work/$1.stderr" &
    game=$!
    pids+=($game)
    wait_for 60 xdotool search --name "^$window_title" || { cat "$work/$1.stderr" >&2; fail "$1: the window did not open"; }
}

# ended_well LABEL: once "Esc" is clicked, the game ($game) must end, and with status 0.
ended_well() {
    wait_for 20 bash -c "! kill -0 $game" || fail "$1: Esc did not end the program"
    local status=0
    wait "$game" || status=$?
    [ $status -eq 0 ] || { cat "$work/$1.stderr" >&2; fail "$1: after Esc the program ended with status $status"; }
}

# play_one_match SAVED GAME_PID: presses "Inizia Partita!" and clicks scissors on every open
# throw until the history in the folder SAVED is rewritten, then waits for the model to be.
# The clicks in `clicks`. Fails when the match does not end, a click is not taken or the game ends.
play_one_match() {
    local saved=$1 game=$2 history model
    history=$(cat "$saved/$history_file")
    model=$(cat "$saved/$model_file")
    clicks=0
    click "${start_button[@]}"
    play_scissors_until 300 file_differs "$saved/$history_file" "$history" || return 1
    wait_for 10 file_differs "$saved/$model_file" "$model" || { echo "the model was not saved" >&2; return 1; }
}
