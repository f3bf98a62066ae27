#include "qt/leave.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace velbrano {

// On Windows _Exit is ExitProcess, which still runs every DLL's detach, Qt's and the sound
// driver's static teardown included, after it has stopped their threads wherever they were.
// TerminateProcess runs none of it.
void Leave(int status)
{
    std::fflush(nullptr);
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
#endif
    std::_Exit(status);
}

} // namespace velbrano
