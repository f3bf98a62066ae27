# Cross build of the Qt-free core and its tests for 64-bit Windows with Debian's mingw-w64,
# run under Wine. Used by scripts/test-windows.sh:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-wine.cmake ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELBRANO_MINGW x86_64-w64-mingw32)
# The posix flavour has std::thread and std::mutex on top of winpthreads.
set(CMAKE_C_COMPILER ${VELBRANO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELBRANO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VELBRANO_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VELBRANO_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# GoogleTest is built for this toolchain into a prefix of the build folder, outside the root.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Static runtime: each test program is one .exe that needs no mingw DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest and gtest start every Windows program through Wine; the prefix comes from the test's
# environment (WINEPREFIX), so each build folder has its own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
