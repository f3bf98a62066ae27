#!/usr/bin/env bash
# Builds Qt 6.4.2 for 64-bit Windows (Core, Gui, Widgets, Network, Multimedia and what they
# need) from Debian's own source packages, with mingw-w64: ./scripts/build-qt-windows.sh
# Debian's Qt 6.4.2 tools (moc, rcc, qsb...) are the host tools, so only the target libraries
# and plug-ins are built. The result goes to a cache folder outside the repository, reused
# once complete; the sources and the build trees stay beside it, named *-build.
# Our own patches to Debian's sources, packaging/windows/qt-patches/<source package>/*.patch,
# are applied before building. Each stage's marker records the patches it was built with, so
# a changed patch set takes its old patches out, puts the new ones in and rebuilds only what
# they touch.
#   VELBRANO_QT_WINDOWS  where to install (its default is set in scripts/windows-env.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
source "$root/scripts/windows-env.sh"

patches="$root/packaging/windows/qt-patches"
# The fingerprint of one source package's patches (empty when it has none), or of them all. A
# package without a folder has none: find's failure there must not end the script under pipefail.
patch_set() {
    (cd "$patches" && { find "$@" -name '*.patch' 2>/dev/null || true; } | sort | xargs -r sha256sum) | sed 's/ .*//' | paste -sd, -
}

prefix="$VELBRANO_QT_WINDOWS"
if [ -f "$prefix/velbrano-qt.done" ] && [ "$(cat "$prefix/velbrano-qt.done")" = "$(patch_set .)" ]; then
    echo "Qt per Windows: $prefix (già pronto)"
    exit 0
fi
velbrano_install_missing g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
    qt6-base-dev-tools qt6-shadertools-dev dpkg-dev

work="$prefix-build"
mkdir -p "$work"
cd "$work"
start=$(date +%s)

# The sources of the very Qt the Linux build uses. apt needs a deb-src entry for that: one is
# made from the machine's own deb entries, so it names the same archive and suites.
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
if ! ls -d qt6-base-*/ >/dev/null 2>&1; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    if ! apt-get source --print-uris "qt6-base=$version" >/dev/null 2>&1; then
        src=/etc/apt/sources.list.d/velbrano-deb-src.sources
        echo "Aggiungo le sorgenti di Debian ($src)"
        for f in /etc/apt/sources.list.d/*.sources; do
            [ "$f" = "$src" ] || sed 's/^Types: deb$/Types: deb-src/' "$f"
            echo
        done | "${sudo[@]}" tee "$src" >/dev/null
        if [ -f /etc/apt/sources.list ]; then
            sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | "${sudo[@]}" tee /etc/apt/sources.list.d/velbrano-deb-src.list >/dev/null
        fi
        "${sudo[@]}" apt-get update >/dev/null
    fi
    apt-get source "qt6-base=$version" qt6-shadertools qt6-multimedia >/dev/null
fi
base=$(ls -d qt6-base-*/ | head -n1)
shadertools=$(ls -d qt6-shadertools-*/ | head -n1)
multimedia=$(ls -d qt6-multimedia-*/ | head -n1)

# Brings the sources of package $1 (folder $2) to the patches in the repository: the patches
# applied earlier are taken out in reverse order, then today's are applied in order, and a copy
# of them is kept as <package>.applied. Removes the stage marker $3 when anything changed.
sync_patches() {
    local package=$1 src=$2 marker=$3 applied="$1.applied" p
    [ "$(patch_set "$package")" = "$( (cd "$applied" 2>/dev/null && find . -name '*.patch' | sort | xargs -r sha256sum) | sed 's/ .*//' | paste -sd, -)" ] && return 0
    if [ -d "$applied" ]; then
        for p in $(find "$applied" -name '*.patch' | sort -r); do
            echo "Qt per Windows: tolgo $(basename "$p") da $package"
            patch -R -p1 -s -d "$src" --no-backup-if-mismatch <"$p"
        done
        rm -rf "$applied"
    fi
    mkdir -p "$applied"
    for p in $(find "$patches/$package" -name '*.patch' 2>/dev/null | sort); do
        echo "Qt per Windows: applico $(basename "$p") a $package"
        patch -p1 -s -d "$src" --no-backup-if-mismatch <"$p"
        cp "$p" "$applied/"
    done
    rm -f "$marker"
}
# A stage is done when its marker names the patches of its package as they are now.
stage_done() { [ -f "$1.done" ] && [ "$(cat "$1.done")" = "$(patch_set "$2")" ]; }
mark_done() { patch_set "$2" >"$1.done"; }

toolchain="$root/cmake/mingw-w64.cmake"
host=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)

# qtbase with every feature the game does not use turned off. OpenGL stays on (6.4.2's Windows
# platform plug-in does not compile without it), and so does concurrent (the Windows
# multimedia plug-in includes it). Debian's tarball lacks the wintab headers: no tablets.
sync_patches qt6-base "$base" base.done
if ! stage_done base qt6-base; then
    [ -f build-base/build.ninja ] || cmake -S "$base" -B build-base -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${host[@]}" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DFEATURE_sql=OFF -DFEATURE_tabletevent=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
        -DFEATURE_xml=OFF -DFEATURE_testlib=OFF -DINPUT_openssl=no -DFEATURE_system_zlib=OFF \
        -DFEATURE_system_jpeg=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    cmake --build build-base -j "$(nproc)"
    cmake --install build-base >/dev/null
    mark_done base qt6-base
fi

# Shader Tools for the target, which Multimedia needs; Debian's qt6-shadertools-dev gives qsb.
sync_patches qt6-shadertools "$shadertools" shadertools.done
if ! stage_done shadertools qt6-shadertools; then
    [ -f build-shadertools/build.ninja ] || "$prefix/bin/qt-configure-module" "$shadertools" -- -B build-shadertools -G Ninja "${host[@]}"
    cmake --build build-shadertools -j "$(nproc)"
    cmake --install build-shadertools >/dev/null
    mark_done shadertools qt6-shadertools
fi

# Multimedia with Windows Media Foundation. Its find module asks for the libraries with
# capitals (Mf, Mfplat...) and its sources include headers with capitals (Mferror.h...), while
# mingw-w64 spells both in lower case: the libraries are named here, the headers come from
# cmake/mingw-case, copied beside the build so that the cached build never points into the
# checkout that first made it. Without the libraries WMF is reported missing and the game would
# be mute.
sync_patches qt6-multimedia "$multimedia" multimedia.done
if ! stage_done multimedia qt6-multimedia; then
    lib=/usr/x86_64-w64-mingw32/lib
    rm -rf mingw-case && cp -r "$root/cmake/mingw-case" mingw-case
    wmf=()
    for name in MF:mf MFUUID:mfuuid MFPLAT:mfplat MFCORE:mfcore PROPSYS:propsys; do
        wmf+=("-DWMF_${name%%:*}_LIBRARY=$lib/lib${name#*:}.a")
    done
    "$prefix/bin/qt-configure-module" "$multimedia" -- -B build-multimedia -G Ninja "${host[@]}" \
        "${wmf[@]}" -DCMAKE_CXX_FLAGS="-isystem $work/mingw-case" \
        -DFEATURE_ffmpeg=OFF -DFEATURE_gstreamer=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    grep -q '^WMF_FOUND:.*=TRUE' build-multimedia/CMakeCache.txt 2>/dev/null \
        || grep -qi 'Windows Media Foundation.*yes' build-multimedia/config.summary \
        || { echo "Qt Multimedia: Windows Media Foundation non trovata, il gioco sarebbe muto" >&2; exit 1; }
    cmake --build build-multimedia -j "$(nproc)"
    cmake --install build-multimedia >/dev/null
    mark_done multimedia qt6-multimedia
fi

patch_set . >"$prefix/velbrano-qt.done"
echo "Qt per Windows pronto in $prefix ($(( ($(date +%s) - start) / 60 )) minuti)"
