# Cross build of the Qt-free core and its tests for 64-bit Windows, run under Wine. Used by
# scripts/test-windows.sh:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-wine.cmake ...
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Static runtime: each test program is one .exe that needs no mingw DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest and gtest start every Windows program through Wine; the prefix comes from the test's
# environment (WINEPREFIX), so each build folder has its own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
