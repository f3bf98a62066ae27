#!/usr/bin/env bash
# Ends the Windows game with "Esc" while its sounds play, again and again, under Wine and Xvfb
# with a private PulseAudio, and counts the exits whose status is not 0:
#
#   tools/wine-exit-loop.sh <staged Velbrano folder> <runs> [folder for core dumps]
#
# The folder is the one scripts/package-windows.sh stages (build-windows-game/stage/Velbrano),
# copied to C:\Program Files\Velbrano of a fresh prefix of the unprivileged user nobody, as the
# end-to-end tests install it. Each run starts the game, presses "Inizia Partita!", waits 3 to
# 6 s (the opening sound and the ticks of the throws play meanwhile), clicks "Esc", reads the
# status and how long after the click the program ended, and waits for Wine's server to end.
# With a third argument, a process that dies of a signal leaves its core there (a core being
# written as Wine's server kills the process ends as status 137, not 139).
set -uo pipefail
stage=$(realpath "$1")
runs=$2
cores=${3:+$(mkdir -p "$3" && realpath "$3")}
root=$(cd "$(dirname "$0")/.." && pwd)

work=$(mktemp -d)
chmod 755 "$work"
source "$root/scripts/private_session.sh"
fail() { echo "FAIL: $*" >&2; as_player wineserver -k 2>/dev/null || true; exit 1; }
start_private_session exitloop || fail "no display or sound server of our own"
source "$root/tests/e2e/windows_player.sh"
make_windows_player || fail "no Wine prefix for the player"
as_player wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d pulse /f >/dev/null 2>&1
mkdir -p "$drive_c/Program Files"
cp -r "$stage" "$drive_c/Program Files/Velbrano"
chmod -R a+rX "$drive_c/Program Files/Velbrano"
if [ -n "$cores" ]; then chmod 777 "$cores"; fi

failed=0
unopened=0
for i in $(seq "$runs"); do
    (cd "${cores:-$work}" && ulimit -c "$([ -n "$cores" ] && echo unlimited || echo 0)" &&
        exec setpriv --reuid="$player" --regid="$group" --clear-groups \
            env -i PATH=/usr/bin:/bin HOME="$home" USER=nobody WINEPREFIX="$prefix" DISPLAY="$DISPLAY" \
            PULSE_SERVER="unix:$work/pulse" PULSE_CLIENTCONFIG="$work/client.conf" WINEDEBUG=-all \
            WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8 \
            wine 'C:\Program Files\Velbrano\velbrano.exe') 2>/dev/null &
    game=$!
    pids+=($game)
    if ! wait_for 60 xdotool search --name '^Form1' >/dev/null; then
        echo "run $i: the window did not open"
        kill "$game"; wait "$game" 2>/dev/null
        as_player wineserver -k 2>/dev/null
        unopened=$((unopened + 1))
        continue
    fi
    sleep 2
    click "${start_button[@]}"
    delay=$(awk -v seed="$RANDOM" 'BEGIN { srand(seed); printf "%.1f", 3 + 3 * rand() }')
    sleep "$delay"
    click "${esc[@]}"
    clicked=$(date +%s.%N)
    wait_for 60 bash -c "! kill -0 $game" || echo "run $i: still running 60 s after Esc"
    status=0
    wait "$game" 2>/dev/null || status=$?
    [ "$status" -eq 0 ] || failed=$((failed + 1))
    echo "run $i: Esc after $delay s, status $status, ended $(awk -v now="$(date +%s.%N)" -v then="$clicked" 'BEGIN { printf "%.1f", now - then }') s after it"
    if [ -n "$cores" ] && [ -f "$cores/core" ]; then mv "$cores/core" "$cores/core.$i"; fi
    # Each run in a Wine session of its own, as in the end-to-end tests: with one session kept
    # for all the runs, the old program ended with status 0 in 21 runs of 21.
    as_player wineserver -w
done
echo "$failed of $((runs - unopened)) exits with a status other than 0 ($unopened runs whose window did not open)"
[ "$failed" -eq 0 ] && [ "$unopened" -eq 0 ]
