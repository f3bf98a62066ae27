#!/usr/bin/env bash
# Builds Qt 6.4.2 for 64-bit Windows (Core, Gui, Widgets, Network, Multimedia and what they
# need) from Debian's own source packages, with mingw-w64: ./scripts/build-qt-windows.sh
# Debian's Qt 6.4.2 tools (moc, rcc, qsb...) are the host tools, so only the target libraries
# and plug-ins are built. The result goes to a cache folder outside the repository, reused
# once complete; the sources and the build trees stay beside it, named *-build.
#   VELBRANO_QT_WINDOWS  where to install (default ~/.cache/velbrano/qt-6.4.2-mingw)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
source "$root/scripts/windows-env.sh"

prefix="$VELBRANO_QT_WINDOWS"
if [ -f "$prefix/velbrano-qt.done" ]; then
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

toolchain="$root/cmake/mingw-w64.cmake"
host=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)

# qtbase with every feature the game does not use turned off. OpenGL stays on (6.4.2's Windows
# platform plug-in does not compile without it), and so does concurrent (the Windows
# multimedia plug-in includes it). Debian's tarball lacks the wintab headers: no tablets.
if [ ! -f base.done ]; then
    cmake -S "$base" -B build-base -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${host[@]}" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DFEATURE_sql=OFF -DFEATURE_tabletevent=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
        -DFEATURE_xml=OFF -DFEATURE_testlib=OFF -DINPUT_openssl=no -DFEATURE_system_zlib=OFF \
        -DFEATURE_system_jpeg=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    cmake --build build-base -j "$(nproc)"
    cmake --install build-base >/dev/null
    touch base.done
fi

# Shader Tools for the target, which Multimedia needs; Debian's qt6-shadertools-dev gives qsb.
if [ ! -f shadertools.done ]; then
    "$prefix/bin/qt-configure-module" "$shadertools" -- -B build-shadertools -G Ninja "${host[@]}"
    cmake --build build-shadertools -j "$(nproc)"
    cmake --install build-shadertools >/dev/null
    touch shadertools.done
fi

# Multimedia with Windows Media Foundation. Its find module asks for the libraries with
# capitals (Mf, Mfplat...) and its sources include headers with capitals (Mferror.h...), while
# mingw-w64 spells both in lower case: the libraries are named here, the headers come from
# cmake/mingw-case. Without the libraries WMF is reported missing and the game would be mute.
if [ ! -f multimedia.done ]; then
    lib=/usr/x86_64-w64-mingw32/lib
    wmf=()
    for name in MF:mf MFUUID:mfuuid MFPLAT:mfplat MFCORE:mfcore PROPSYS:propsys; do
        wmf+=("-DWMF_${name%%:*}_LIBRARY=$lib/lib${name#*:}.a")
    done
    "$prefix/bin/qt-configure-module" "$multimedia" -- -B build-multimedia -G Ninja "${host[@]}" \
        "${wmf[@]}" -DCMAKE_CXX_FLAGS="-isystem $root/cmake/mingw-case" \
        -DFEATURE_ffmpeg=OFF -DFEATURE_gstreamer=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    grep -q '^WMF_FOUND:.*=TRUE' build-multimedia/CMakeCache.txt 2>/dev/null \
        || grep -qi 'Windows Media Foundation.*yes' build-multimedia/config.summary \
        || { echo "Qt Multimedia: Windows Media Foundation non trovata, il gioco sarebbe muto" >&2; exit 1; }
    cmake --build build-multimedia -j "$(nproc)"
    cmake --install build-multimedia >/dev/null
    touch multimedia.done
fi

touch "$prefix/velbrano-qt.done"
echo "Qt per Windows pronto in $prefix ($(( ($(date +%s) - start) / 60 )) minuti)"
