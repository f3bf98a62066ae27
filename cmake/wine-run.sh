#!/bin/sh
# Runs a Windows program under Wine without a display or a dialog, as ctest starts the tests.
: "${WINEPREFIX:?set WINEPREFIX to the build folder's Wine prefix}"
export WINEPREFIX
. "$(dirname "$0")/../scripts/windows-env.sh"
velbrano_quiet_wine
exec wine "$@"
