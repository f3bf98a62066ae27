#!/usr/bin/env bash
# Builds Velbrano and starts it: ./scripts/play.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
velbrano_install_missing pulseaudio

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELBRANO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target velbrano
exec "$build/bin/velbrano"
