#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "storage/save_error.h"

namespace velbrano {

// Writes a temporary file in the same folder, flushes it to disk and renames it over path,
// so the file is always either the old one whole or the new one whole. beforeRename, when
// given, runs once the temporary file is complete (tests use it to simulate a crash).
void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const std::function<void()>& beforeRename = {});

// The same without flushing anything to disk: the file still appears whole under its name,
// but a crash may leave it short until FlushFileSystem has run. For many files at once.
void WriteFileUnflushed(const std::string& path, std::string_view bytes);

// Flushes to disk everything written so far on the file system that holds folder.
void FlushFileSystem(const std::string& folder);

} // namespace velbrano
