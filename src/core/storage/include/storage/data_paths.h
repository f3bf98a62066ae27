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

// The names of the data folder and of what it holds: the match history ("matches"), the
// opponent model ("Velbrano's memory"), the sounds and the pictures.
inline constexpr const char* kDataFolderName = "Velbrano";
inline constexpr const char* kHistoryName = "Partite.txt";
inline constexpr const char* kModelName = "MemoriaVelbrano.txt";
inline constexpr const char* kSoundFolderName = "Suoni";
inline constexpr const char* kPictureFolderName = "Immagini";

// The same, as literals for UnderBase.
inline constexpr std::string_view kHistoryFile = "/Velbrano/Partite.txt";
inline constexpr std::string_view kModelFile = "/Velbrano/MemoriaVelbrano.txt";
inline constexpr std::string_view kSoundFolder = "/Velbrano/Suoni/";
inline constexpr std::string_view kPictureFolder = "/Velbrano/Immagini/";
static_assert(kHistoryFile.substr(1, 8) == kDataFolderName && kHistoryFile.substr(10) == kHistoryName);
static_assert(kModelFile.substr(1, 8) == kDataFolderName && kModelFile.substr(10) == kModelName);
static_assert(kSoundFolder.substr(1, 8) == kDataFolderName && kSoundFolder.substr(10, 5) == kSoundFolderName);
static_assert(kPictureFolder.substr(1, 8) == kDataFolderName && kPictureFolder.substr(10, 8) == kPictureFolderName);

} // namespace velbrano
