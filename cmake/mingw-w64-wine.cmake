# Cross build of the Qt-free core and its tests for 64-bit Windows, run under Wine. Used by the
# windows-core preset, which scripts/test-windows.sh configures:
#   cmake -S . --preset windows-core
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Static runtime: each test program is one .exe that needs no mingw DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest and gtest start every Windows program through Wine; the prefix comes from the test's
# environment (WINEPREFIX), so each build folder has its own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
