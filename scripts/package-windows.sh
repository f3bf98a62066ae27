#!/usr/bin/env bash
# Builds the Windows installer and the portable zip in one command: ./scripts/package-windows.sh
# writes dist/Velbrano-<version>-setup.exe and dist/Velbrano-<version>-portable.zip. Builds Qt
# for Windows first when its cache folder lacks it (scripts/build-qt-windows.sh), then the game
# with mingw-w64 in build-windows-game/ (the CMake preset "windows"), stages its installation
# there, hands it to NSIS and zips it as a folder Velbrano that runs wherever it is unpacked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
source "$root/scripts/windows-env.sh"
velbrano_install_missing g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nsis fonts-liberation2 \
    qt6-base-dev-tools

"$root/scripts/build-qt-windows.sh"

build="$root/build-windows-game"
(cd "$root" && cmake --preset windows >/dev/null)
(cd "$root" && cmake --build --preset windows -j "$(nproc)")
rm -rf "$build/stage"
stage="$build/stage/Velbrano"
cmake --install "$build" --prefix "$stage" >/dev/null
# Debian's mingw-w64 runtime and Qt's DLLs keep their symbols, half of their size.
find "$stage" \( -name '*.dll' -o -name '*.exe' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

# The uninstaller removes exactly what was staged: the files, then the folders deepest first.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
files="$build/uninstall-files.nsh"
{
    echo '!macro VELBRANO_UNINSTALL_FILES'
    (cd "$stage" && find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|    Delete "$INSTDIR\\&"|')
    (cd "$stage" && find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|    RMDir "$INSTDIR\\&"|')
    echo '!macroend'
} >"$files"

mkdir -p "$root/dist"
setup="$root/dist/Velbrano-$version-setup.exe"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DFILES="$files" -DOUTFILE="$setup" \
    "$root/packaging/windows/velbrano.nsi"
portable="$root/dist/Velbrano-$version-portable.zip"
rm -f "$portable"
(cd "$build/stage" && cmake -E tar cf "$portable" --format=zip Velbrano)
echo "$setup"
echo "$portable"
