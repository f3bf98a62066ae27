#!/usr/bin/env bash
# Installs, with apt-get, whatever the build needs and the machine lacks, and the packages
# named as arguments. Sourced by the scripts of scripts/ and bench/ that build, test, package
# or measure the game; runs as root, or through sudo otherwise. Says what it installs; apt's own
# output is kept in a log and shown only when something fails.
set -euo pipefail

# What the benchmarks need beyond the build: Google Benchmark; GoogleTest, through which the
# test support's strict fakes report; Xlib with XDamage for first_frame.
velbrano_bench_packages=(libbenchmark-dev libgtest-dev libx11-dev libxdamage-dev)

velbrano_install_missing() {
    local wanted=(
        cmake ninja-build g++ pkg-config
        qt6-base-dev qt6-multimedia-dev
        fonts-liberation2
        "$@"
    )
    local missing=()
    local pkg
    for pkg in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    echo "Installo con apt-get: ${missing[*]}"
    local log
    log=$(mktemp)
    if ! { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update \
           && "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"; } \
           >"$log" 2>&1; then
        tail -n 30 "$log" >&2
        echo "L'installazione non è riuscita; il resoconto completo è in $log" >&2
        return 1
    fi
    rm -f "$log"
}
