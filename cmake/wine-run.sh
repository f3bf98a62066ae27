#!/bin/sh
# Runs a Windows program under Wine without a display or a dialog: no debug chatter, and no
# offer to install Mono or Gecko, which nothing here needs.
: "${WINEPREFIX:?set WINEPREFIX to the build folder's Wine prefix}"
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
exec wine "$@"
