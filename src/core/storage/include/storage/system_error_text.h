#pragma once
#include <string>
#include <system_error>

namespace velbrano {

// What a failed system call means, in the game's language, whatever the system's locale.
// The usual causes of a failed load or save are named; any other keeps the system's own text.
std::string SystemErrorText(int err);
std::string SystemErrorText(const std::error_code& ec);
#ifdef _WIN32
// The same for a Windows error code (GetLastError); any other keeps the system's own text, in
// the system's language.
std::string WindowsErrorText(unsigned long code);
#endif

} // namespace velbrano
