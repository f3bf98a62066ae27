#!/usr/bin/env bash
# The whole game as a player meets it: the real program in a real window under Xvfb at
# 1024 x 768, a fresh player's folder and a PulseAudio null sink. It presses "Inizia Partita!",
# clicks scissors on every open throw until the match ends, lets the next match run out by
# timeouts, opens and closes the test panel and leaves with "Esc"; then it checks the two saved
# files and that something was heard. Last, a new run whose history becomes a folder plays a
# match that cannot be saved: a dialog tells the player over the match's result, and the run
# ends with status 1.
#
#   play_two_matches.sh <build dir> <folder for screenshots>
set -euo pipefail

build=$1
shots=$2
velbrano="$build/bin/velbrano"
source "$(dirname "$0")/lib.sh"
needs_tools Xvfb xdotool import pulseaudio pactl parecord sox

work=$(mktemp -d)
mkdir -p "$shots"
source "$(dirname "$0")/../../scripts/private_session.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
design_places "$build/design_places.sh"

start_private_session e2e || fail "no display or sound server of our own"

# --- the game ------------------------------------------------------------------------
fresh_player
timeout 600 parecord --latency-msec=20 -d e2e.monitor --file-format=wav "$work/heard.wav" &
pids+=($!)
launch_game
history_before=$(cat "$saved/$history_file")
model_before=$(cat "$saved/$model_file")

shot() { import -window root "$shots/$1.png"; }
# The first click of match 1 shows a resolved throw.
after_click() { if [ $clicks -eq 1 ]; then sleep 0.3; shot resolved-throw; fi; }

# --- match 1: scissors on every open throw until the match ends ------------------------
click "${start_button[@]}"
clicks=0
play_scissors_until 240 file_differs "$saved/$history_file" "$history_before" || fail "match 1 was not played to its end"
wait_for 10 file_differs "$saved/$model_file" "$model_before" || fail "the model was not saved"
sleep 0.5
shot match-end
history_1=$(cat "$saved/$history_file")
echo "match 1 ended after $clicks clicks"

# --- match 2: every throw runs out --------------------------------------------------------
click "${start_button[@]}"
wait_for 10 pixel_is "${alarm_clock[@]}" "$play_box" || fail "the match did not start"
wait_for 10 pixel_is_not "${alarm_clock[@]}" "$play_box" || fail "no timeout shown"
shot timeout
wait_for 90 file_differs "$saved/$history_file" "$history_1" || fail "match 2 did not end"
sleep 0.5

# --- the test panel, then "Esc" ------------------------------------------------------------
click "${corner[@]}"
sleep 0.5
shot test-panel
click "${ok_button[@]}"
sleep 0.3
click "${esc[@]}"
wait_for 10 bash -c "! kill -0 $game" || fail "Esc did not end the program"
wait "$game" || fail "the program ended with status $?"

# --- what the two matches must leave -------------------------------------------------------
saved_files_hold "$saved" "$clicks" any -10 || fail "the saved files do not hold the two matches"

kill "${pids[1]}" 2>/dev/null || true   # stop the recording
sleep 0.3
rms=$(sox "$work/heard.wav" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
awk -v r="$rms" 'BEGIN { exit !(r > 0.001) }' || fail "the sink heard nothing (RMS $rms)"
echo "the sink heard the game (RMS $rms)"
if grep -q . "$work/stderr.txt"; then
    echo "the program said on standard error:"; cat "$work/stderr.txt"
fi

# --- a third match that cannot be saved ----------------------------------------------------
# Partite.txt becomes a folder once the game has read it, so the history's save cannot replace
# it. The end of the match tells the player in a dialog and on standard error; closing the
# dialog ends the run with status 1. The model, saved after the history, is left as it was
# (the third match changed its counters, so a save that went on would change it), and no
# temporary file is left beside it.
model_2=$(cat "$saved/$model_file")
"$velbrano" 2>"$work/stderr3.txt" &
game=$!
pids+=($game)
wait_for 20 xdotool search --name "^$window_title\$" || fail "the window did not open again"
sleep 1 # the start-up reads the files before its first frame
rm "$saved/$history_file"
mkdir -p "$saved/$history_file/not a file"
dialog_shown() { xdotool search --onlyvisible --name '^Velbrano$' >/dev/null; }
dialog_or_end() { dialog_shown || ! kill -0 "$game"; }
click "${start_button[@]}"
play_scissors_until 240 dialog_or_end || fail "match 3 was not played to its end"
dialog_shown || fail "no dialog at the end of a match that could not be saved"
sleep 0.5
shot failed-save
# Behind the dialog the window shows how the match ended, not the throw before it: the throw
# closed (no countdown), the third match's marker in its column of the chart, the prompt on the
# winner's colour ("Hai vinto!" or "Hai perso!") and the winner's points on the same colour.
pixel_is_not "${left_circle[@]}" "$light_red" || fail "behind the dialog the last throw is still open"
column="1x${chart[3]}+$((third_marker[0] + third_marker[2] / 2))+${chart[1]}"
marker=$(import -window root -crop "$column" -depth 8 txt:- | grep -o "#$marker_green\|#$marker_red" | sort -u)
case "$marker" in
"#$marker_green") result=("$light_green" "${points_h[@]}") ;;
"#$marker_red") result=("$light_red" "${points_pc[@]}") ;;
*) fail "behind the dialog the third match has no marker (column colours: ${marker:-none})" ;;
esac
pixel_is "${prompt_edge[@]}" "${result[0]}" || fail "behind the dialog the prompt is not on the winner's colour ${result[0]}"
pixel_is "${result[1]}" "${result[2]}" "${result[0]}" || fail "behind the dialog the winner's points are not shown"
echo "behind the dialog: the match's end, marker $marker"
grep -q 'Partite.txt: non si può salvare: non si può sostituire il file: ' "$work/stderr3.txt" ||
    fail "standard error does not name the file and the step: $(cat "$work/stderr3.txt")"
kill -0 "$game" || fail "the program ended before the player closed the dialog"
xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^Velbrano$' | head -n 1)" key Return
wait_for 10 bash -c "! kill -0 $game" || fail "closing the dialog did not end the program"
status=0
wait "$game" || status=$?
[ "$status" -eq 1 ] || fail "the run that could not save ended with status $status, not 1"
[ "$(cat "$saved/$model_file")" = "$model_2" ] || fail "the model was saved after the history failed"
left=$(LC_ALL=C ls -A "$saved" | tr '\n' ' ')
[ "$left" = "$picture_folder $model_file $history_file $sound_folder " ] || fail "the folder holds: $left"
echo "a failed save: dialog shown, status 1"
echo PASS
