#!/usr/bin/env bash
# Cross-builds the Qt-free core and its tests for Windows with mingw-w64 and runs them under
# Wine: ./scripts/test-windows.sh
# Installs what is missing, builds GoogleTest for the toolchain from Debian's sources, and keeps
# everything (build, GoogleTest, Wine prefix) in build-windows/. Needs no display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
velbrano_install_missing g++-mingw-w64-x86-64-posix wine wine64 googletest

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

cmake -S "$root" --preset windows-core
cmake --build "$build" -j "$(nproc)"

# A prefix made before the tests start, so that parallel tests do not race to make it.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Making the Wine prefix $WINEPREFIX"
    wineboot -i >/dev/null 2>&1
fi

cd "$build"
status=0
ctest --output-on-failure --timeout 600 -j "$(nproc)" || status=$?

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
exit "$status"
