#!/usr/bin/env bash
# A whole match played from the keyboard alone, as a player who does not use the mouse plays
# it: the real program under Xvfb at 1024 x 768 with a fresh player's folder. Escape closes
# nothing; Enter presses "Inizia Partita!"; on every open throw the next of 1, 2, 3, F, S, C
# plays its symbol, until the match ends. One throw is played by a key held down for longer than
# the pause before the next throw: it plays once. Then the saved files must hold the match and
# every key's move. Then a double-click on the corner cell is two clicks, opening the test
# panel and closing it, and the window carries the game's names for the desktop. Last, "Esc"
# in the middle of a throw of a second match, one throw of it played: the program ends with
# status 0 and both saved files stay as the first match left them.
#
#   play_by_keys.sh <build dir> <folder for screenshots>
set -euo pipefail

build=$1
shots=$2
velbrano="$build/bin/velbrano"
source "$(dirname "$0")/lib.sh"
needs_tools Xvfb xdotool xprop import pulseaudio pactl

work=$(mktemp -d)
mkdir -p "$shots"
source "$(dirname "$0")/../../scripts/private_session.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
design_places "$build/design_places.sh"

start_private_session keys || fail "no display or sound server of our own"

fresh_player
launch_game
history_before=$(cat "$saved/$history_file")
model_before=$(cat "$saved/$model_file")
sleep 1 # the first frame
# With no window manager nobody gives the window the keyboard: the player's click would.
xdotool windowfocus --sync "$window"

shot() { import -window root "$shots/$1.png"; }

# --- Escape closes nothing; Enter starts the match ---------------------------------------------
xdotool key Escape
sleep 0.5
kill -0 "$game" || fail "the Escape key closed the game"
xdotool key Return
wait_for 10 pixel_is "${left_circle[@]}" "$light_red" || fail "Enter did not start the match"

# --- every open throw played by the next key ------------------------------------------------------
keys=(1 2 3 f s c)
moves=(1 2 3 1 2 3) # the symbol each key plays: forbice, sasso, carta
counts=(0 0 0 0)    # by move, 1 to 3
throws=0
held=false
deadline=$((SECONDS + 240))
until file_differs "$saved/$history_file" "$history_before"; do
    [ $SECONDS -lt $deadline ] || fail "the match did not end"
    if pixel_is "${left_circle[@]}" "$light_red"; then
        k=$((throws % ${#keys[@]}))
        if [ $throws -eq 2 ] && ! $held; then
            # Held past the 1.5 s pause: its repeats must not play the next throw.
            xdotool keydown "${keys[$k]}"
            sleep 2.4
            xdotool keyup "${keys[$k]}"
            held=true
            pixel_is "${left_circle[@]}" "$light_red" \
                || file_differs "$saved/$history_file" "$history_before" \
                || fail "a held key played the next throw too"
        else
            xdotool key "${keys[$k]}"
            # The circle goes with the key; wait for it so one throw is never played twice.
            wait_for 5 pixel_is_not "${left_circle[@]}" "$light_red" || fail "key ${keys[$k]} was not taken"
        fi
        counts[${moves[$k]}]=$((counts[${moves[$k]}] + 1))
        throws=$((throws + 1))
        [ $throws -eq 1 ] && { sleep 0.3; shot keys-throw; }
    fi
    sleep 0.1
done
wait_for 10 file_differs "$saved/$model_file" "$model_before" || fail "the model was not saved"
sleep 0.5
shot keys-match-end
echo "the match ended after $throws throws played by keys (${counts[1]} scissors, ${counts[2]} rocks, ${counts[3]} papers)"

# --- the saved files hold the match and every key's move ------------------------------------------
saved_files_hold "$saved" "${counts[1]}:${counts[2]}:${counts[3]}" any || fail "the saved files do not hold the match"

# --- a double-click on the corner cell is two clicks: the panel opens and closes ------------------
xdotool mousemove "${corner[@]}" click --repeat 2 --delay 80 1
sleep 0.5
shot keys-double-click
pixel_is_not "${panel_cell[@]}" "$salmon" || fail "after a double-click on the corner cell the test panel is open"
xdotool click 1
wait_for 5 pixel_is "${panel_cell[@]}" "$salmon" || fail "a click on the corner cell did not open the test panel"

# --- the desktop's names of the window --------------------------------------------------------------
class=$(xprop -id "$window" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "velbrano", "Velbrano"' ] || fail "the window's class: $class"
# The game's name goes to the class, never into the design's title.
title=$(xprop -id "$window" _NET_WM_NAME)
[ "$title" = "_NET_WM_NAME(UTF8_STRING) = \"$window_title\"" ] || fail "the window's title: $title"

# --- "Esc" in the middle of the next match: status 0, nothing saved ---------------------------------
cp "$saved/$history_file" "$work/Partite-1.txt"
cp "$saved/$model_file" "$work/MemoriaVelbrano-1.txt"
xdotool key Return
wait_for 10 pixel_is "${left_circle[@]}" "$light_red" || fail "Enter did not start the second match"
xdotool key 1
wait_for 5 pixel_is_not "${left_circle[@]}" "$light_red" || fail "key 1 was not taken"
wait_for 5 pixel_is "${left_circle[@]}" "$light_red" || fail "the next throw did not open"
xdotool mousemove "${esc[@]}" click 1
wait_for 10 bash -c "! kill -0 $game" || fail "Esc did not end the program"
status=0
wait "$game" || status=$?
[ $status -eq 0 ] || fail "after Esc the program ended with status $status"
cmp -s "$saved/$history_file" "$work/Partite-1.txt" || fail "Esc mid-throw changed Partite.txt"
cmp -s "$saved/$model_file" "$work/MemoriaVelbrano-1.txt" || fail "Esc mid-throw changed MemoriaVelbrano.txt"
echo "Esc mid-throw: status 0, both files unchanged"

if grep -q . "$work/stderr.txt"; then
    echo "the program said on standard error:"; cat "$work/stderr.txt"
fi
echo PASS
