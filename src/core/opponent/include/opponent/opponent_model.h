#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/indexed.h"
#include "engine/match_state.h"

namespace velbrano {

// A counter or marker of the model as the test panel shows it: its text and its background.
struct ModelCell {
    std::string text;
    Color back = colors::White;
    bool operator==(const ModelCell&) const = default;
};

// What the opponent has learned of the human, and the working of its latest choice. The names
// are the design's (docs/glossary.md).
struct OpponentModel {
    OpponentModel(); // the design values
    Indexed<ModelCell, 3> lblIniziali;   // how often the human played move k ("initial" counts)
    Indexed<ModelCell, 27> lblStato;     // transition counters, nine groups of ">", "=", "<"
    Indexed<ModelCell, 9> lblGruppo;     // group markers "V","2","3","P","5","6","S","8","9"
    Indexed<std::string, 3> lblProvv;    // working ("provisional") copy of the counters drawn from
    std::string lblTotaleStato = "6";    // the sum of the working counters: the draw's range
    std::string lblNCas;                 // the draw, 1..lblTotaleStato ("random number")
    std::string lblSceltaFinale;         // the relation drawn, ">", "=" or "<" ("final choice")
    std::string lblPrevista;             // the human's move the model predicts ("foreseen")
    std::string lblGiocaPC;              // the computer's move: the one beating the prediction
    bool operator==(const OpponentModel&) const = default;
};

// The draw the model uses: a whole number from 1 to n (ClockPick in play, fixed in tests).
using Picker = std::function<int(int n)>;

// ">" h beats c, "=" h equals c, "<" c beats h.
std::string MoveRelation(const std::string& h, const std::string& c);

// Counter index 1..27 for outcome o (0 "V", 1 "P", 2 "S"), sub-state v 1..3, relation r 1..3.
constexpr int StatoIndex(int o, int v, int r) { return 9 * o + 3 * (v - 1) + r; }

void ClearModelHighlights(OpponentModel& model);

// Chooses the computer's move from the history before the click; never looks at the click.
void ChooseComputerMove(OpponentModel& model, MatchState& state, const Picker& pick);

// Counts the human's move h (1..3) into the model.
void LearnFromClick(OpponentModel& model, MatchState& state, int h);

// The model's part of an accepted click of move h (1..3): its highlights cleared, it chooses the
// computer's move, then learns the click. RecordThrow writes the throw down after it.
void PlayModel(OpponentModel& model, MatchState& state, int h, const Picker& pick);

// The opponent at work without a window: plays each human move (1..3) as an accepted click,
// throw recorded, and returns the computer's answers, in order.
std::vector<std::string> PlayMoves(OpponentModel& model, MatchState& state, const std::vector<int>& moves,
                                   const Picker& pick);

} // namespace velbrano
