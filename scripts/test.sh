#!/usr/bin/env bash
# Builds Velbrano with its tests and runs every one of them: ./scripts/test.sh
# Needs no display and no sound server: the tests start Xvfb and PulseAudio themselves.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
velbrano_install_missing libgtest-dev xvfb xauth xdotool x11-utils imagemagick pulseaudio pulseaudio-utils sox python3-numpy \
    openbox weston qt6-wayland \
    dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 orca \
    debhelper dpkg-dev lintian appstream desktop-file-utils mmdebstrap

cd "$root"
cmake --preset tests
cmake --build --preset tests -j "$(nproc)"
exec ctest --preset tests
