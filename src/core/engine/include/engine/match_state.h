#pragma once
#include <string>

#include "engine/ports.h"

namespace velbrano {

// The countdown of a throw that has not ticked yet: each tick takes one, and at "0" it ran out.
inline const std::string kCountdownStart = "4";

// One of the three cycle timers: its interval and whether it runs.
struct CycleTimer {
    int intervalMs = 0;
    bool enabled = false;
    bool operator==(const CycleTimer&) const = default;
};

// The running match and its latest and previous throw. Every field holds the text the game
// shows, compares and counts with: numbers as decimal text, moves "1".."3", outcomes "V"/"P"/"S".
// The names are the design's (docs/glossary.md): H the human, PC/Pc the computer, Vecchio previous.
struct MatchState {
    std::string GiocaH = "No";          // "Sì" while a throw is open ("the human plays")
    std::string lblGiocoH;              // human's move of the latest resolved throw
    std::string lblGiocoPC;             // computer's move of the latest resolved throw
    std::string lblEsito;               // outcome letter of the latest throw
    std::string lblGiocoHVecchio;       // the previous throw's human move, read by the model
    std::string lblGiocoPCVecchio;      // the previous throw's computer move, read by the model
    std::string lblEsitoVecchio;        // the previous outcome; empty: none in this match yet
    std::string lblVolte = "1";         // the model's sub-state ("times"); "1" after every throw
    std::string lblPuntiH = "9";        // the human's points; never used as is: a match starts at "0"
    std::string lblPuntiPc = "0";       // the computer's points
    std::string lblVittoria = "H";      // "H" or "Pc", winner of the match just ended
    std::string lblTempo = kCountdownStart; // countdown of the open throw
    CycleTimer TmrGioca{1500, false};   // the pause after a resolved throw, then the next opens
    CycleTimer TmrTempo{1000, false};   // the countdown's tick while a throw is open
    CycleTimer TmrRiprendi{1200, false}; // the pause after a throw ran out ("resume")

    CycleTimer& timer(TimerId id);
    bool operator==(const MatchState&) const = default;
};

inline const std::string kOpen = "Sì"; // UTF-8, compared byte for byte
inline const std::string kClosed = "No";

// Moves as numbers 1 scissors, 2 rock, 3 paper: each beats the one before it in the cycle
// 1 -> 2 -> 3 -> 1. The move that beats c, and the move that c beats.
constexpr int Beating(int c) { return c % 3 + 1; }
constexpr int BeatenBy(int c) { return (c + 1) % 3 + 1; }

// The outcome letter of a throw from the human's side: "V" won, "P" draw, "S" lost.
std::string Outcome(const std::string& human, const std::string& computer);

// Writes down an accepted click's throw once the computer has chosen its move: the human's
// move h (1..3), the outcome, lblVolte "1", and the whole throw copied into the previous-throw
// fields that the next choice reads.
void RecordThrow(MatchState& state, int h);

// Adds one to a counter held as whole-number text: "9" becomes "10".
void AddPoint(std::string& counter);

// The end-of-match test: a point counter ends the match when it reads exactly "10".
inline bool IsTen(const std::string& counter) { return counter == "10"; }

// Reads a whole-number text the game wrote itself; anything else is a programming error.
long long WholeNumber(const std::string& text);

// Writes the decimal text of a whole number into text, reusing its storage.
void WriteWholeNumber(std::string& text, long long value);

} // namespace velbrano
