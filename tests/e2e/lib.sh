# What the scripts that drive the real window share: starting it, reading and clicking the
# screen, playing throws, and the check of the saved files. Sourced first; the functions that
# start something need scripts/private_session.sh sourced, `work` set and a `fail MESSAGE`:
#
#   needs_tools TOOL...             skips the test (status 77, or $missing_status) when a tool
#                                   is missing
#   fresh_player                    a fresh player's folder under $work, the game's in `saved`
#   launch_game                     the program $velbrano started, its window open
#   design_places FILE              the window's places, colours and names (design_places.sh,
#                                   written by the build from the design), as shell variables
#   pixel X Y                       the colour of one pixel of the screen, as RRGGBB
#   pixel_is X Y COLOUR, pixel_is_not X Y COLOUR
#   click X Y                       a click of the left button there
#   file_differs FILE TEXT          FILE no longer holds TEXT
#   play_scissors_until SECONDS CONDITION...
#                                   clicks scissors on every open throw until CONDITION holds
#   saved_files_hold FOLDER CLICKS DIFFERENCE...
#                                   the two saved files hold those matches (check_saved_files.py)

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

design_places() {
    [ -f "$1" ] || fail "missing $1: build the target design_places_file"
    # shellcheck disable=SC1090
    source "$1"
}

needs_tools() {
    local tool
    for tool; do
        command -v "$tool" >/dev/null || { echo "missing $tool"; exit "${missing_status:-77}"; }
    done
}

# fresh_player: XDG_DATA_HOME and HOME an empty folder under $work; `saved` the game's folder
# there, which the first run makes.
fresh_player() {
    export XDG_DATA_HOME="$work/data" HOME="$work"
    mkdir -p "$XDG_DATA_HOME"
    saved="$XDG_DATA_HOME/$data_folder"
}

# launch_game: starts $velbrano, its standard error in $work/stderr.txt and its id in `game`
# and `pids`; waits for its window (id in `window`) and the first run's copy of the data folder,
# whose history is copied last.
launch_game() {
    "$velbrano" 2>"$work/stderr.txt" &
    game=$!
    pids+=($game)
    wait_for 20 xdotool search --name "^$window_title\$" || fail "the window did not open"
    window=$(xdotool search --name "^$window_title\$" | head -n 1)
    wait_for 10 test -f "$saved/$history_file" || fail "no first-run copy in the player's folder"
}

pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1 | tr -d '#'; }
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
pixel_is_not() { [ "$(pixel "$1" "$2")" != "$3" ]; }
click() { xdotool mousemove "$1" "$2" click 1; }
file_differs() { [ "$(cat "$1")" != "$2" ]; }

# play_scissors_until SECONDS CONDITION...: clicks scissors on every open throw (the left circle
# of the countdown shown) until CONDITION holds, counting the clicks in `clicks`. It calls
# `before_click` and `after_click` around each click when the caller defines them. Says why and
# returns 1 when the time runs out, a click is not taken, `before_click` fails or the game
# ($game) ends.
play_scissors_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || { echo "the match did not end" >&2; return 1; }
        kill -0 "$game" 2>/dev/null || { echo "the program ended during the match" >&2; return 1; }
        if pixel_is "${left_circle[@]}" "$light_red"; then
            if declare -F before_click >/dev/null; then before_click || return 1; fi
            click "${scissors[@]}"
            clicks=$((clicks + 1))
            if declare -F after_click >/dev/null; then after_click; fi
            # The circle goes with the click; wait for it so one throw is never clicked twice.
            wait_for 5 pixel_is_not "${left_circle[@]}" "$light_red" || { echo "the click was not taken" >&2; return 1; }
        fi
        sleep 0.1
    done
}

saved_files_hold() { python3 "$e2e_dir/check_saved_files.py" "$@"; }
