# What the scripts that drive the real window share: reading and clicking the screen, playing
# throws, and the check of the saved files. Sourced after scripts/private_session.sh, with
# `work` set and a `fail MESSAGE` of the caller's:
#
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

pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1 | tr -d '#'; }
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
pixel_is_not() { [ "$(pixel "$1" "$2")" != "$3" ]; }
click() { xdotool mousemove "$1" "$2" click 1; }
file_differs() { [ "$(cat "$1")" != "$2" ]; }

# play_scissors_until SECONDS CONDITION...: clicks scissors on every open throw (the left circle
# of the countdown shown) until CONDITION holds, counting the clicks in `clicks`, and calls
# `after_click` after each one when the caller defines it. Says why and returns 1 when the time
# runs out, a click is not taken or the game ($game) ends.
play_scissors_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || { echo "the match did not end" >&2; return 1; }
        kill -0 "$game" 2>/dev/null || { echo "the program ended during the match" >&2; return 1; }
        if pixel_is "${left_circle[@]}" "$light_red"; then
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
