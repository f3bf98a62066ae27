#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/match_history.h"
#include "opponent/opponent_model.h"
#include "storage/saved_files.h"
#include "support/temp_folder.h"

namespace velbrano::fixture {

// Two whole states of the saved pair, as the end of two matches leaves them.
struct SavedState {
    MatchHistory history;
    OpponentModel model;
    std::string historyBytes() const { return FormatMatchHistory(history); }
    std::string modelBytes() const { return FormatOpponentModel(model); }
};

inline SavedState StateA() { return {}; }

inline SavedState StateB()
{
    SavedState s;
    s.history.lblPartita = "1";
    s.history.entries(1) = {true, "4", 49152, "1", s.history.entries(1).top};
    s.history.lblPartiteVinteH = "1";
    s.model.lblStato(4).text = "3";
    s.model.lblIniziali(2).text = "3";
    return s;
}

// The end of a match: the history, then the model.
inline void SavePair(const std::string& base, const SavedState& s)
{
    SaveMatchHistory(base, s.history);
    SaveOpponentModel(base, s.model);
}

// Which of the two states some bytes are: 'A', 'B', or '?' for neither.
inline char WhichState(const std::string& bytes, const std::string& a, const std::string& b)
{
    return bytes == a ? 'A' : bytes == b ? 'B' : '?';
}

// Every file and folder under folder, hidden ones included, each file as its size and a hash
// of its bytes: equal trees hold the same bytes, and a difference prints in a line or two.
inline std::map<std::string, std::string> Tree(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec))
        return files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        std::string shown = "<dir>";
        if (e.is_regular_file()) {
            const std::string bytes = ReadBytes(e.path());
            shown = std::to_string(bytes.size()) + " bytes #" + std::to_string(std::hash<std::string>{}(bytes));
        }
        files[std::filesystem::relative(e.path(), folder).generic_string()] = shown;
    }
    return files;
}

} // namespace velbrano::fixture
