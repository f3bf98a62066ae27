#!/usr/bin/env bash
# A few seconds of the real program under Xvfb at 1024 x 768, with a fresh player's folder and
# no sound server: the Escape key closes nothing, Enter starts a match, the countdown's first
# tick takes a circle away, key 2 plays the throw and the next throw opens after the pause, the
# corner cell opens the test panel, and "Esc" ends the program with status 0, the player's
# files as the first run copied them. Quick enough to run for every mutant of the program's
# code (tools/mutate/mutate.sh); the whole matches are played by play_by_keys.sh and
# play_two_matches.sh.
#
#   smoke.sh <velbrano>
set -euo pipefail

velbrano=$(realpath "$1")
source "$(dirname "$0")/lib.sh"
needs_tools Xvfb xdotool import

work=$(mktemp -d)
source "$(dirname "$0")/../../scripts/private_session.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
design_places "$(dirname "$velbrano")/../design_places.sh"
start_private_display 1024x768 || fail "no display of our own"

fresh_player
export XDG_RUNTIME_DIR="$work/run" PULSE_SERVER="unix:$work/no-sound"
mkdir -m 700 "$work/run"
shipped="$(dirname "$velbrano")/../share/$data_folder"
launch_game
sleep 0.5 # the first frame
xdotool windowfocus --sync "$window"

xdotool key Escape
sleep 0.3
kill -0 "$game" 2>/dev/null || fail "the Escape key closed the game"
xdotool key Return
wait_for 5 pixel_is "${left_circle[@]}" "$light_red" || fail "Enter did not start a match"
wait_for 3 pixel_is_not "${right_circle[@]}" "$light_red" || fail "the countdown did not tick"
xdotool key 2
wait_for 3 pixel_is_not "${left_circle[@]}" "$light_red" || fail "key 2 did not play the throw"
wait_for 4 pixel_is "${left_circle[@]}" "$light_red" || fail "the next throw did not open"
xdotool mousemove "${corner[@]}" click 1
wait_for 3 pixel_is "${panel_cell[@]}" "$salmon" || fail "the corner cell did not open the test panel"
xdotool mousemove "${esc[@]}" click 1
wait_for 5 bash -c "! kill -0 $game" || fail "Esc did not end the program"
status=0
wait "$game" || status=$?
[ $status -eq 0 ] || { cat "$work/stderr.txt" >&2; fail "the program ended with status $status"; }
for file in "$history_file" "$model_file"; do
    cmp -s "$saved/$file" "$shipped/$file" || fail "$file is not as the first run copied it"
done
echo PASS
