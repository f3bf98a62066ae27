// The rules of a throw, point counting and the clock-mixed random draw.
#include <gtest/gtest.h>

#include "engine/clock_pick.h"
#include "engine/match_state.h"
#include "engine/seeded_random.h"
#include "engine/system_clock.h"
#include "support/fakes.h"

using namespace velbrano;
using velbrano::testing::FakeClock;
using velbrano::testing::FakeRandom;

TEST(Outcome, EveryPairOfMovesGivesTheLetterFromTheHumansSide)
{
    struct Case { const char* human; const char* computer; const char* letter; };
    const Case cases[] = {
        {"1", "1", "P"}, {"1", "2", "S"}, {"1", "3", "V"},
        {"2", "1", "V"}, {"2", "2", "P"}, {"2", "3", "S"},
        {"3", "1", "S"}, {"3", "2", "V"}, {"3", "3", "P"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Outcome(c.human, c.computer), c.letter) << c.human << " vs " << c.computer;
}

// The cycle the model and the arena reason with agrees with the outcome table.
TEST(Beating, AgreesWithTheOutcomeTable)
{
    for (int c = 1; c <= 3; ++c) {
        const std::string computer = std::to_string(c);
        EXPECT_EQ(Outcome(std::to_string(Beating(c)), computer), "V") << c;
        EXPECT_EQ(Outcome(std::to_string(BeatenBy(c)), computer), "S") << c;
    }
}

TEST(AddPoint, CountsNumericallyAndWritesWholeNumberText)
{
    for (const auto& [before, after] : {std::pair{"0", "1"}, {"9", "10"}, {"99", "100"}}) {
        std::string counter = before;
        AddPoint(counter);
        EXPECT_EQ(counter, after);
    }
}

TEST(IsTen, OnlyTheExactTextTenEndsTheMatch)
{
    EXPECT_TRUE(IsTen("10"));
    EXPECT_FALSE(IsTen("9"));
    EXPECT_FALSE(IsTen("010"));
    EXPECT_FALSE(IsTen("10 "));
}

// Once the computer has chosen, the click's throw is written down and becomes the previous
// throw the next choice reads; the sub-state goes back to "1" whatever it was.
TEST(RecordThrow, WritesTheThrowDownAndMakesItThePreviousOne)
{
    struct Case {
        int human;
        const char* computer;
        const char* outcome;
    };
    for (const Case c : {Case{1, "3", "V"}, Case{2, "2", "P"}, Case{3, "1", "S"}}) {
        SCOPED_TRACE(c.human);
        MatchState s;
        s.lblGiocoHVecchio = s.lblGiocoPCVecchio = "9";
        s.lblEsitoVecchio = "X";
        s.lblVolte = "3";
        s.lblGiocoPC = c.computer;
        RecordThrow(s, c.human);
        EXPECT_EQ(s.lblGiocoH, std::to_string(c.human));
        EXPECT_EQ(s.lblEsito, c.outcome);
        EXPECT_EQ(s.lblVolte, "1");
        EXPECT_EQ(s.lblGiocoHVecchio, s.lblGiocoH);
        EXPECT_EQ(s.lblGiocoPCVecchio, c.computer);
        EXPECT_EQ(s.lblEsitoVecchio, c.outcome);
    }
}

TEST(MatchState, StartsWithItsDesignValues)
{
    const MatchState s;
    EXPECT_EQ(s.GiocaH, "No");
    EXPECT_EQ(s.lblVolte, "1");
    EXPECT_EQ(s.lblPuntiH, "9");
    EXPECT_EQ(s.lblPuntiPc, "0");
    EXPECT_EQ(s.lblVittoria, "H");
    EXPECT_EQ(s.lblTempo, "4");
    EXPECT_EQ(s.lblEsitoVecchio, "");
    EXPECT_EQ(s.TmrGioca, (CycleTimer{1500, false}));
    EXPECT_EQ(s.TmrTempo, (CycleTimer{1000, false}));
    EXPECT_EQ(s.TmrRiprendi, (CycleTimer{1200, false}));
}

TEST(ClockPick, ReproducesTheWorkedValues)
{
    struct Case { int n; float u; int m; int s; int expected; };
    const Case cases[] = {
        {12, 0.5f, 30, 0, 1},            // y = 1.0, x = 12
        {12, 0.5f, 30, 30, 7},           // y = 0.5082, x = 6
        {4, 0.99999994f, 59, 0, 4},      // y just under 1.9833, x = 7
        {4, 0.0f, 0, 59, 1},             // y = -0.9672, x = -4
    };
    for (const Case& c : cases) {
        FakeRandom random;
        random.values = {c.u};
        FakeClock clock;
        clock.m = c.m;
        clock.s = c.s;
        EXPECT_EQ(ClockPick(c.n, random, clock), c.expected) << "n=" << c.n << " u=" << c.u;
        EXPECT_EQ(random.drawn, 1);
    }
}

TEST(ClockPick, AlwaysLiesBetweenOneAndN)
{
    FakeRandom random;
    FakeClock clock;
    for (int n : {1, 2, 4, 12, 6, 1000}) {
        for (float u : {0.0f, 0.25f, 0.5f, 0.99999994f}) {
            for (int m : {0, 29, 59}) {
                for (int s : {0, 30, 59}) {
                    random.values = {u};
                    clock.m = m;
                    clock.s = s;
                    const int r = ClockPick(n, random, clock);
                    EXPECT_GE(r, 1);
                    EXPECT_LE(r, n);
                }
            }
        }
    }
}

// The clock is read minute first, then second, each on its own.
TEST(ClockPick, ReadsMinuteThenSecond)
{
    struct OrderClock : Clock {
        std::string order;
        int minute() override { order += 'm'; return 0; }
        int second() override { order += 's'; return 0; }
    } clock;
    FakeRandom random;
    random.values = {0.5f};
    ClockPick(3, random, clock);
    EXPECT_EQ(clock.order, "ms");
}

// The core's invariants are asserted, and the tests run with those assertions compiled in: a
// draw from nothing stops here instead of returning a number the game would go on with.
TEST(AssertionsDeathTest, AreCompiledIntoTheCoreTheTestsRun)
{
    FakeClock clock;
    FakeRandom random;
    EXPECT_DEATH(ClockPick(0, random, clock), "n >= 1");
}

// The real random source spreads its values evenly over [0, 1): every draw of the game rests on it.
TEST(SeededRandom, SpreadsItsValuesEvenlyOverTheUnitInterval)
{
    SeededRandom random;
    random.seed(2026);
    int quarters[4] = {};
    for (int i = 0; i < 40000; ++i) {
        const float v = random.next();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        ++quarters[static_cast<int>(v * 4)];
    }
    for (int q = 0; q < 4; ++q)
        EXPECT_NEAR(quarters[q], 10000, 400) << "quarter " << q; // about five standard deviations
}

// The real clock gives the minute and second of the local time, read afresh as time goes on.
TEST(SystemClock, ReadsTheLocalMinuteAndSecond)
{
    SystemClock clock;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::time_t before = std::time(nullptr);
        const int m = clock.minute();
        const int s = clock.second();
        if (std::time(nullptr) != before)
            continue; // the second turned while reading: try again
        std::tm local{};
#ifdef _WIN32
        localtime_s(&local, &before);
#else
        localtime_r(&before, &local);
#endif
        EXPECT_EQ(m, local.tm_min);
        EXPECT_EQ(s, local.tm_sec % 60);
        return;
    }
    FAIL() << "the second kept turning while the clock was read";
}
