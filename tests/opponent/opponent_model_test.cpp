// How the opponent counts the human's habits and chooses its move from them.
#include <gtest/gtest.h>

#include "engine/clock_pick.h"
#include "engine/seeded_random.h"
#include "support/fakes.h"
#include "opponent/opponent_model.h"

using namespace velbrano;

namespace {

Picker Fixed(int draw, int* seenTotal = nullptr)
{
    return [=](int total) {
        if (seenTotal)
            *seenTotal = total;
        return draw;
    };
}

// A state whose previous throw ended with this letter and this computer move.
MatchState After(const std::string& letter, const std::string& computer)
{
    MatchState s;
    s.lblEsitoVecchio = letter;
    s.lblGiocoPCVecchio = computer;
    return s;
}

int GreenCount(const auto& cells)
{
    int n = 0;
    for (const ModelCell& cell : cells)
        n += cell.back == colors::LightGreen;
    return n;
}

} // namespace

TEST(OpponentModel, StartsWithItsDesignValues)
{
    const OpponentModel m;
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(m.lblIniziali(k), (ModelCell{"2", colors::White}));
        EXPECT_EQ(m.lblProvv(k), "0");
    }
    for (int n = 1; n <= 27; ++n)
        EXPECT_EQ(m.lblStato(n), (ModelCell{"2", colors::White}));
    const char* groups[] = {"V", "2", "3", "P", "5", "6", "S", "8", "9"};
    for (int g = 1; g <= 9; ++g)
        EXPECT_EQ(m.lblGruppo(g), (ModelCell{groups[g - 1], colors::White}));
    EXPECT_EQ(m.lblTotaleStato, "6");
    EXPECT_EQ(m.lblNCas, "");
    EXPECT_EQ(m.lblSceltaFinale, "");
    EXPECT_EQ(m.lblPrevista, "");
    EXPECT_EQ(m.lblGiocaPC, "");
}

TEST(MoveRelation, TellsWhetherTheNewMoveBeatsRepeatsOrLosesToThePreviousOne)
{
    struct Case { const char* c; const char* h; const char* relation; };
    const Case cases[] = {
        {"1", "2", ">"}, {"2", "3", ">"}, {"3", "1", ">"},
        {"1", "1", "="}, {"2", "2", "="}, {"3", "3", "="},
        {"1", "3", "<"}, {"2", "1", "<"}, {"3", "2", "<"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveRelation(c.h, c.c), c.relation) << "h=" << c.h << " c=" << c.c;
}

TEST(StatoIndex, NumbersTheCountersGroupByGroup)
{
    EXPECT_EQ(StatoIndex(0, 1, 1), 1);
    EXPECT_EQ(StatoIndex(0, 3, 3), 9);
    EXPECT_EQ(StatoIndex(1, 1, 1), 10);
    EXPECT_EQ(StatoIndex(2, 1, 3), 21);
    EXPECT_EQ(StatoIndex(2, 3, 3), 27);
}

// Previous throw "V" with the computer on scissors; lblStato(1..3) = 5, 2, 3.
TEST(ChooseComputerMove, WorkedExampleAcrossEveryDraw)
{
    struct Case { int draw; const char* relation; const char* predicted; const char* move; };
    const Case cases[] = {
        {1, ">", "2", "3"}, {5, ">", "2", "3"},
        {6, "=", "1", "2"}, {7, "=", "1", "2"},
        {8, "<", "3", "1"}, {10, "<", "3", "1"},
    };
    for (const Case& c : cases) {
        OpponentModel m;
        m.lblStato(1).text = "5";
        m.lblStato(2).text = "2";
        m.lblStato(3).text = "3";
        MatchState s = After("V", "1");
        int total = 0;
        ChooseComputerMove(m, s, Fixed(c.draw, &total));
        EXPECT_EQ(total, 10);
        EXPECT_EQ(m.lblGruppo(1).back, colors::LightGreen);
        EXPECT_EQ(m.lblProvv(1), "5");
        EXPECT_EQ(m.lblProvv(2), "2");
        EXPECT_EQ(m.lblProvv(3), "3");
        EXPECT_EQ(m.lblTotaleStato, "10");
        EXPECT_EQ(m.lblNCas, std::to_string(c.draw));
        EXPECT_EQ(m.lblSceltaFinale, c.relation) << "draw " << c.draw;
        EXPECT_EQ(m.lblPrevista, c.predicted) << "draw " << c.draw;
        EXPECT_EQ(m.lblGiocaPC, c.move) << "draw " << c.draw;
        EXPECT_EQ(s.lblGiocoPC, c.move);
    }
}

TEST(ChooseComputerMove, IntervalBoundaries)
{
    // P1 = 3, P2 = 4, P3 = 5 in the "S" group after the computer played rock.
    struct Case { int draw; const char* relation; };
    const Case cases[] = {{3, ">"}, {4, "="}, {7, "="}, {8, "<"}, {12, "<"}};
    for (const Case& c : cases) {
        OpponentModel m;
        m.lblStato(19).text = "3";
        m.lblStato(20).text = "4";
        m.lblStato(21).text = "5";
        MatchState s = After("S", "2");
        ChooseComputerMove(m, s, Fixed(c.draw));
        EXPECT_EQ(m.lblSceltaFinale, c.relation) << "NCas " << c.draw;
        EXPECT_EQ(m.lblGruppo(7).back, colors::LightGreen);
    }
}

TEST(ChooseComputerMove, PredictionTableUndoesTheRelationAgainstThePreviousMove)
{
    // Rows: relation; columns: the computer's previous move "1", "2", "3".
    const char* expected[3][3] = {{"2", "3", "1"}, {"1", "2", "3"}, {"3", "1", "2"}};
    const int drawFor[3] = {1, 3, 5}; // with the design counters 2, 2, 2
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            OpponentModel m;
            MatchState s = After("P", std::to_string(c + 1));
            ChooseComputerMove(m, s, Fixed(drawFor[r]));
            EXPECT_EQ(m.lblPrevista, expected[r][c]) << "relation " << r << " previous " << c + 1;
            const std::string beats[] = {"", "2", "3", "1"};
            EXPECT_EQ(m.lblGiocaPC, beats[m.lblPrevista[0] - '0']);
        }
    }
}

TEST(ChooseComputerMove, ACounterOfZeroMakesItsRelationImpossible)
{
    OpponentModel m;
    m.lblStato(10).text = "0";
    MatchState s = After("P", "3");
    int total = 0;
    ChooseComputerMove(m, s, Fixed(1, &total));
    EXPECT_EQ(total, 4);
    EXPECT_EQ(m.lblSceltaFinale, "=");
}

TEST(ChooseComputerMove, FirstClickOfAMatchDrawsFromTheMoveCounts)
{
    struct Case { int draw; const char* predicted; const char* move; };
    const Case cases[] = {{1, "1", "2"}, {2, "1", "2"}, {3, "2", "3"}, {4, "2", "3"}, {5, "3", "1"}, {6, "3", "1"}};
    for (const Case& c : cases) {
        OpponentModel m;
        MatchState s; // lblEsitoVecchio empty
        int total = 0;
        ChooseComputerMove(m, s, Fixed(c.draw, &total));
        EXPECT_EQ(total, 6);
        EXPECT_EQ(m.lblProvv(1), "2");
        EXPECT_EQ(m.lblProvv(2), "2");
        EXPECT_EQ(m.lblProvv(3), "2");
        EXPECT_EQ(m.lblTotaleStato, "6");
        EXPECT_EQ(m.lblPrevista, c.predicted);
        EXPECT_EQ(m.lblGiocaPC, c.move);
        EXPECT_EQ(s.lblGiocoPC, c.move);
        EXPECT_EQ(m.lblSceltaFinale, "");
        EXPECT_EQ(GreenCount(m.lblGruppo), 0);
    }
}

TEST(LearnFromClick, CountsTheRelationIntoTheGroupOfThePreviousOutcome)
{
    struct Case { const char* letter; const char* computer; int h; int iniziale; int stato; };
    const Case cases[] = {
        // computer scissors, human rock before: "V"
        {"V", "1", 2, 2, 1}, {"V", "1", 1, 1, 2}, {"V", "1", 3, 3, 3},
        // both rock before: "P"
        {"P", "2", 3, 3, 10}, {"P", "2", 2, 2, 11}, {"P", "2", 1, 1, 12},
        // computer paper, human rock before: "S"
        {"S", "3", 1, 1, 19}, {"S", "3", 3, 3, 20}, {"S", "3", 2, 2, 21},
    };
    for (const Case& c : cases) {
        OpponentModel m;
        MatchState s = After(c.letter, c.computer);
        LearnFromClick(m, s, c.h);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(m.lblIniziali(k).text, k == c.iniziale ? "3" : "2");
            EXPECT_EQ(m.lblIniziali(k).back, k == c.iniziale ? colors::LightGreen : colors::White);
        }
        for (int n = 1; n <= 27; ++n) {
            EXPECT_EQ(m.lblStato(n).text, n == c.stato ? "3" : "2") << c.letter << c.h << " n=" << n;
            EXPECT_EQ(m.lblStato(n).back, n == c.stato ? colors::LightGreen : colors::White);
        }
        EXPECT_EQ(s.lblGiocoH, std::to_string(c.h));
    }
}

TEST(LearnFromClick, FirstClickOfAMatchCountsOnlyTheMove)
{
    OpponentModel m;
    MatchState s;
    LearnFromClick(m, s, 3);
    EXPECT_EQ(m.lblIniziali(3), (ModelCell{"3", colors::LightGreen}));
    EXPECT_EQ(GreenCount(m.lblIniziali), 1);
    EXPECT_EQ(GreenCount(m.lblStato), 0);
    for (const ModelCell& cell : m.lblStato)
        EXPECT_EQ(cell.text, "2");
}

TEST(LearnFromClick, CountsNumerically)
{
    OpponentModel m;
    m.lblIniziali(1).text = "9";
    m.lblStato(19).text = "99";
    MatchState s = After("S", "3");
    LearnFromClick(m, s, 1);
    EXPECT_EQ(m.lblIniziali(1).text, "10");
    EXPECT_EQ(m.lblStato(19).text, "100");
}

// Plays a long scripted run through the same steps the throw resolution uses.
class ModelRun : public ::testing::Test {
protected:
    OpponentModel model;
    MatchState state;
    velbrano::testing::FakeRandom random;
    velbrano::testing::FakeClock clock;
    Picker pick = [this](int n) { return ClockPick(n, random, clock); };

    void click(int h)
    {
        PlayModel(model, state, h, pick);
        RecordThrow(state, h);
    }
};

TEST_F(ModelRun, AfterEveryClickOnlyWhatItUsedIsGreen)
{
    const int moves[] = {3, 1, 2, 2, 3, 1, 1, 3, 2, 1, 2, 3};
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        random.values.push_back(static_cast<float>(i % 7) / 7.0f);
        click(moves[i]);
        EXPECT_EQ(GreenCount(model.lblIniziali), 1);
        EXPECT_EQ(model.lblIniziali(moves[i]).back, colors::LightGreen);
        const int expected = i == 0 ? 0 : 1;
        EXPECT_EQ(GreenCount(model.lblStato), expected) << "click " << i;
        EXPECT_EQ(GreenCount(model.lblGruppo), expected) << "click " << i;
    }
}

TEST_F(ModelRun, RecordsTheThrowAndCopiesItIntoThePreviousFields)
{
    random.pick(1, 6); // first click: predicts scissors, plays rock
    click(3);          // paper beats rock
    EXPECT_EQ(state.lblGiocoH, "3");
    EXPECT_EQ(state.lblGiocoPC, "2");
    EXPECT_EQ(state.lblEsito, "V");
    EXPECT_EQ(state.lblVolte, "1");
    EXPECT_EQ(state.lblGiocoHVecchio, "3");
    EXPECT_EQ(state.lblGiocoPCVecchio, "2");
    EXPECT_EQ(state.lblEsitoVecchio, "V");

    // The second click chooses from the "V" group and learns in it.
    random.pick(1, 6); // ">" against rock predicts paper, plays scissors
    click(1);
    EXPECT_EQ(model.lblSceltaFinale, ">");
    EXPECT_EQ(model.lblPrevista, "3");
    EXPECT_EQ(state.lblGiocoPC, "1");
    EXPECT_EQ(state.lblEsito, "P");
    EXPECT_EQ(model.lblStato(3).text, "3"); // scissors lose to the previous rock: "<"
    EXPECT_EQ(model.lblProvv(3), "2");      // the working copy shows the count before the click
}

TEST_F(ModelRun, NeverTouchesTheCountersOfTheUnusedSubStates)
{
    for (int n = 1; n <= 27; ++n)
        model.lblStato(n).text = std::to_string(100 + n);
    std::vector<int> moves;
    for (int i = 0; i < 300; ++i) {
        random.values.push_back(static_cast<float>((i * 37) % 100) / 100.0f);
        moves.push_back(1 + (i * 7 + i / 3) % 3);
    }
    EXPECT_EQ(PlayMoves(model, state, moves, pick).size(), moves.size());
    for (int n : {4, 5, 6, 7, 8, 9, 13, 14, 15, 16, 17, 18, 22, 23, 24, 25, 26, 27})
        EXPECT_EQ(model.lblStato(n).text, std::to_string(100 + n)) << n;
}

// The arena and the benchmarks read a run of moves through PlayMoves: each answer must be the
// computer's move of that very throw, as clicking the moves one by one gives them.
TEST_F(ModelRun, PlayMovesAnswersEachMoveWithThatThrowsComputerMove)
{
    const std::vector<int> moves = {3, 1, 2, 2, 3, 1, 1};
    const float draws[] = {0.9f, 0.1f, 0.5f, 0.7f, 0.3f, 0.95f, 0.05f};
    std::vector<std::string> oneByOne;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        random.values.push_back(draws[i]);
        click(moves[i]);
        oneByOne.push_back(state.lblGiocoPC);
    }
    ASSERT_NE(std::count(oneByOne.begin(), oneByOne.end(), oneByOne[0]), 7) << "a run that tells nothing";

    model = OpponentModel();
    state = MatchState();
    random.values.assign(std::begin(draws), std::end(draws));
    EXPECT_EQ(PlayMoves(model, state, moves, pick), oneByOne);
}

// A human who always plays rock is soon answered with paper most of the time.
TEST_F(ModelRun, LearnsAPlayerWhoAlwaysPlaysRock)
{
    velbrano::SeededRandom seeded;
    seeded.seed(7);
    const Picker draw = [&](int n) { return ClockPick(n, seeded, clock); };
    PlayMoves(model, state, std::vector<int>(200, 2), draw);
    const std::vector<std::string> answers = PlayMoves(model, state, std::vector<int>(100, 2), draw);
    EXPECT_GT(std::count(answers.begin(), answers.end(), "3"), 80);
}

TEST_F(ModelRun, TheComputersMoveDoesNotDependOnTheClick)
{
    for (const char* previous : {"", "V", "P", "S"}) {
        std::string chosen[4];
        for (int h = 1; h <= 3; ++h) {
            OpponentModel m;
            MatchState s = After(previous, "2");
            random.values = {0.41f};
            clock.m = 17;
            clock.s = 42;
            PlayModel(m, s, h, pick);
            RecordThrow(s, h);
            chosen[h] = s.lblGiocoPCVecchio;
        }
        EXPECT_EQ(chosen[1], chosen[2]) << "previous " << previous;
        EXPECT_EQ(chosen[2], chosen[3]) << "previous " << previous;
    }
}

// Only a hand-edited file can bring a group to the 32-bit limit; there the counter stops
// growing, so the next draw still has a total it can draw from.
TEST(LearnFromClick, AGroupAtTheThirtyTwoBitLimitStopsGrowing)
{
    OpponentModel m;
    m.lblStato(1).text = "2147483643"; // with the other two at "2": the largest sum there is
    m.lblIniziali(1).text = "2147483643";
    MatchState s = After("V", "1");
    LearnFromClick(m, s, 2); // ">" into lblStato(1)
    LearnFromClick(m, s, 1);
    EXPECT_EQ(m.lblStato(1).text, "2147483643");
    EXPECT_EQ(m.lblStato(1).back, colors::LightGreen);
    EXPECT_EQ(m.lblIniziali(1).text, "2147483643");
    EXPECT_EQ(m.lblIniziali(2).text, "2"); // its group was full too when rock was clicked
    ChooseComputerMove(m, s, Fixed(2147483647));
    EXPECT_EQ(m.lblTotaleStato, "2147483647");

    m.lblStato(2).text = "1"; // one below the limit: still counted
    LearnFromClick(m, s, 1);
    EXPECT_EQ(m.lblStato(2).text, "2");

    m.lblStato(3).text = "1"; // the group's own third counter decides, not the next group's "2"
    LearnFromClick(m, s, 1);
    EXPECT_EQ(m.lblStato(2).text, "3");
}
