#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "players.h"

namespace velbrano {
struct MatchState;
struct OpponentModel;
}

namespace velbrano::arena {

// One whole match to ten points, seen from the computer's side.
struct MatchRecord {
    bool computerWon = false;
    int throws = 0;
    int computerThrows = 0; // throws the computer won
    int humanThrows = 0;    // throws the player won
    // Against a player with fixed odds: the sums over the match's throws of the chance, worked
    // out from the model's counters just before each throw, that the computer (the player)
    // wins it. Zero for other players.
    double expectedComputerThrows = 0;
    double expectedHumanThrows = 0;
};

struct SeriesPlan {
    int matches = 1000;
    bool keepLearning = false; // one model for the whole series, as the game keeps it; else a fresh one per match
    std::uint32_t seed = 1;
};

// Plays a series of matches between the game, unchanged and without a window, and a scripted
// player: every throw goes through the game's own click and timer handlers, and every match end
// saves both files into a data folder of its own under `scratch`. The player forgets what it
// saw whenever the model does.
std::vector<MatchRecord> PlaySeries(const PlayerKind& kind, const SeriesPlan& plan, const std::filesystem::path& scratch);

// The chance of each predicted human move (index 1..3) that the model's next choice gives,
// worked out from its counters and the previous throw.
std::array<double, 4> PredictionOdds(const OpponentModel& model, const MatchState& state);

} // namespace velbrano::arena
