// The replay of real people's streams: it must be the game's own click, read the recorded files
// faithfully and score each round in its third.
#include <gtest/gtest.h>

#include <sstream>

#include "app/game.h"
#include "engine/seeded_random.h"
#include "humans.h"
#include "players.h"
#include "support/stand_ins.h"
#include "stats.h"
#include "support/temp_folder.h"

using namespace velbrano;
using namespace velbrano::arena;
using namespace velbrano::testing;

namespace {

// Parses the text under the name "t.csv", the file name the expected error messages begin with.
std::vector<Person> Read(const std::string& text)
{
    std::istringstream in(text);
    return ReadPeople(in, "t.csv");
}

const std::string kHeader = "experiment,player_id,bot_strategy,round,human_move,bot_move,human_outcome,click_ms\n";

} // namespace

// Records a real match round by round, with the human's move, the game's move and each draw's
// total and value, then replays the stream against the recorded draws and compares choices, model
// and score.
TEST(HumanReplay, GivenTheModelsOwnMovesTheReplayIsTheGamesClick)
{
    // A whole match through the game, one throw timed out; then the same stream through the
    // replay, with the game's own moves as the bot's and the game's draws.
    const fixture::TempFolder scratch;
    SeededRandom random;
    PlayClock clock;
    Silence sounds;
    NoTimers timers;
    DesignScreen screen;
    Game game({random, clock, sounds, timers, screen});
    const std::string folder = MakeDesignDataFolder(scratch.path());
    game.StartUp(5, [&] { return folder; });
    game.StartMatch();

    const int habit[] = {kRock, kRock, kPaper, kScissors, kRock, kPaper, kPaper};
    struct Draw {
        int total, value;
    };
    std::vector<RecordedRound> stream;
    std::vector<Draw> draws;
    // Rounds are numbered from 1 and played while the game's state still reads kOpen.
    for (int round = 1; game.state().GiocaH == kOpen; ++round) {
        clock.advance(3);
        // In round 4 nobody clicks: four Tempo ticks must enable the Riprendi timer, and the round
        // is recorded with human move 0 and no draw.
        if (round == 4) {
            for (int tick = 0; tick < 4; ++tick)
                game.Tick(TimerId::Tempo);
            ASSERT_TRUE(game.state().TmrRiprendi.enabled);
            stream.push_back({round, 0, kPaper, 0});
            game.Tick(TimerId::Riprendi);
            continue;
        }
        // A repeating 7-move habit: round 1 takes index 1 (kRock) and round 7 takes index 0
        // (kRock).
        const int h = habit[round % 7];
        game.ClickSymbol(h);
        // The game's one-digit caption becomes a move number: "3" gives 3.
        stream.push_back({round, h, game.state().lblGiocoPC[0] - '0', 0});
        // Read after the click, as the total the draw was made from and the value it returned, so
        // each clicked round adds exactly one draw.
        draws.push_back({std::stoi(game.model().lblTotaleStato), std::stoi(game.model().lblNCas)});
        game.Tick(TimerId::Gioca);
    }
    ASSERT_GT(stream.size(), 10u);

    std::size_t next = 0;
    // Hands back the game's draws in order and checks each total; an extra draw fails the test and
    // returns 1 so the replay can go on.
    const RoundDraw recorded = [&](int n, const RecordedRound&) {
        if (next >= draws.size()) {
            ADD_FAILURE() << "a draw the game did not make";
            return 1;
        }
        EXPECT_EQ(n, draws[next].total) << "draw " << next;
        return draws[next++].value;
    };
    OpponentModel model;
    const std::vector<int> choices = ReplayStream(stream, recorded, model);
    // Every recorded draw was used, so the replay drew exactly as often as the game.
    EXPECT_EQ(next, draws.size());
    for (std::size_t i = 0; i < stream.size(); ++i)
        EXPECT_EQ(choices[i], stream[i].human == 0 ? 0 : stream[i].bot) << "round " << stream[i].round;
    EXPECT_EQ(model, game.model());

    // Scored as the game scored it, the timeout apart.
    const Score score = ScoreChoices(stream, choices).total();
    // won counts the bot's wins; the extra point is the timed-out round 4, which the game gave the
    // computer but ScoreChoices skips because it has no move.
    EXPECT_EQ(std::to_string(score.won + 1), game.state().lblPuntiPc);
    EXPECT_EQ(std::to_string(score.lost), game.state().lblPuntiH);
}

TEST(HumanReplay, ReadsEachPersonsRoundsByTheirNumbers)
{
    // Player a's rows are gathered although b's row comes between them, "\r\n" endings are
    // accepted, "missing" and "none" read as move 0, and rounds are kept in file order with their
    // gaps.
    const auto people = Read(kHeader +
                             "1,a,stable,1,rock,scissors,win,1000\r\n"
                             "2,b,adaptive,1,missing,rock,,7000\n"
                             "1,a,stable,3,none,paper,loss,5000\n" // round 2 was never recorded
                             "1,a,stable,4,paper,paper,tie,9000\n");
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(people[0].id, "a");
    EXPECT_EQ(people[0].bot, "stable");
    ASSERT_EQ(people[0].rounds.size(), 3u);
    EXPECT_EQ(people[0].rounds[1].round, 3);
    EXPECT_EQ(people[0].rounds[0].human, kRock);
    EXPECT_EQ(people[0].rounds[0].bot, kScissors);
    EXPECT_EQ(people[0].rounds[1].human, 0);
    EXPECT_EQ(people[0].rounds[2].clickMs, 9000);
    EXPECT_EQ(people[1].experiment, 2);
    EXPECT_EQ(people[1].rounds.at(0).human, 0);
}

TEST(HumanReplay, RejectsAFaultyFileNamingTheLineAndTheFault)
{
    struct Case {
        std::string body;
        std::string error;
    };
    const std::string ok = "1,a,s,1,rock,scissors,win,1000\n";
    const Case cases[] = {
        {"1,a,s,1,rok,scissors,win,1000\n", "t.csv, line 2: human_move is not a move: \"rok\""},
        {"1,a,s,1,rock,none,win,1000\n", "t.csv, line 2: bot_move is not a move"},
        {"1,a,s,301,rock,scissors,win,1000\n", "t.csv, line 2: round 301 is not between 1 and 300"},
        {"1,a,s,1x,rock,scissors,win,1000\n", "t.csv, line 2: round is not a whole number"},
        {"1,a,s,1,rock,scissors,loss,1000\n", "t.csv, line 2: human_outcome \"loss\" does not follow"},
        {"1,a,s,1,rock,scissors,win\n", "t.csv, line 2: 7 fields where the header has 8"},
        {ok + ok, "t.csv, line 3: round 1 of player a comes after round 1"},
        {ok + "1,a,other,2,rock,scissors,win,1000\n", "t.csv, line 3: player a changes experiment or bot"},
    };
    for (const Case& c : cases) {
        try {
            Read(kHeader + c.body);
            ADD_FAILURE() << "accepted: " << c.body;
        } catch (const std::runtime_error& e) {
            // A substring match, so the message may carry more text after the expected part.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
    // The catch checks the exact text and rethrows, so EXPECT_THROW still sees the exception type.
    EXPECT_THROW(
        {
            try {
                Read("experiment,player_id,bot_strategy,round,human_move,bot_move,human_outcome\n");
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "t.csv, line 1: no column \"click_ms\" in the header");
                throw;
            }
        },
        std::runtime_error);
}

TEST(HumanReplay, ScoresEachRoundInItsThirdAndSkipsRoundsWithoutAMove)
{
    // Rounds 1 and 100 fall in the first third, 101 and 150 in the second, and 300 in the third.
    const std::vector<RecordedRound> rounds = {
        {1, kRock, 0, 0}, {100, kRock, 0, 0}, {101, kPaper, 0, 0}, {150, 0, 0, 0}, {300, kScissors, 0, 0}};
    // Traced: paper beats rock (won), rock beats scissors (lost), paper against paper is drawn,
    // round 150 is skipped, and rock beats scissors (won).
    const Tally tally = ScoreChoices(rounds, {kPaper, kScissors, kPaper, kRock, kRock});
    EXPECT_EQ(tally.thirds[0].won, 1);
    EXPECT_EQ(tally.thirds[0].lost, 1);
    EXPECT_EQ(tally.thirds[1].drawn, 1);
    EXPECT_EQ(tally.thirds[1].played(), 1); // round 150 had no move
    EXPECT_EQ(tally.thirds[2].won, 1);
    EXPECT_EQ(tally.total().played(), 4);
}

TEST(HumanReplay, FrequencyBotBeatsTheFavouriteAndDrawsOnlyBetweenTiedFavourites)
{
    const std::vector<RecordedRound> rounds = {
        {1, kRock, 0, 0}, {2, kRock, 0, 0}, {3, kPaper, 0, 0}, {4, 0, 0, 0}, {5, kPaper, 0, 0}, {6, kPaper, 0, 0}};
    // Only round 1 (three favourites) and round 6 (rock and paper twice each) leave a tie to draw.
    std::vector<int> asked;
    // The choice counts only earlier rounds with a move: round 5 sees rock twice and paper once,
    // so it plays paper; round 6 sees a tie of two and asks for a draw.
    const std::vector<int> choices = FrequencyChoices(rounds, [&](int n, const RecordedRound& r) {
        asked.push_back(r.round);
        EXPECT_EQ(n, r.round == 1 ? 3 : 2) << "round " << r.round;
        return r.round == 1 ? 1 : 2; // round 1: scissors; round 6: paper, the second of rock and paper
    });
    EXPECT_EQ(choices, (std::vector<int>{kRock, kPaper, kPaper, 0, kPaper, kScissors}));
    EXPECT_EQ(asked, (std::vector<int>{1, 6}));
}

TEST(ArenaStats, BootstrapIntervalResamplesTheUnitsReproducibly)
{
    // Every unit's ratio is 0.5, so every resample gives 0.5 and the interval collapses to a
    // point.
    const Estimate even = BootstrapRatioInterval({{5, 10}, {8, 16}, {6, 12}}, 1);
    EXPECT_DOUBLE_EQ(even.low, 0.5);
    EXPECT_DOUBLE_EQ(even.high, 0.5);

    // Many units: close to the normal interval of the ratio, and the same for the same seed.
    std::vector<MatchPart> parts;
    std::mt19937 dice(3);
    for (int i = 0; i < 400; ++i)
        parts.push_back({static_cast<double>(dice() % 61) - 20, 300});
    const Estimate normal = RatioInterval(parts);
    const Estimate boot = BootstrapRatioInterval(parts, 7);
    EXPECT_DOUBLE_EQ(boot.value, normal.value);
    // The widths must agree within 10% of the normal interval's width.
    EXPECT_NEAR(boot.high - boot.low, normal.high - normal.low, 0.1 * (normal.high - normal.low));
    const Estimate again = BootstrapRatioInterval(parts, 7);
    // Exact equality: the same seed must give the same resamples.
    EXPECT_EQ(again.low, boot.low);
    EXPECT_EQ(again.high, boot.high);
}
