#pragma once
#include <string>

namespace velbrano {

// Finds this system's data folder, beside the running program and in the player's own, and
// prepares it: the base to use as lblDir. Needs the application object, for the program's
// folder. Throws as PrepareDataFolder and PrepareWindowsDataFolder do.
std::string FindDataFolder();

} // namespace velbrano
