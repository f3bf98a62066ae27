# A display and a sound server of the caller's own, for scripts that run the real game.
# Sourced after setting `work` to a fresh temporary folder:
#
#   work=$(mktemp -d)
#   source scripts/private_session.sh
#   start_private_session SINK || exit 1
#
# starts Xvfb at 1024 x 768 and PulseAudio with a null sink named SINK as the default, under
# $work/run, and exports DISPLAY and XDG_RUNTIME_DIR. On exit it stops both, every process
# whose id the caller added to `pids`, and removes $work once they have gone.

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

source "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"

start_private_session() {
    local sink=$1
    # -noreset: a program starting just as the previous one ended still connects.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
    pids+=($!)
    wait_for 10 test -s "$work/display" || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(cat "$work/display")"

    export XDG_RUNTIME_DIR="$work/run"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    pulseaudio -D --exit-idle-time=-1 --log-target=stderr 2>/dev/null || true
    wait_for 10 pactl info || { echo "PulseAudio did not start" >&2; return 1; }
    pulse_pid=$(cat "$XDG_RUNTIME_DIR/pulse/pid" 2>/dev/null || true)
    pactl load-module module-null-sink sink_name="$sink" norewinds=1 >/dev/null
    pactl set-default-sink "$sink"
}
