# A display and a sound server of the caller's own, for every script that runs the real game or
# its sound players. Sourced after setting `work` to a fresh temporary folder:
#
#   work=$(mktemp -d)
#   source scripts/private_session.sh
#   start_private_session SINK || exit 1     # both, the display at 1024 x 768
#   start_private_display [WIDTHxHEIGHT]     # or either alone; again for another display
#   start_private_sound SINK
#
# The display is Xvfb, exported as DISPLAY, its process id in `xvfb`. The sound server is
# PulseAudio under $work/run (exported as XDG_RUNTIME_DIR), with no autospawn of a stray one and
# a null sink named SINK as the default; its log is $work/pulse.log. On exit, or when
# interrupted, it stops both, every process whose id the caller added to `pids`, and removes
# $work once they have gone, keeping the script's own status.

pids=()
pulse_pid=
private_session_cleanup() {
    local status=$? pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
    # $work goes once nothing writes under it any more: a sound server still writes its files
    # as it exits, and a removal racing it fails with "Directory not empty".
    wait 2>/dev/null || true
    if [ -n "$pulse_pid" ]; then wait_for 10 bash -c "! kill -0 $pulse_pid" || true; fi
    rm -rf "$work" || true
    exit "$status"
}
trap private_session_cleanup EXIT
trap 'exit 1' INT TERM

source "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"

start_private_display() {
    local size=${1:-1024x768}
    rm -f "$work/display"
    # -noreset: a client that ends (the game, xprop, xdotool) must not reset the server under
    # the next one.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
    pids+=($!)
    xvfb=$!
    wait_for 10 test -s "$work/display" || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(cat "$work/display")"
}

start_private_sound() {
    local sink=$1
    export XDG_RUNTIME_DIR="$work/run"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    echo "autospawn = no" >"$work/client.conf"
    export PULSE_CLIENTCONFIG="$work/client.conf"
    unset PULSE_SERVER PULSE_SINK PULSE_SOURCE
    pulseaudio -D --exit-idle-time=-1 --log-target="file:$work/pulse.log" 2>"$work/pulse.err" || true
    if ! wait_for 15 pactl info; then
        echo "PulseAudio did not start" >&2
        cat "$work/pulse.err" "$work/pulse.log" >&2 2>/dev/null
        return 1
    fi
    pulse_pid=$(cat "$XDG_RUNTIME_DIR/pulse/pid" 2>/dev/null || true)
    pactl load-module module-null-sink sink_name="$sink" norewinds=1 >/dev/null &&
        pactl set-default-sink "$sink" || { echo "no null sink" >&2; return 1; }
}

start_private_session() {
    start_private_display 1024x768 && start_private_sound "$1"
}
