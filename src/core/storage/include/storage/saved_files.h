#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/match_history.h"
#include "opponent/opponent_model.h"

namespace velbrano {

// A saved file that cannot be read: names the file, the line (0 when the whole file is
// concerned, e.g. it does not exist) and what was expected there.
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, int line, const std::string& problem);
    std::string file;
    int line;
};

// A save that failed; the old file is left as it was.
class SaveError : public std::runtime_error {
public:
    SaveError(std::string file, const std::string& reason);
    std::string file;
};

// The exact bytes of the two files: one value a line, CR LF after each.
std::string FormatMatchHistory(const MatchHistory& history);
std::string FormatOpponentModel(const OpponentModel& model);

// Parse the bytes of a file; on success the values are assigned into the record (marker tops
// untouched), on failure LoadError is thrown and the record is left as it was.
void ParseMatchHistory(std::string_view content, const std::string& file, MatchHistory& into);
void ParseOpponentModel(std::string_view content, const std::string& file, OpponentModel& into);

// Read and write the files under the base folder lblDir.
void LoadMatchHistory(const std::string& lblDir, MatchHistory& into);
void LoadOpponentModel(const std::string& lblDir, OpponentModel& into);
void SaveMatchHistory(const std::string& lblDir, const MatchHistory& history);
void SaveOpponentModel(const std::string& lblDir, const OpponentModel& model);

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
