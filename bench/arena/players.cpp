#include "players.h"

#include <array>

namespace velbrano::arena {

namespace {

// The chances of moves 1 to 3 (scissors, rock, paper), at index 1 to 3.
using Odds = std::array<double, 4>;
constexpr Odds kBiasedOdds = {0, 0.6, 0.2, 0.2};
constexpr Odds kUniformOdds = {0, 1.0 / 3, 1.0 / 3, 1.0 / 3};

// Plays one move with fixed chances, whatever happened before.
class FixedOdds : public Player {
public:
    explicit FixedOdds(const Odds& odds) : m_pick(odds.begin() + 1, odds.end()) {}
    int move(std::mt19937& dice) override { return m_pick(dice) + 1; }

private:
    std::discrete_distribution<int> m_pick;
};

class AlwaysRock : public Player {
public:
    int move(std::mt19937&) override { return kRock; }
};

// Rock, paper, scissors, rock, ...: each move beats the one before.
class Cycle : public Player {
public:
    int move(std::mt19937&) override { return m_hasLast ? Beating(m_last.own) : kRock; }
};

class BeatComputersLast : public Player {
public:
    int move(std::mt19937& dice) override { return m_hasLast ? Beating(m_last.computer) : anyMove(dice); }
};

class CopyComputersLast : public Player {
public:
    int move(std::mt19937& dice) override { return m_hasLast ? m_last.computer : anyMove(dice); }
};

class NeverRepeat : public Player {
public:
    int move(std::mt19937& dice) override { return m_hasLast ? otherThan(m_last.own, dice) : anyMove(dice); }
    static int otherThan(int move, std::mt19937& dice)
    {
        return std::bernoulli_distribution(0.5)(dice) ? Beating(move) : BeatenBy(move);
    }
};

// Keeps a winning move; after a draw or a loss takes one of the other two at random.
class WinStayLoseShift : public Player {
public:
    int move(std::mt19937& dice) override
    {
        if (!m_hasLast)
            return anyMove(dice);
        return m_last.result == Result::Won ? m_last.own : NeverRepeat::otherThan(m_last.own, dice);
    }
};

// Keeps the move after a win or a draw; after a loss moves on by one (rock -> paper).
class StayOrMoveOn : public Player {
public:
    int move(std::mt19937& dice) override
    {
        if (!m_hasLast)
            return anyMove(dice);
        return m_last.result == Result::Lost ? Beating(m_last.own) : m_last.own;
    }
};

// Keeps a winning move; after a loss moves down by one (rock -> scissors), after a draw up by
// one (rock -> paper).
class DownAfterLossUpAfterDraw : public Player {
public:
    int move(std::mt19937& dice) override
    {
        if (!m_hasLast)
            return anyMove(dice);
        switch (m_last.result) {
        case Result::Won: return m_last.own;
        case Result::Lost: return BeatenBy(m_last.own);
        case Result::Draw: return Beating(m_last.own);
        }
        return m_last.own;
    }
};

// Counts the computer's moves and plays what beats the most frequent; ties are broken at random.
class BeatComputersFavourite : public Player {
public:
    int move(std::mt19937& dice) override
    {
        int most = 0;
        std::array<int, 3> tied{};
        int nTied = 0;
        for (int m = 1; m <= 3; ++m) {
            const int c = m_seen[static_cast<std::size_t>(m)];
            if (c > most) {
                most = c;
                nTied = 0;
            }
            if (c == most)
                tied[static_cast<std::size_t>(nTied++)] = m;
        }
        const int favourite = tied[static_cast<std::size_t>(std::uniform_int_distribution<int>(0, nTied - 1)(dice))];
        return Beating(favourite);
    }
    void saw(const Throw& t) override
    {
        Player::saw(t);
        ++m_seen[static_cast<std::size_t>(t.computer)];
    }
    void forget() override
    {
        Player::forget();
        m_seen = {};
    }

private:
    std::array<int, 4> m_seen{}; // index = move code
};

template <class P>
std::unique_ptr<Player> Make()
{
    return std::make_unique<P>();
}

template <const Odds& odds>
std::unique_ptr<Player> MakeFixed()
{
    return std::make_unique<FixedOdds>(odds);
}

std::vector<double> OddsList(const Odds& odds) { return {odds.begin(), odds.end()}; }

} // namespace

const std::vector<PlayerKind>& AllPlayers()
{
    static const std::vector<PlayerKind> players = {
        {"always rock", "plays rock every time", OddsList({0, 0, 1, 0}), Make<AlwaysRock>},
        {"cycle", "plays rock, paper, scissors, rock, ... in turn", {}, Make<Cycle>},
        {"biased 20/20/60", "plays rock 20 %, paper 20 %, scissors 60 % of the time, at random",
         OddsList(kBiasedOdds), MakeFixed<kBiasedOdds>},
        {"uniform random", "plays each move a third of the time, at random", OddsList(kUniformOdds),
         MakeFixed<kUniformOdds>},
        {"beat its last", "plays what beats the computer's last move", {}, Make<BeatComputersLast>},
        {"copy its last", "plays the computer's last move", {}, Make<CopyComputersLast>},
        {"never repeat", "never plays its own last move again; picks one of the other two at random", {}, Make<NeverRepeat>},
        {"win-stay, lose-shift", "keeps a winning move; after a draw or a loss picks one of the other two at random", {},
         Make<WinStayLoseShift>},
        {"stay, or on by one", "keeps its move unless it lost; after a loss moves on by one (rock to paper)", {},
         Make<StayOrMoveOn>},
        {"down on loss, up on draw",
         "keeps a winning move; after a loss moves down by one (rock to scissors), after a draw up by one (rock to paper)",
         {}, Make<DownAfterLossUpAfterDraw>},
        {"beat its favourite", "plays what beats the computer's most frequent move so far", {}, Make<BeatComputersFavourite>},
    };
    return players;
}

} // namespace velbrano::arena
