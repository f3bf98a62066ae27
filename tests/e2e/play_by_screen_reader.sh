#!/usr/bin/env bash
# A whole match played as a blind player plays it, through the desktop's accessibility bus:
# the real program under Xvfb with a private D-Bus session bus and the AT-SPI bus, driven by
# screen_reader.py as a screen reader drives it (by roles, names and actions, never by pixels),
# with Orca listening. Then Orca must have spoken every sentence the game raised, in order, and
# the button Tab reached; and the saved files must hold the match and every "forbice" pressed.
#
#   play_by_screen_reader.sh <build dir> <folder for the listings and the events>
set -euo pipefail

build=$1
out=$2
velbrano="$build/bin/velbrano"
launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb xdotool pulseaudio pactl dbus-daemon "$launcher" orca; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
done
# pyatspi is Debian's, for Debian's Python, whatever python3 comes first on the PATH.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "missing python3-pyatspi"; exit 77; }

work=$(mktemp -d)
mkdir -p "$out" "$work/data"
source "$(dirname "$0")/../../scripts/private_session.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

# The sound server is Orca's: its speech goes through Speech Dispatcher, which needs one.
start_private_session reader || fail "no display or sound server of our own"

# A session bus of our own, not the desktop's (nor one that dbus-x11 would start and leave
# behind), and the accessibility bus on it, as a desktop with a screen reader has them.
dbus-daemon --session --fork --nosyslog --address="unix:path=$work/bus" --print-pid >"$work/bus.pid"
pids+=("$(cat "$work/bus.pid")")
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
"$launcher" --launch-immediately 2>"$work/launcher.txt" &
pids+=($!)

export XDG_DATA_HOME="$work/data"
export HOME="$work"

# The screen reader itself, writing what it says into its debug file (in full once it has
# ended), in English whatever the machine's language, as the checks below read it.
LC_ALL=C.UTF-8 orca --debug-file="$out/orca-debug.txt" -u "$work/orca" >"$work/orca.txt" 2>&1 &
orca=$!
pids+=($orca)
orca_listens() {
    /usr/bin/python3 -c 'import pyatspi, sys
sys.exit(not any(a is not None and a.name == "orca" for a in pyatspi.Registry.getDesktop(0)))'
}
wait_for 30 orca_listens || { cat "$work/orca.txt"; fail "Orca did not start"; }

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
saved="$XDG_DATA_HOME/Velbrano"

"$velbrano" 2>"$work/stderr.txt" &
pids+=($!)
wait_for 20 xdotool search --name '^Form1$' || fail "the window did not open"

/usr/bin/python3 "$(dirname "$0")/screen_reader.py" "$out" | tee "$work/reader.txt" || fail "the match through the bus"
pressed=$(tail -n 1 "$work/reader.txt")
python3 "$(dirname "$0")/check_saved_files.py" "$saved" "$pressed" any || fail "the saved files"

# What Orca said, against what the game raised: only those sentences, in their order, each
# once, the match's end among them. On a busy machine Orca may get to a sentence after the next
# has replaced it, and then rightly says nothing of it.
sleep 1
# Orca writes out its debug file as it is told to end, but may linger after that.
kill "$orca"
wait_for 10 bash -c "! kill -0 $orca" || kill -KILL "$orca" 2>/dev/null || true
sed -n "s/.*SPEECH OUTPUT: '\(.*\)'{.*/\1/p" "$out/orca-debug.txt" >"$out/orca-spoken.txt"
python3 - "$out" <<'PY' || fail "what Orca said"
import re, sys
out = sys.argv[1]
raised = re.findall(r"object:state-changed:showing notification '(.*)' 1$", open(f"{out}/events.txt").read(), re.M)
spoken = [line.strip() for line in open(f"{out}/orca-spoken.txt")]
said = [re.sub(r"\.$", "", s[len("notification "):]) for s in spoken if s.startswith("notification ")]
rest = iter(raised)
assert said and all(s in rest for s in said), f"raised {raised}\nOrca said {said}"
assert said[-1] == raised[-1] and raised[-1].endswith("la partita!"), f"the match's end: Orca said {said[-1]}"
assert "sasso push button." in spoken, "Orca did not say the button Tab reached"
print(f"Orca said {len(said)} of the {len(raised)} sentences raised, in order, and the focused button")
PY

if grep -v -e 'XDG_RUNTIME_DIR' -e 'si gioca senza suono' "$work/stderr.txt" | grep -q .; then
    echo "the program said on standard error:"; cat "$work/stderr.txt"
fi
echo PASS
