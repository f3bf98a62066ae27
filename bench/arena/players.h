#pragma once
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/match_state.h"

// Scripted human players for the arena. Moves use the game's codes: 1 scissors, 2 rock,
// 3 paper; each beats the one before it in the cycle 1 -> 2 -> 3 -> 1.
namespace velbrano::arena {

constexpr int kScissors = 1;
constexpr int kRock = 2;
constexpr int kPaper = 3;

// Beating(move), up by one (rock -> paper), and BeatenBy(move), down by one (rock -> scissors),
// are the game's own rules.

enum class Result { Won, Draw, Lost }; // from the player's side

// What a player saw of the throw just played.
struct Throw {
    int own = 0;
    int computer = 0;
    Result result = Result::Draw;
};

class Player {
public:
    virtual ~Player() = default;
    // The next move, from what this player has seen since it was created or last forgot.
    virtual int move(std::mt19937& dice) = 0;
    virtual void saw(const Throw& t) { m_last = t; m_hasLast = true; }
    // Starts afresh, as a new person would.
    virtual void forget() { m_hasLast = false; }

protected:
    static int anyMove(std::mt19937& dice) { return std::uniform_int_distribution<int>(1, 3)(dice); }
    bool m_hasLast = false;
    Throw m_last;
};

struct PlayerKind {
    std::string name;        // short, for tables and the plot
    std::string description; // in plain words
    // The chance of each move (index 1..3) when it never depends on anything; empty otherwise.
    std::vector<double> fixedOdds;
    std::unique_ptr<Player> (*make)();
};

// Every scripted player, in the order of the tables.
const std::vector<PlayerKind>& AllPlayers();

} // namespace velbrano::arena
