#pragma once
#include <filesystem>
#include <string>

#include "engine/match_history.h"
#include "opponent/opponent_model.h"
#include "storage/saved_files.h"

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

} // namespace velbrano::fixture
