# Cross build for 64-bit Windows with Debian's mingw-w64: the compilers, the resource compiler
# and where the target's libraries live. Used as it is for Qt for Windows
# (scripts/build-qt-windows.sh) and for the game (the windows preset); mingw-w64-wine.cmake
# adds to it for the core's tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELBRANO_MINGW x86_64-w64-mingw32)
# The posix flavour has std::thread and std::mutex on top of winpthreads, which Qt needs.
set(CMAKE_C_COMPILER ${VELBRANO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELBRANO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VELBRANO_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VELBRANO_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages built for this toolchain (GoogleTest, Qt) live in prefixes outside the root.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
