// The clock-mixed random draw.
#include <gtest/gtest.h>

#include <string>

#include "engine/clock_pick.h"
#include "support/fakes.h"

using namespace velbrano;
using velbrano::testing::FakeClock;
using velbrano::testing::FakeRandom;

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
