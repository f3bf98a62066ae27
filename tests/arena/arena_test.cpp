// The arena's figures are only as good as its players, its statistics and its faithfulness to
// the game: each is checked here against values worked out by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/match_state.h"
#include "opponent/opponent_model.h"
#include "players.h"
#include "series.h"
#include "stats.h"
#include "storage/saved_files.h"
#include "support/temp_folder.h"

using namespace velbrano;
using namespace velbrano::arena;

namespace {

// Builds a fresh player of the kind with this name in AllPlayers; an unknown name throws
// invalid_argument, so a mistyped name fails the test at once.
std::unique_ptr<Player> Make(const std::string& name)
{
    for (const PlayerKind& kind : AllPlayers())
        if (kind.name == name)
            return kind.make();
    throw std::invalid_argument("no player " + name);
}

// How often each move (index 1..3) comes out of n moves after the same throw.
std::map<int, int> MovesAfter(Player& player, const Throw& last, int n)
{
    // A fixed seed makes the counts the same from run to run.
    std::mt19937 dice(7);
    std::map<int, int> seen;
    for (int i = 0; i < n; ++i) {
        // forget comes before every saw, so each move answers only last and nothing seen earlier.
        player.forget();
        player.saw(last);
        ++seen[player.move(dice)];
    }
    return seen;
}

} // namespace

TEST(ArenaPlayers, DeterministicPlayersAnswerTheThrowTheySaw)
{
    struct Case {
        std::string player;
        Throw last;
        int expected;
    };
    // Each case gives the player's own move, the computer's, the result from the player's side and
    // the move expected next.
    const Case cases[] = {
        {"always rock", {kPaper, kScissors, Result::Lost}, kRock},
        {"cycle", {kRock, kPaper, Result::Lost}, kPaper},
        {"cycle", {kPaper, kPaper, Result::Draw}, kScissors},
        {"cycle", {kScissors, kPaper, Result::Won}, kRock},
        {"beat its last", {kRock, kScissors, Result::Won}, kRock},
        {"beat its last", {kRock, kPaper, Result::Lost}, kScissors},
        {"copy its last", {kRock, kPaper, Result::Lost}, kPaper},
        {"stay, or on by one", {kRock, kScissors, Result::Won}, kRock},
        {"stay, or on by one", {kRock, kRock, Result::Draw}, kRock},
        {"stay, or on by one", {kRock, kPaper, Result::Lost}, kPaper},
        {"down on loss, up on draw", {kRock, kScissors, Result::Won}, kRock},
        {"down on loss, up on draw", {kRock, kPaper, Result::Lost}, kScissors},
        {"down on loss, up on draw", {kRock, kRock, Result::Draw}, kPaper},
        {"win-stay, lose-shift", {kPaper, kRock, Result::Won}, kPaper},
    };
    for (const Case& c : cases) {
        const auto player = Make(c.player);
        std::mt19937 dice(1);
        player->saw(c.last);
        EXPECT_EQ(player->move(dice), c.expected) << c.player << " after own " << c.last.own << ", computer "
                                                   << c.last.computer;
    }
}

TEST(ArenaPlayers, ShiftingPlayersTakeBothOtherMovesAndNeverTheSame)
{
    // After a loss, and for win-stay, lose-shift also after a draw, the player must leave rock and
    // take paper and scissors about evenly: more than 70 each out of 200.
    for (const std::string name : {"never repeat", "win-stay, lose-shift"}) {
        const auto player = Make(name);
        for (const Result result : {Result::Lost, Result::Draw}) {
            if (name == "never repeat" && result == Result::Draw)
                continue;
            const auto seen = MovesAfter(*player, {kRock, kPaper, result}, 200);
            EXPECT_EQ(seen.count(kRock), 0u) << name;
            EXPECT_GT(seen.at(kPaper), 70) << name;
            EXPECT_GT(seen.at(kScissors), 70) << name;
        }
    }
}

TEST(ArenaPlayers, FavouriteBeaterCountsTheComputersMovesUntilItForgets)
{
    const auto player = Make("beat its favourite");
    std::mt19937 dice(3);
    player->saw({kRock, kPaper, Result::Lost});
    player->saw({kRock, kRock, Result::Draw});
    player->saw({kScissors, kPaper, Result::Won});
    // Paper comes up twice among the computer's moves, so the answer is scissors; after forget
    // only rock has been seen, and paper beats it.
    EXPECT_EQ(player->move(dice), kScissors); // paper seen twice: scissors beat it
    player->forget();
    player->saw({kRock, kRock, Result::Draw});
    EXPECT_EQ(player->move(dice), kPaper);
}

TEST(ArenaPlayers, RandomPlayersKeepTheirOdds)
{
    for (const PlayerKind& kind : AllPlayers()) {
        // Players without fixed odds answer the throws they see, and are skipped.
        if (kind.fixedOdds.empty())
            continue;
        const auto player = kind.make();
        std::mt19937 dice(11);
        std::map<int, int> seen;
        const int n = 30000;
        for (int i = 0; i < n; ++i)
            ++seen[player->move(dice)];
        for (int m = 1; m <= 3; ++m)
            EXPECT_NEAR(seen[m] / double(n), kind.fixedOdds[static_cast<std::size_t>(m)], 0.015) << kind.name << " move " << m;
    }
}

TEST(ArenaStats, WilsonIntervalMatchesWorkedValues)
{
    const Estimate half = WilsonInterval(50, 100);
    // 50 of 100 at z = 1.96 gives 0.5 ± 0.0962.
    EXPECT_NEAR(half.low, 0.4038, 1e-4);
    EXPECT_NEAR(half.high, 0.5962, 1e-4);
    const Estimate none = WilsonInterval(0, 10);
    EXPECT_NEAR(none.low, 0.0, 1e-12);
    // With no successes the upper bound is z² / (n + z²) = 3.8415 / 13.8415 ≈ 0.2775; ten of ten
    // mirrors it at 1 - 0.2775 = 0.7225.
    EXPECT_NEAR(none.high, 0.2775, 1e-4);
    const Estimate all = WilsonInterval(10, 10);
    EXPECT_NEAR(all.high, 1.0, 1e-12);
    EXPECT_NEAR(all.low, 0.7225, 1e-4);
}

TEST(ArenaStats, RatioIntervalTreatsMatchesAsTheUnits)
{
    // Every match at exactly one half: no spread, whatever their lengths.
    const Estimate even = RatioInterval({{5, 10}, {8, 16}, {6, 12}});
    // The pooled ratio is total won over total throws: 19 / 38 = 0.5.
    EXPECT_DOUBLE_EQ(even.value, 0.5);
    EXPECT_DOUBLE_EQ(even.low, 0.5);
    EXPECT_DOUBLE_EQ(even.high, 0.5);
    // Two matches of 10 throws, 2 and 6 won: ratio 0.4, residuals -2 and +2,
    // standard error sqrt(8 / 2) / 10 = 0.2.
    const Estimate spread = RatioInterval({{2, 10}, {6, 10}});
    EXPECT_DOUBLE_EQ(spread.value, 0.4);
    // The half-width is 1.959964 times that standard error.
    EXPECT_NEAR(spread.high - spread.value, 1.959964 * 0.2, 1e-6);
}

TEST(ArenaSeries, PredictionOddsFollowTheCountersOfTheChosenGroup)
{
    OpponentModel model;
    MatchState state;
    // First click of a match: the move counts themselves.
    model.lblIniziali(1).text = "1";
    model.lblIniziali(2).text = "3";
    model.lblIniziali(3).text = "4";
    auto odds = PredictionOdds(model, state);
    // The counts 1, 3, 4 sum to 8, giving odds of 1/8, 3/8 and 4/8.
    EXPECT_DOUBLE_EQ(odds[1], 0.125);
    EXPECT_DOUBLE_EQ(odds[2], 0.375);
    EXPECT_DOUBLE_EQ(odds[3], 0.5);
    // After a won throw against the computer's scissors, with counters 5, 2, 3: ">" predicts
    // rock, "=" scissors, "<" paper.
    state.lblEsitoVecchio = "V";
    state.lblGiocoPCVecchio = "1";
    model.lblStato(1).text = "5";
    model.lblStato(2).text = "2";
    model.lblStato(3).text = "3";
    odds = PredictionOdds(model, state);
    // The counters 5, 2, 3 sum to 10, giving 0.5, 0.2 and 0.3.
    EXPECT_DOUBLE_EQ(odds[kRock], 0.5);
    EXPECT_DOUBLE_EQ(odds[kScissors], 0.2);
    EXPECT_DOUBLE_EQ(odds[kPaper], 0.3);
}

TEST(ArenaSeries, PlaysWholeMatchesThroughTheGameAndSavesWhatTheModelLearned)
{
    const fixture::TempFolder scratch;
    const PlayerKind& rock = AllPlayers().front();
    // The test relies on the first kind being "always rock", so it is asserted before use.
    ASSERT_EQ(rock.name, "always rock");
    for (const bool keep : {true, false}) {
        // Four matches, with and without the model kept between them; the seeds differ, so each
        // run saves under its own series folder.
        const SeriesPlan plan{4, keep, keep ? 21u : 22u};
        const auto records = PlaySeries(rock, plan, scratch.path());
        ASSERT_EQ(records.size(), 4u);
        int throws = 0;
        for (const MatchRecord& m : records) {
            const int winnerThrows = m.computerWon ? m.computerThrows : m.humanThrows;
            const int loserThrows = m.computerWon ? m.humanThrows : m.computerThrows;
            // A match ends when one side reaches ten won throws; the loser has fewer, and draws
            // can make the throws exceed the two counts together.
            EXPECT_EQ(winnerThrows, 10);
            EXPECT_LT(loserThrows, 10);
            EXPECT_LE(m.computerThrows + m.humanThrows, m.throws);
            EXPECT_GT(m.expectedComputerThrows, 0.0); // rock's odds are fixed, so chances are summed
            throws += m.throws;
        }
        // The model saved at the last match end counted every rock of the series, or of the last
        // match only when each match starts with a fresh model.
        std::ifstream file(scratch.path() / ("series-" + std::to_string(plan.seed)) / "Velbrano" / "MemoriaVelbrano.txt",
                           std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        OpponentModel saved;
        ParseOpponentModel(bytes.str(), "MemoriaVelbrano.txt", saved);
        const int counted = keep ? throws : records.back().throws;
        // Rock's count is 2 plus every rock counted; paper, never played, stays at "2".
        EXPECT_EQ(saved.lblIniziali(kRock).text, std::to_string(2 + counted)) << (keep ? "kept" : "fresh");
        EXPECT_EQ(saved.lblIniziali(kPaper).text, "2");
    }
}

TEST(ArenaSeries, TheSameSeedPlaysTheSameSeries)
{
    const fixture::TempFolder scratch;
    const PlayerKind& random = AllPlayers()[3];
    // Same kind and same plan, saved into separate folders so the two runs' files stay apart.
    const auto first = PlaySeries(random, {5, true, 31}, scratch.path() / "a");
    const auto again = PlaySeries(random, {5, true, 31}, scratch.path() / "b");
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].throws, again[i].throws);
        EXPECT_EQ(first[i].computerThrows, again[i].computerThrows);
        EXPECT_DOUBLE_EQ(first[i].expectedComputerThrows, again[i].expectedComputerThrows);
    }
}
