# The player of the Windows end-to-end scripts, and what they do with the game's window under
# Wine and Xvfb at 1024 x 768. Sourced after scripts/private_session.sh has started the display
# and the sound server, with `work` set and a `fail MESSAGE` of the caller's:
#
#   make_windows_player               the player, a home under $work and a fresh Wine prefix
#   as_player COMMAND...              runs COMMAND as the player, in the player's Wine
#   play_one_match SAVED GAME_PID     one match by clicks, until SAVED/Partite.txt changes
#
# Wine run as root ignores every file permission, which would hide a folder the player cannot
# write, so the player is the unprivileged user nobody, with a home and a Wine prefix of its own.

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
        PULSE_SERVER="unix:$work/pulse" PULSE_CLIENTCONFIG="$work/client.conf" WINEDEBUG=-all \
        WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8 "$@"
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

# The colour of one pixel of the screen, as RRGGBB.
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1 | tr -d '#'; }
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
pixel_is_not() { [ "$(pixel "$1" "$2")" != "$3" ]; }
file_differs() { [ "$(cat "$1")" != "$2" ]; }
click() { xdotool mousemove "$1" "$2" click 1; }

# Design places at 15 twips a pixel, as in the Linux end-to-end test.
start_button=(749 522) # cmdIniziaPartita
left_circle=(704 522)  # ShpTempo(3): shown while a throw is open (light red)
scissors=(609 623)     # lblClicca(1)
esc=(966 134)          # lblEsc
light_red=FFC0C0

# play_one_match SAVED GAME_PID: presses "Inizia Partita!" and clicks scissors on every open
# throw until the history in the folder SAVED is rewritten, then waits for the model to be.
# The clicks in `clicks`. Fails when the match does not end, a click is not taken or the game ends.
play_one_match() {
    local saved=$1 game=$2 history model deadline=$((SECONDS + 300))
    history=$(cat "$saved/Partite.txt")
    model=$(cat "$saved/MemoriaVelbrano.txt")
    clicks=0
    click "${start_button[@]}"
    until file_differs "$saved/Partite.txt" "$history"; do
        [ $SECONDS -lt $deadline ] || { echo "the match did not end" >&2; return 1; }
        kill -0 "$game" 2>/dev/null || { echo "the program ended during the match" >&2; return 1; }
        if pixel_is "${left_circle[@]}" "$light_red"; then
            click "${scissors[@]}"
            clicks=$((clicks + 1))
            # The circle goes with the click; wait for it so one throw is never clicked twice.
            wait_for 5 pixel_is_not "${left_circle[@]}" "$light_red" || { echo "the click was not taken" >&2; return 1; }
        fi
        sleep 0.1
    done
    wait_for 10 file_differs "$saved/MemoriaVelbrano.txt" "$model" || { echo "the model was not saved" >&2; return 1; }
}
