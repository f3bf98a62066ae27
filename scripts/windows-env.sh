# The Windows build's shared settings, sourced by the scripts that build or run it, and by
# cmake/wine-run.sh, which is a POSIX shell script: no bash here.
# Qt for Windows, built by scripts/build-qt-windows.sh; the preset "windows" builds against it.
: "${VELBRANO_QT_WINDOWS:=${XDG_CACHE_HOME:-$HOME/.cache}/velbrano/qt-6.4.2-mingw}"
export VELBRANO_QT_WINDOWS

# Wine as the tests and the benchmarks run it: no debug chatter, no offer to install Mono or
# Gecko, which nothing here needs, and Windows file names stored in the Unix locale's character
# set, which must be UTF-8 for a folder such as "Niccolò". For `env` or `export`, unquoted: the
# words hold no space and no pattern.
velbrano_wine_settings="WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= LC_ALL=C.UTF-8"

# The same, exported, and no window even where a display exists. WINEPREFIX is the caller's:
# each build folder has its own.
velbrano_quiet_wine() {
    # shellcheck disable=SC2086
    export $velbrano_wine_settings
    unset DISPLAY WAYLAND_DISPLAY
}
