// The program these tests start, as the build made it.
#pragma once

#include <filesystem>

namespace velbrano {

inline const std::filesystem::path kProgram = VELBRANO_BINARY_DIR "/bin/velbrano";

} // namespace velbrano
