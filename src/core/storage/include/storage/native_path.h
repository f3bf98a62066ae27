#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace velbrano {

// Paths travel through the game as UTF-8 text. On Windows a std::filesystem::path made from a
// narrow string reads it in the ANSI code page, so "C:\Users\Niccolò" would name some other
// folder; these two convert explicitly, and every file is opened through the wide path. On
// other systems the bytes pass through unchanged.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

} // namespace velbrano
