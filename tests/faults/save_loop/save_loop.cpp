// Saves the two files over and over, as the end of a match does, alternating two states and
// logging each phase in the test's shared log, until it is killed: the Windows half of the kill
// tests, which cannot fork.
//   save_loop <base folder> <name of the shared log> <A or B: the state saved first> <seed> <longest pause, µs>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "save_phases.h"

int main(int argc, char** argv)
{
    using namespace velbrano::fixture;
    if (argc != 6 || (argv[3][0] != 'A' && argv[3][0] != 'B')) {
        std::fprintf(stderr, "save_loop <base folder> <shared log> <A|B> <seed> <pause>\n");
        return 2;
    }
    const HANDLE mapping = ::OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, argv[2]);
    void* view = mapping ? ::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(PhaseLog)) : nullptr;
    if (!view) {
        std::fprintf(stderr, "save_loop: no shared log %s\n", argv[2]);
        return 2;
    }
    const bool aFirst = argv[3][0] == 'A';
    const SavedState states[2] = {aFirst ? StateA() : StateB(), aFirst ? StateB() : StateA()};
    try {
        SavePairsLogged(argv[1], states, *static_cast<PhaseLog*>(view),
                        std::chrono::microseconds(std::strtol(argv[5], nullptr, 10)),
                        static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "save_loop: %s\n", e.what());
    }
    return 1;
}
