#!/usr/bin/env bash
# Builds the Debian package of the game: ./scripts/package.sh [OUTPUT FOLDER]
# writes dist/velbrano_<version>_<arch>.deb, or into OUTPUT FOLDER, and checks it with lintian,
# appstreamcli and desktop-file-validate. The version is the CMake project's. Runs as root or
# through sudo only to install the packaging tools the first time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
# dpkg-buildpackage checks build-essential too, which a minimal Debian does not have.
velbrano_install_missing build-essential debhelper dpkg-dev lintian appstream desktop-file-utils

version=$(sed -n 's/^project(Velbrano VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
released=$(sed -n 's/^set(VELBRANO_RELEASE_DATE \([0-9-]*\))$/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] && [ -n "$released" ] || { echo "no version or release date in CMakeLists.txt" >&2; exit 1; }
arch=$(dpkg --print-architecture)
dist=$(mkdir -p "${1:-$root/dist}" && cd "${1:-$root/dist}" && pwd)
deb="velbrano_${version}_${arch}.deb"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src="$work/velbrano-$version"
mkdir "$src"
# The source tree as a clean clone would hold it, with any work not yet committed, and
# without build folders.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$root" && git ls-files -z --cached --others --exclude-standard) \
        | (cd "$root" && xargs -0 cp --parents -t "$src" 2>/dev/null || true)
else
    tar -C "$root" --exclude='./build*' --exclude=./dist -cf - . | tar -C "$src" -xf -
fi
cp -r "$root/packaging/debian" "$src/debian"
maintainer=$(sed -n 's/^Maintainer: //p' "$src/debian/control")
cat >"$src/debian/changelog" <<CHANGELOG
velbrano ($version) unstable; urgency=medium

  * Release $version of Velbrano.

 -- $maintainer  $(LC_ALL=C date -R -u -d "$released 12:00")
CHANGELOG

echo "Costruisco $deb..."
log="$work/build.log"
if ! (cd "$src" && dpkg-buildpackage -b -us -uc) >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "dpkg-buildpackage non è riuscito" >&2
    exit 1
fi
cp "$work/$deb" "$dist/$deb"

# The checks a distribution runs: no lintian error or warning, valid store and menu entries.
lintian --fail-on error,warning --display-info "$dist/$deb"
unpacked="$work/unpacked"
dpkg-deb -x "$dist/$deb" "$unpacked"
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$unpacked/usr/share/applications/velbrano.desktop"
echo "$dist/$deb"
