# wait_for SECONDS COMMAND...: retries COMMAND until it succeeds, or fails when time runs out.
# Sourced by the scripts that start a display, a sound server or a window and wait for it.
wait_for() {
    local limit=$1; shift
    local deadline=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}
