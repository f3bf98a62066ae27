#pragma once
#include <string>
#include <string_view>

namespace velbrano {

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// A path under the base folder: the text of lblDir followed directly by a literal that begins
// with a separator, written here with '/' ("/Velbrano/Partite.txt"). Nothing is added or
// removed between the two, so a base ending in a separator gives a doubled one, which the
// file system reads as one.
std::string UnderBase(const std::string& lblDir, std::string_view literal);

// The path as a player should read it in a message: every run of separators made one, so the
// doubled separator of UnderBase does not show. On Windows the two separators that open a
// network share's path are kept.
std::string ShownPath(std::string_view path);

inline constexpr std::string_view kHistoryFile = "/Velbrano/Partite.txt";
inline constexpr std::string_view kModelFile = "/Velbrano/MemoriaVelbrano.txt";
inline constexpr std::string_view kSoundFolder = "/Velbrano/Suoni/";
inline constexpr std::string_view kPictureFolder = "/Velbrano/Immagini/";

} // namespace velbrano
