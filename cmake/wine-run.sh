#!/bin/sh
# Runs a Windows program under Wine without a display or a dialog: no debug chatter, and no
# offer to install Mono or Gecko, which nothing here needs. Wine stores a Windows file name in
# the Unix locale's character set, which must be UTF-8 for a folder such as "Niccolò".
: "${WINEPREFIX:?set WINEPREFIX to the build folder's Wine prefix}"
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
export LC_ALL=C.UTF-8
exec wine "$@"
