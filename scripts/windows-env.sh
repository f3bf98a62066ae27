# The Windows build's shared settings, sourced by the scripts that build or run it.
# Qt for Windows, built by scripts/build-qt-windows.sh.
: "${VELBRANO_QT_WINDOWS:=${XDG_CACHE_HOME:-$HOME/.cache}/velbrano/qt-6.4.2-mingw}"
export VELBRANO_QT_WINDOWS
