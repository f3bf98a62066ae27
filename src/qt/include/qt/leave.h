#pragma once

namespace velbrano {

// Ends the program without tearing Qt down: Qt 6.4's PulseAudio backend can abort while it is
// destroyed at exit (it disconnects without holding its lock). Nothing is saved on closing, so
// there is nothing left to do but flush what was printed.
[[noreturn]] void Leave(int status);

} // namespace velbrano
