#!/usr/bin/env bash
# The window covers the whole screen wherever it runs: its first screen under plain Xvfb is the
# reference, and the same screen must come out, pixel for pixel, under an X11 window manager
# that keeps a 32-pixel strip for a panel (openbox with a top margin) and under weston's
# desktop shell, whose panel sits at the top, through Qt's wayland platform. (Openbox also lets
# a window that sizes itself to the screen cover its margin; weston keeps such a window below
# its panel with the bottom 32 pixels cut off, which this check catches.) On a screen of
# device pixel ratio 2 the window is drawn at twice the size: scaled back down, it stays close
# to the reference. So it does at the fractional ratios 1.25, 1.5 and 1.75, with its pictures
# decoded at the device's pixels and no seam of the window's colour inside the chart. Under
# weston the window's app id is its menu entry's, velbrano.
#
#   full_screen.sh <build dir> <folder for screenshots>
set -euo pipefail

build=$1
shots=$2
velbrano="$build/bin/velbrano"
source "$(dirname "$0")/lib.sh"
needs_tools Xvfb xdotool import compare openbox weston weston-screenshooter
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 \
    || { echo "missing qt6-wayland"; exit 77; }

work=$(mktemp -d)
source "$(dirname "$0")/../../scripts/private_session.sh"
mkdir -p "$shots"
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR

fail() {
    echo "FAIL: $*" >&2
    local err
    for err in "$work"/*.err; do [ -s "$err" ] && { echo "${err##*/}:"; cat "$err"; } >&2; done
    exit 1
}
design_places "$build/design_places.sh"
# The scissors, ImgSimbolo(1), and the file they are drawn from.
read -r symbol_left symbol_top symbol_side _ <<<"${scissors_picture[*]}"
scissors_path="$(dirname "$0")/../../src/qt/resources/$scissors_file"

# start_game NAME [VAR=VALUE...]: the game with a fresh player's folder of its own.
start_game() {
    local name=$1; shift
    mkdir -p "$work/$name"
    env XDG_DATA_HOME="$work/$name" HOME="$work/$name" "$@" "$velbrano" 2>"$work/$name.err" &
    pids+=($!)
    game=$!
}

# start_xvfb WIDTHxHEIGHT: a display of its own, exported as DISPLAY, its process in xvfb.
start_xvfb() { start_private_display "$1" || fail "Xvfb did not start"; }
stop() { kill "$@" 2>/dev/null || true; wait "$@" 2>/dev/null || true; }

# same A B: the two pictures hold the same pixels.
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }

# painted A: something other than the empty black screen.
painted() { [ "$(convert "$1" -format '%[fx:maxima > 0]' info:)" = "1" ]; }

# x_shot NAME: waits for the window and a painted screen, then keeps the screen as NAME.png.
x_shot() {
    wait_for 20 xdotool search --name "^$window_title\$" || fail "$1: the window did not open"
    # The first frame is painted just after the window is mapped; wait until two shots of a
    # painted screen agree.
    local previous=
    for _ in $(seq 50); do
        sleep 0.2
        import -window root "$work/$1.png"
        if [ -n "$previous" ] && painted "$work/$1.png" && same "$work/$1.png" "$previous"; then
            cp "$work/$1.png" "$shots/$1.png"
            return 0
        fi
        cp "$work/$1.png" "$work/$1.previous.png"
        previous="$work/$1.previous.png"
    done
    cp "$work/$1.png" "$shots/$1-unsettled.png"
    fail "$1: the screen never settled (the last shot is $1-unsettled.png)"
}

# --- plain Xvfb: the reference ---------------------------------------------------------------
start_xvfb 1024x768
start_game plain
x_shot plain
stop "$game" "$xvfb"

# --- Xvfb and openbox, with 32 pixels kept for a panel at the top ----------------------------
start_xvfb 1024x768
cat >"$work/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>32</top><bottom>0</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML
# Openbox names itself on the root window before it handles map requests: a window mapped in
# between stays unmapped for good. --startup runs once it is really ready.
openbox --config-file "$work/rc.xml" --startup "touch $work/openbox-ready" >/dev/null 2>&1 &
pids+=($!)
wm=$!
wait_for 10 test -e "$work/openbox-ready" || fail "openbox did not start"
start_game openbox
x_shot openbox
stop "$game" "$wm" "$xvfb"
same "$shots/openbox.png" "$shots/plain.png" \
    || fail "under openbox the screen differs from plain Xvfb ($(compare -metric AE "$shots/openbox.png" "$shots/plain.png" null: 2>&1) pixels)"
echo "openbox: the screen equals plain Xvfb's"

# --- weston's desktop shell, through Qt's wayland platform -----------------------------------
mkdir "$work/weston"
(cd "$work/weston" && exec weston --backend=headless-backend.so --use-pixman --debug \
    --width=1024 --height=768 --socket=velbrano-test --idle-time=0 >"$work/weston.log" 2>&1) &
pids+=($!)
weston=$!
wait_for 10 test -S "$XDG_RUNTIME_DIR/velbrano-test" || fail "weston did not start"
# WAYLAND_DEBUG: the game's requests to the compositor, its app id among them.
start_game wayland WAYLAND_DISPLAY=velbrano-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client
# No window list to ask: take shots until one equals the reference.
equal=false
for _ in $(seq 60); do
    sleep 0.3
    rm -f "$work/weston/"*.png
    (cd "$work/weston" && WAYLAND_DISPLAY=velbrano-test weston-screenshooter >/dev/null 2>&1) || continue
    shot=$(ls "$work/weston/"*.png 2>/dev/null | head -n 1)
    [ -n "$shot" ] || continue
    convert "$shot" -alpha off "PNG24:$shots/wayland.png"
    if same "$shots/wayland.png" "$shots/plain.png"; then equal=true; break; fi
done
kill -0 "$game" 2>/dev/null || { cat "$work/wayland.err" >&2; fail "wayland: the game ended"; }
stop "$game" "$weston"
$equal || fail "under weston the screen differs from plain Xvfb ($(compare -metric AE "$shots/wayland.png" "$shots/plain.png" null: 2>&1) pixels)"
echo "weston: the screen equals plain Xvfb's"
# The dock matches the window to the menu entry velbrano.desktop by its app id.
app_id=$(grep -o 'set_app_id("[^"]*")' "$work/wayland.err" | sort -u)
: >"$work/wayland.err" # the protocol's trace is no message of the game's
[ "$app_id" = 'set_app_id("velbrano")' ] || fail "wayland: the window's app id: ${app_id:-none}"
echo "weston: the window's app id is velbrano"

# --- device pixel ratio 2: twice the pixels, the same picture --------------------------------
start_xvfb 2048x1536
start_game dpr2 QT_SCALE_FACTOR=2
x_shot dpr2
stop "$game" "$xvfb"
convert "$shots/dpr2.png" -filter box -resize 1024x768 "$work/dpr2-halved.png"
# Mean difference per channel, 0 to 1: text, lines and curves are finer at twice the pixels
# (about 0.03 here), a window drawn at the wrong size or place differs by several times that.
error=$( (compare -metric MAE "$work/dpr2-halved.png" "$shots/plain.png" null: 2>&1 || true) | sed 's/.*(\(.*\))/\1/')
echo "ratio 2: mean difference from plain Xvfb, halved: $error"
awk -v e="$error" 'BEGIN { exit !(e < 0.06) }' || fail "ratio 2: the halved screen is far from the reference ($error)"
# Pictures are decoded at the device's pixels. The scissors take 127 pixels and their file 254:
# at ratio 2 they come out as the file itself, not blown up from a smaller decoding. (The crop
# keeps clear of the picture's border.)
crop="$((2 * symbol_side - 8))x$((2 * symbol_side - 8))"
convert "$shots/dpr2.png" -crop "$crop+$((2 * symbol_left + 4))+$((2 * symbol_top + 4))" +repage "$work/scissors-shown.png"
convert "$scissors_path" -background white -flatten -crop "$crop+4+4" +repage "$work/scissors-file.png"
blur=$( (compare -metric MAE "$work/scissors-shown.png" "$work/scissors-file.png" null: 2>&1 || true) | sed 's/.*(\(.*\))/\1/')
echo "ratio 2: mean difference of the scissors from their file: $blur"
awk -v e="$blur" 'BEGIN { exit !(e < 0.01) }' || fail "ratio 2: the scissors are not drawn from their file's pixels ($blur)"

# --- fractional ratios: 1.25, 1.5 and 1.75 -----------------------------------------------------------
# mae A B: the mean difference per channel of two pictures, 0 to 1.
mae() { (compare -metric MAE "$1" "$2" null: 2>&1 || true) | sed 's/.*(\(.*\))/\1/'; }
# device F X: the device pixel where logical pixel X begins at ratio F.
device() { awk -v f="$1" -v x="$2" 'BEGIN { printf "%d", x * f }'; }
# bare_pixels SHOT F LEFT TOP WIDTH HEIGHT: how many pixels of the window's own grey green lie
# inside a rectangle given in logical pixels, kept 2 device pixels clear of its edges.
bare_pixels() {
    local x y w h
    x=$(($(device "$2" "$3") + 2)); y=$(($(device "$2" "$4") + 2))
    w=$(($(device "$2" $(($3 + $5))) - 2 - x)); h=$(($(device "$2" $(($4 + $6))) - 2 - y))
    convert "$1" -crop "${w}x${h}+$x+$y" +repage -fill black -opaque white -fill white -opaque "#$window_colour" \
        -fill black +opaque white -format '%[fx:round(mean * w * h)]' info:
}
for factor in 1.25 1.5 1.75; do
    start_xvfb "$(device "$factor" 1024)x$(device "$factor" 768)"
    start_game "scale$factor" QT_SCALE_FACTOR="$factor"
    x_shot "scale-$factor"
    stop "$game" "$xvfb"
    # Scaled back, the screen differs from the reference by resampling alone: every edge of a
    # line, a text or a circle falls between device pixels and comes out blended. Up to 0.06 per
    # channel, as at ratio 2 (these measure 0.03 to 0.04); a window drawn at the wrong size or
    # place differs by several times that.
    convert "$shots/scale-$factor.png" -filter box -resize '1024x768!' "$work/scale-$factor-back.png"
    error=$(mae "$work/scale-$factor-back.png" "$shots/plain.png")
    echo "ratio $factor: mean difference from plain Xvfb, scaled back: $error"
    awk -v e="$error" 'BEGIN { exit !(e < 0.06) }' || fail "ratio $factor: the screen scaled back is far from the reference ($error)"
    # No seam between the cells of the chart: its two halves with their grid, the column of
    # "+10" to "-10" and the row of "1" to "20" each cover their rectangle whole.
    for area in "${chart[*]}" "${chart_rows[*]}" "${chart_columns[*]}"; do
        # shellcheck disable=SC2086
        bare=$(bare_pixels "$shots/scale-$factor.png" "$factor" $area)
        [ "$bare" = 0 ] || fail "ratio $factor: $bare pixels of the window's colour show inside the chart ($area)"
    done
    # Sharp pictures: the scissors are decoded at the device's pixels. Compared with their file
    # scaled once to that size, they must stand far closer than the file decoded at the logical
    # size and blown up, which is what a blurred picture would be.
    side=$(awk -v f="$factor" -v s="$symbol_side" 'BEGIN { printf "%d", s * f + 0.5 }'); inner=$((side - 12)) # decoded at the rounded size
    convert "$scissors_path" -background white -flatten -resize "${side}x${side}!" -crop "${inner}x${inner}+6+6" +repage "$work/sharp.png"
    convert "$scissors_path" -background white -flatten -resize "${symbol_side}x${symbol_side}" -resize "${side}x${side}!" \
        -crop "${inner}x${inner}+6+6" +repage "$work/blurred.png"
    # Where a picture begins may round either way by half a pixel: the best of the nine places.
    sharp=1
    for dy in -1 0 1; do
        for dx in -1 0 1; do
            at="${inner}x${inner}+$(($(device "$factor" "$symbol_left") + 6 + dx))+$(($(device "$factor" "$symbol_top") + 6 + dy))"
            convert "$shots/scale-$factor.png" -crop "$at" +repage "$work/shown.png"
            sharp=$(awk -v a="$sharp" -v b="$(mae "$work/shown.png" "$work/sharp.png")" 'BEGIN { print (b < a ? b : a) }')
        done
    done
    blurred=$(mae "$work/blurred.png" "$work/sharp.png")
    echo "ratio $factor: scissors differ from their file by $sharp (a blown-up decoding: $blurred)"
    awk -v s="$sharp" -v b="$blurred" 'BEGIN { exit !(s < b / 2) }' \
        || fail "ratio $factor: the scissors are not drawn at the device's pixels ($sharp, blown up $blurred)"
done
echo PASS
