#pragma once
#include <string>
#include <string_view>

#include "engine/match_history.h"
#include "opponent/opponent_model.h"
#include "storage/load_error.h"
#include "storage/save_error.h"

namespace velbrano {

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
