// Saves the two files over and over, as the end of a match does, alternating two states,
// until it is killed: the Windows half of the kill tests, which cannot fork.
//   save_loop <base folder> <name of the event to set once saving starts>
#include <cstdio>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "saves_fixture.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "save_loop <base folder> <event>\n");
        return 2;
    }
    const HANDLE ready = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
    if (!ready || !::SetEvent(ready)) {
        std::fprintf(stderr, "save_loop: no event %s\n", argv[2]);
        return 2;
    }
    const velbrano::fixture::SavedState states[2] = {velbrano::fixture::StateB(), velbrano::fixture::StateA()};
    try {
        for (unsigned i = 0;; ++i)
            velbrano::fixture::SavePair(argv[1], states[i % 2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "save_loop: %s\n", e.what());
    }
    return 1;
}
