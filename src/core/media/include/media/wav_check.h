#pragma once
#include <optional>
#include <string>

namespace velbrano {

// What is wrong with a sound file, or nothing when it is a PCM WAV the players can play: the
// players never leave their loading state on anything else, and never say which file it was.
std::optional<std::string> WavProblem(const std::string& path);

} // namespace velbrano
