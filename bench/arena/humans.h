#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "opponent/opponent_model.h"

// Real people's recorded rock-paper-scissors streams, replayed through the game's own model.
// Moves use the game's codes: 1 scissors, 2 rock, 3 paper.
namespace velbrano::arena {

constexpr int kStreamRounds = 300;

struct RecordedRound {
    int round = 0;            // 1..300 as recorded; a stream may skip some
    int human = 0;            // the person's move; 0 when the round had none (it timed out)
    int bot = 0;              // the move of the research bot the person was playing
    std::int64_t clickMs = 0; // the person's click, Unix time in milliseconds
};

struct Person {
    int experiment = 0;
    std::string id;
    std::string bot; // the research bot's strategy
    std::vector<RecordedRound> rounds;
};

// Reads the people of one CSV file, each with its rounds in order. Throws std::runtime_error
// naming the file, the line and what is wrong with it.
std::vector<Person> ReadPeople(std::istream& in, const std::string& fileName);

// One random draw, 1..n, for a round: the game's ClockPick with the clock at the person's click.
using RoundDraw = std::function<int(int n, const RecordedRound& round)>;

// Replays one stream through the model from a match start. Each round with a move is a click of
// the game's: the model chooses with `draw`, then learns the person's move. The previous throw
// it remembers is the one the person really faced: the person's move against the bot's. A round
// without a move is a timeout and feeds nothing. Returns the model's move for every round, 0 for
// those without a move.
std::vector<int> ReplayStream(const std::vector<RecordedRound>& rounds, const RoundDraw& draw, OpponentModel& model);

// Baselines on the same stream. A uniform random player: each move a third of the time.
std::vector<int> UniformChoices(const std::vector<RecordedRound>& rounds, const RoundDraw& draw);
// A plain frequency bot: plays what beats the person's most frequent move so far; a tie between
// favourites (the first round included) is drawn at random.
std::vector<int> FrequencyChoices(const std::vector<RecordedRound>& rounds, const RoundDraw& draw);

// Rounds the computer won, drew and lost.
struct Score {
    int won = 0;
    int drawn = 0;
    int lost = 0;
    int played() const { return won + drawn + lost; }
    Score& operator+=(const Score& other);
};

// A stream's score by third: rounds 1-100, 101-200 and 201-300.
struct Tally {
    std::array<Score, 3> thirds;
    Score total() const;
};

// Scores the computer's moves against the person's real moves; rounds without a move count for
// nothing.
Tally ScoreChoices(const std::vector<RecordedRound>& rounds, const std::vector<int>& choices);

struct PersonResult {
    Tally velbrano;
    Tally uniform;
    Tally frequency;
};

// The model from its design values, the uniform player and the frequency bot on one person's
// stream, each drawing from the game's own generator seeded from `seed`.
PersonResult ReplayPerson(const Person& person, std::uint32_t seed);

} // namespace velbrano::arena
