// The rules of a throw and point counting.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/match_state.h"

using namespace velbrano;

// V marks a human win, S a loss and P a tie, as the Beating test ties them; the diagonal is all P.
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
        // Beating(c) must win against c and BeatenBy(c) must lose against it.
        EXPECT_EQ(Outcome(std::to_string(Beating(c)), computer), "V") << c;
        EXPECT_EQ(Outcome(std::to_string(BeatenBy(c)), computer), "S") << c;
    }
}

TEST(AddPoint, CountsNumericallyAndWritesWholeNumberText)
{
    // "9" to "10" and "99" to "100" show the counter carries into a new digit rather than editing
    // the last character.
    for (const auto& [before, after] : {std::pair{"0", "1"}, {"9", "10"}, {"99", "100"}}) {
        std::string counter = before;
        AddPoint(counter);
        EXPECT_EQ(counter, after);
    }
}

// The check compares the whole text, so a leading zero or a trailing space does not end the match.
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
        // Stale values such as "9", "X" and "3" make sure each checked field is overwritten.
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
    // Each timer starts with its number and a false flag, and lblPuntiH starts at its design value
    // "9".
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
