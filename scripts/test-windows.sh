#!/usr/bin/env bash
# The Windows build under Wine: ./scripts/test-windows.sh
#   1. the Qt-free core and its tests, cross-built with mingw-w64 and run under Wine;
#   2. the game: Qt for Windows (built once per machine into its cache folder), the installer
#      and the portable zip (scripts/package-windows.sh); tests/e2e/play_windows_installed.sh,
#      which installs it in a fresh Wine prefix under a private Xvfb, starts it at 125, 150 and
#      200 % and plays a match by clicks whose sounds must be heard in their order, ends one
#      with "Esc" in the middle of a throw and starts one with no data folder to be found; and
#      tests/e2e/play_windows_scopes.sh, which plays each way of getting the game (for all
#      users, only for the player, unzipped) twice, and its answers to --help and --version.
# Installs what is missing, builds GoogleTest for the toolchain from Debian's sources, and keeps
# the core's build, GoogleTest and Wine prefix in build-windows/. Needs no display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
velbrano_install_missing g++-mingw-w64-x86-64-posix wine wine64 googletest \
    xvfb xauth xdotool imagemagick pulseaudio pulseaudio-utils sox nsis python3 python3-numpy

build="$root/build-windows"
toolchain="$root/cmake/mingw-w64-wine.cmake"
gtest="$build/googletest"
export WINEPREFIX="$build/wine-prefix"
source "$root/scripts/windows-env.sh"
velbrano_quiet_wine
mkdir -p "$build"

# GoogleTest, built once per build folder with the same toolchain as the tests.
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$build/googletest-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$gtest" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
    cmake --build "$build/googletest-build" -j "$(nproc)"
    cmake --install "$build/googletest-build" >/dev/null
fi

# A prefix made before the build, which runs a program through it, and before
# the tests, so that parallel tests do not race to make it.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Making the Wine prefix $WINEPREFIX"
    wineboot -i >/dev/null 2>&1
fi

cd "$root"
cmake --preset windows-core
cmake --build --preset windows-core -j "$(nproc)"

status=0
ctest --preset windows-core -j "$(nproc)" || status=$?

# One line for all the programs, from their own summaries.
log="$build/Testing/Temporary/LastTest.log"
if [ -f "$log" ]; then
    awk '/^\[  PASSED  \] [0-9]+ test/ { passed += $4 }
         /^\[  SKIPPED \] [0-9]+ test/ { skipped += $4 }
         /^\[  FAILED  \] / && !/listed below/ { failed += 1 }
         END { printf "Windows (Wine): %d tests passed, %d skipped, %d failed\n", passed, skipped, failed }' "$log"
fi
# The prefix's wineserver ends by itself a few seconds after its last program.
wineserver -w || true

# --- 2. the game, installed and played -------------------------------------------------------
echo "== Windows: the game, its installer, a match under Wine"
"$root/scripts/package-windows.sh"
setup=$(ls -t "$root"/dist/Velbrano-*-setup.exe | head -n 1)
"$root/tests/e2e/play_windows_installed.sh" "$setup" "$root/tests/app/program/references" \
    "$build/screens" "$build/design_places.sh" || status=$?
portable=$(ls -t "$root"/dist/Velbrano-*-portable.zip | head -n 1)
"$root/tests/e2e/play_windows_scopes.sh" "$setup" "$portable" "$build/screens" "$build/design_places.sh" || status=$?
exit "$status"
