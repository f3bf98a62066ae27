#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/match_history.h"
#include "opponent/opponent_model.h"
#include "storage/atomic_write.h"

namespace velbrano {

// A saved file that cannot be read: names the file, the line (0 when the whole file is
// concerned, e.g. it does not exist) and what was expected there.
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, int line, const std::string& problem);
    std::string file;
    int line;
    std::string problem; // the message without the file and the line
};

// The bytes of a whole file. When it cannot be opened or read, throws LoadError with no line:
// "non si può aprire" or "non si può leggere", then purpose (" per copiarlo"), then the reason.
std::string ReadWholeFile(const std::string& path, std::string_view purpose = {});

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

} // namespace velbrano
