#!/usr/bin/env bash
# The reference screens and the fonts' test with Debian's older fonts-liberation (the 1.x
# files, whose bold serif face differs) beside fonts-liberation2, as on a desktop where wine,
# LibreOffice or a browser brought them in: the window must still draw with the Liberation 2
# files. The 1.x package is downloaded and unpacked into the build folder, not installed, and
# reaches fontconfig through a private configuration that adds its folder to the system's.
#
#   beside_old_liberation.sh <build dir>
set -euo pipefail
build=$(realpath "$1")
work="$build/old-liberation"
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ ! -f "$work/unpacked.done" ]; then
    rm -rf "$work"
    mkdir -p "$work/deb"
    (cd "$work/deb" && apt-get download fonts-liberation) >"$work/download.log" 2>&1 ||
        { cat "$work/download.log" >&2; fail "Debian's fonts-liberation could not be downloaded"; }
    dpkg-deb -x "$work"/deb/fonts-liberation_*.deb "$work/unpacked"
    touch "$work/unpacked.done"
fi
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  <dir>$work/unpacked/usr/share/fonts/truetype/liberation</dir>
  <cachedir>$work/cache</cachedir>
</fontconfig>
CONF
export FONTCONFIG_FILE="$work/fonts.conf"

# Both versions of the bold serif face must be offered, or this proves nothing.
files=$(fc-list 'Liberation Serif:style=Bold' file)
echo "$files"
[ "$(grep -c /liberation/ <<<"$files")" -ge 1 ] && [ "$(grep -c /liberation2/ <<<"$files")" -ge 1 ] ||
    fail "fontconfig does not offer both versions of Liberation Serif Bold"

export QT_QPA_PLATFORM=offscreen
"$build/tests/qt_tests" --gtest_filter='QtFontOf.*' --gtest_brief=1
"$build/tests/program_tests" --gtest_filter='States/ReferenceScreens.*' --gtest_brief=1
