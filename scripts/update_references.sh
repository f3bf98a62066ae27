#!/usr/bin/env bash
# Draws the reference screens again after an intended change of the window, and copies the
# README's pictures from them: ./scripts/update_references.sh
# Look at the pictures it rewrites (git diff --stat, then the PNGs) before committing them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
velbrano_install_missing

build="$root/build-tests"
(cd "$root" && cmake --preset tests >/dev/null && cmake --build --preset tests -j "$(nproc)" --target program_tests)

filter='States/ReferenceScreens.*'
QT_QPA_PLATFORM=offscreen VELBRANO_UPDATE_REFERENCES=1 "$build/tests/program_tests" --gtest_filter="$filter" --gtest_brief=1
# The README shows the game as the references draw it.
references="$root/tests/app/program/references"
cp "$references/startup.png" "$root/docs/screenshot.png"
cp "$references/match-lost.png" "$root/docs/match-end.png"
cp "$references/timeout.png" "$root/docs/timeout.png"
cp "$references/test-panel.png" "$root/docs/test-panel.png"
# The fresh references must pass their own comparison.
QT_QPA_PLATFORM=offscreen "$build/tests/program_tests" --gtest_filter="$filter" --gtest_brief=1
echo "References in $references, README pictures in $root/docs"
