#!/usr/bin/env bash
# A whole match played as a blind player plays it, through the desktop's accessibility bus:
# the real program under Xvfb with a private D-Bus session bus and the AT-SPI bus, driven by
# screen_reader.py as a screen reader drives it (by roles, names and actions, never by pixels).
# Then the saved files must hold the match and every "forbice" pressed.
#
#   play_by_screen_reader.sh <build dir> <folder for the listings and the events>
set -euo pipefail

build=$1
out=$2
velbrano="$build/bin/velbrano"
launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb xdotool dbus-daemon "$launcher"; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
done
# pyatspi is Debian's, for Debian's Python, whatever python3 comes first on the PATH.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "missing python3-pyatspi"; exit 77; }

work=$(mktemp -d)
mkdir -p "$out" "$work/data"
source "$(dirname "$0")/../../scripts/private_session.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

start_private_display || fail "no display of our own"

# A session bus of our own, not the desktop's (nor one that dbus-x11 would start and leave
# behind), and the accessibility bus on it, as a desktop with a screen reader has them.
dbus-daemon --session --fork --nosyslog --address="unix:path=$work/bus" --print-pid >"$work/bus.pid"
pids+=("$(cat "$work/bus.pid")")
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
"$launcher" --launch-immediately 2>"$work/launcher.txt" &
pids+=($!)

export XDG_DATA_HOME="$work/data"
export HOME="$work"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
saved="$XDG_DATA_HOME/Velbrano"

"$velbrano" 2>"$work/stderr.txt" &
pids+=($!)
wait_for 20 xdotool search --name '^Form1$' || fail "the window did not open"

/usr/bin/python3 "$(dirname "$0")/screen_reader.py" "$out" | tee "$work/reader.txt" || fail "the match through the bus"
pressed=$(tail -n 1 "$work/reader.txt")
python3 "$(dirname "$0")/check_saved_files.py" "$saved" "$pressed" any || fail "the saved files"

if grep -v -e 'XDG_RUNTIME_DIR' -e 'si gioca senza suono' "$work/stderr.txt" | grep -q .; then
    echo "the program said on standard error:"; cat "$work/stderr.txt"
fi
echo PASS
