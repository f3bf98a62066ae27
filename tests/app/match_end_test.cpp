// The end of a match: the announcement, the 20-match chart and the two saves.
#include "support/game_fixture.h"

using namespace velbrano;
using velbrano::testing::GameTest;

// Every test here begins with the game already started up.
class MatchEndTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        startUp();
    }

    // Ends match number n with the given final points; returns the two files it saved.
    SavedFiles endMatch(int n, int human, int computer)
    {
        // lblVittoria becomes "H" only when the human has exactly 10 points, so every caller gives
        // 10 to the winner.
        game->history().lblPartita = std::to_string(n);
        state().lblPuntiH = std::to_string(human);
        state().lblPuntiPc = std::to_string(computer);
        state().lblVittoria = human == 10 ? "H" : "Pc";
        game->EndMatch();
        return savedFiles();
    }
};

TEST_F(MatchEndTest, AHumanWinIsAnnouncedCountedAndCharted)
{
    // Starting from 9, one more human win should bring the counter to 10.
    game->history().lblPartiteVinteH = "9";
    endMatch(1, 10, 0);
    EXPECT_EQ(game->history().lblPartiteVinteH, "10");
    EXPECT_EQ(scene()[w().lblPartiteVinteH].text, "10");
    EXPECT_EQ(scene()[w().lblGo].text, "Hai vinto!");
    EXPECT_EQ(scene()[w().lblGo].back, colors::LightGreen);
    EXPECT_EQ(scene()[w().lblPartiteVinteH].back, colors::LightGreen);
    EXPECT_EQ(scene()[w().lblPartiteVintePc].back, colors::LightYellow);
    EXPECT_TRUE(shown(w().lblScritteVarie.vittorieH));
    EXPECT_FALSE(shown(w().lblScritteVarie.vittoriePc));
    EXPECT_TRUE(shown(w().lblPartiteVinteH) && shown(w().lblPartiteVintePc) && shown(w().lblGo));
    EXPECT_TRUE(shown(w().cmdIniziaPartita));

    const HistoryEntry& entry = game->history().entries(1);
    EXPECT_TRUE(entry.visible);
    // The position is the human's points minus the computer's: here 10 - 0 gives "10", and 9 - 10
    // in the next test gives "-1".
    EXPECT_EQ(entry.lblPosizione, "10");
    EXPECT_EQ(entry.top, 525.0f);
    // 0x00C000 is 49152, the colour number that appears in the saved history files below, and
    // 0x0000FF is 255.
    EXPECT_EQ(entry.colour, 0x00C000);
    EXPECT_TRUE(shown(w().ShpVittorie(1)));
    EXPECT_EQ(scene()[w().ShpVittorie(1)].fill, colors::MarkerGreen);
    EXPECT_EQ(scene()[w().ShpVittorie(1)].rect.top, 525.0f);
}

TEST_F(MatchEndTest, AComputerWinByOneIsARedMarkerJustBelowTheAxis)
{
    endMatch(1, 9, 10);
    EXPECT_EQ(scene()[w().lblGo].text, "Hai perso!");
    EXPECT_EQ(scene()[w().lblGo].back, colors::LightRed);
    EXPECT_EQ(scene()[w().lblPartiteVintePc].back, colors::LightRed);
    EXPECT_EQ(scene()[w().lblPartiteVinteH].back, colors::LightYellow);
    EXPECT_TRUE(shown(w().lblScritteVarie.vittoriePc));
    EXPECT_FALSE(shown(w().lblScritteVarie.vittorieH));
    EXPECT_EQ(game->history().lblPartiteVintePc, "1");
    const HistoryEntry& entry = game->history().entries(1);
    EXPECT_EQ(entry.lblPosizione, "-1");
    EXPECT_EQ(entry.top, 3675.0f);
    EXPECT_EQ(entry.colour, 0x0000FF);
    EXPECT_EQ(scene()[w().ShpVittorie(1)].fill, colors::MarkerRed); // green at design
    EXPECT_EQ(scene()[w().ShpVittorie(1)].rect.top, 3675.0f);
}

// The colours of the two match counters and of the announcement follow the latest winner,
// whoever won the match before.
TEST_F(MatchEndTest, TheCountersColoursFollowTheLatestWinner)
{
    struct End {
        int human, computer;
        Color humanBack, computerBack, announcementBack;
    };
    // Each row's expected colours depend only on that match's winner, whatever the row before it
    // was.
    const End ends[] = {
        {9, 10, colors::LightYellow, colors::LightRed, colors::LightRed},
        {10, 9, colors::LightGreen, colors::LightYellow, colors::LightGreen},
        {3, 10, colors::LightYellow, colors::LightRed, colors::LightRed},
    };
    int n = 0;
    for (const End& e : ends) {
        endMatch(++n, e.human, e.computer);
        EXPECT_EQ(scene()[w().lblPartiteVinteH].back, e.humanBack) << "match " << n;
        EXPECT_EQ(scene()[w().lblPartiteVintePc].back, e.computerBack) << "match " << n;
        EXPECT_EQ(scene()[w().lblGo].back, e.announcementBack) << "match " << n;
    }
}

TEST_F(MatchEndTest, TheFirstMatchFillsOnlyTheFirstEntry)
{
    // The whole history is copied, so each of entries 2 to 20 can be compared field by field with
    // what it was before.
    const MatchHistory before = game->history();
    endMatch(1, 10, 4);
    for (int k = 2; k <= 20; ++k)
        EXPECT_EQ(game->history().entries(k), before.entries(k)) << k;
}

TEST_F(MatchEndTest, TheChartScrollsFromTheTwentyFirstMatch)
{
    for (int n = 1; n <= 20; ++n)
        endMatch(n, n % 2 ? 10 : n % 10, n % 2 ? n % 10 : 10);
    const MatchHistory after20 = game->history();
    for (int k = 1; k <= 20; ++k)
        EXPECT_EQ(after20.entries(k).lblGiocate, std::to_string(k));

    // The 21st match moves every entry one column to the left and puts itself in column 20, with
    // the position 10 - 3 = 7.
    endMatch(21, 10, 3);
    for (int k = 1; k <= 19; ++k) {
        const HistoryEntry& entry = game->history().entries(k);
        EXPECT_EQ(entry.lblPosizione, after20.entries(k + 1).lblPosizione);
        EXPECT_EQ(entry.colour, after20.entries(k + 1).colour);
        EXPECT_EQ(entry.top, after20.entries(k + 1).top);
        EXPECT_EQ(entry.lblGiocate, after20.entries(k + 1).lblGiocate);
    }
    EXPECT_EQ(game->history().entries(20).lblGiocate, "21");
    EXPECT_EQ(game->history().entries(20).lblPosizione, "7");

    // After four more matches the chart has scrolled five times, so column k shows match k + 5.
    for (int n = 22; n <= 25; ++n)
        endMatch(n, 10, 0);
    for (int k = 1; k <= 20; ++k)
        EXPECT_EQ(scene()[w().lblGiocate(k)].text, std::to_string(k + 5));
}

TEST_F(MatchEndTest, ScrollingCopiesNoVisibleFlags)
{
    // The flags are set unlike those of a chart in play, so any flag that moved with its row would
    // show up.
    game->history().entries(2).visible = false;
    game->history().entries(1).visible = true;
    endMatch(21, 10, 0);
    EXPECT_TRUE(game->history().entries(1).visible);
    EXPECT_FALSE(game->history().entries(2).visible);
}

TEST_F(MatchEndTest, PastTheSixteenBitRangeTheChartKeepsScrolling)
{
    // The numbers go past 16 bits and past any integer type, and column 20 must take each one as
    // text, unchanged.
    for (const char* n : {"32767", "32768", "99999999999999999999"}) {
        game->history().lblPartita = n;
        state().lblPuntiH = "10";
        state().lblPuntiPc = "5";
        state().lblVittoria = "H";
        game->EndMatch();
        savedFiles();
        EXPECT_EQ(game->history().entries(20).lblGiocate, n);
        EXPECT_EQ(game->history().entries(20).lblPosizione, "5");
    }
    // AddPoint counts on the text: "32767" becomes "32768" and does not wrap.
    AddPoint(game->history().lblPartita = "32767");
    EXPECT_EQ(game->history().lblPartita, "32768");
}

TEST_F(MatchEndTest, BothFilesAreSavedAfterEveryMatch)
{
    const SavedFiles saved = endMatch(1, 10, 6);
    EXPECT_EQ(saved.history, FormatMatchHistory(game->history()));
    EXPECT_EQ(saved.model, FormatOpponentModel(game->model()));
    // The 25 characters are a first field "1", then entry 1's visible flag, its position 10 - 6 =
    // "4", and its colour 49152.
    EXPECT_EQ(saved.history.substr(0, 25), "\"1\"\r\n#TRUE#\r\n\"4\"\r\n49152\r\n");
}

// A match played by clicks ends by writing both files anew: the chart with its new entry and
// counters, and the model with what the match taught it, byte for byte.
TEST_F(MatchEndTest, TheEndOfAMatchWritesWhatItChangedInBothFiles)
{
    random.pick(1, 4);
    game->StartMatch();
    state().lblPuntiH = "8";
    throwMoves(2, "1");       // rock beats scissors: the ninth point
    nextThrow();
    throwMoves(2, "1", 1, 2); // rock again after a won throw on scissors, ">": the tenth
    EXPECT_EQ(sounds.played(), (std::vector<int>{14, 0, 14, 16}));
    EXPECT_TRUE(shown(w().lblScritteVarie.vittorieH)); // the human's "Vittorie", hidden since the start
    EXPECT_FALSE(shown(w().lblScritteVarie.vittoriePc));
    EXPECT_EQ(scene()[w().lblPuntiH].text, "10");

    // After the first field, each entry is written as its visible flag, position, colour and match
    // number. Entries 2 to 20 are written untouched: positions 2 to 10, then 10 - k (from -1 at k
    // = 11 to -10 at k = 20), with colour 49152 above the axis and 255 below it.
    std::string history = "\"1\"\r\n#TRUE#\r\n\"10\"\r\n49152\r\n\"1\"\r\n";
    for (int k = 2; k <= 20; ++k) {
        history += "#FALSE#\r\n\"" + std::to_string(k <= 10 ? k : 10 - k) + "\"\r\n";
        history += (k <= 10 ? "49152\r\n\"" : "255\r\n\"") + std::to_string(k) + "\"\r\n";
    }
    history += "\"0\"\r\n\"1\"\r\n"; // the computer's match wins, then the human's
    // Rock played twice, and once after a won throw against scissors: lblStato(1).
    std::string model = "\"2\"\r\n\"4\"\r\n\"2\"\r\n\"3\"\r\n";
    // The 26 lines that follow, one for each k from 2 to 27, complete the model file.
    for (int k = 2; k <= 27; ++k)
        model += "\"2\"\r\n";

    const SavedFiles saved = savedFiles();
    EXPECT_EQ(saved.history, history);
    EXPECT_EQ(saved.model, model);
}

TEST_F(MatchEndTest, AFailedSaveIsReportedAndTheGameDoesNotCarryOn)
{
    random.pick(1, 4);
    game->StartMatch();
    EXPECT_EQ(sounds.played(), std::vector<int>{14});
    // A plain file named like the folder makes every save fail, so both files stay unwritten and
    // savedFiles finds nothing.
    std::filesystem::remove_all(folder.path() / "Velbrano");
    std::ofstream(folder.path() / "Velbrano") << "a file where the folder should be";
    EXPECT_THROW(endMatch(1, 10, 6), SaveError);
    EXPECT_FALSE(shown(w().cmdIniziaPartita));
    EXPECT_EQ(savedFiles().history, "");
}

// Whichever save fails, the player still sees how the match ended behind the error, and is not
// offered another match.
TEST_F(MatchEndTest, AFailedSaveLeavesTheResultOnScreenAndNoNewMatch)
{
    // historySaved marks the case where Partite.txt is written before the model file fails, so the
    // history on disk changes even though a SaveError is thrown.
    const struct {
        const char* blocked;
        bool historySaved;
    } cases[] = {{"Partite.txt", false}, {"MemoriaVelbrano.txt", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocked);
        startUp();
        random.pick(1, 4);
        game->StartMatch();
        sounds.clear();
        const std::filesystem::path blocked = folder.path() / "Velbrano" / c.blocked;
        const std::string original = read(c.blocked);
        const std::string historyBefore = read("Partite.txt");
        std::filesystem::remove(blocked);
        // A folder in the file's place makes writing that file fail, while the other file stays
        // writable.
        std::filesystem::create_directories(blocked / "a folder where the file should be");

        EXPECT_THROW(endMatch(1, 6, 10), SaveError);
        EXPECT_EQ(scene()[w().lblPuntiPc].text, "10");
        EXPECT_EQ(scene()[w().lblPartiteVintePc].text, game->history().lblPartiteVintePc);
        EXPECT_NE(game->history().lblPartiteVintePc, "0");
        EXPECT_TRUE(shown(w().ShpVittorie(1)));
        EXPECT_EQ(scene()[w().lblGo].text, "Hai perso!");
        EXPECT_FALSE(shown(w().cmdIniziaPartita));
        if (c.historySaved) {
            EXPECT_NE(read("Partite.txt"), historyBefore);
        }

        // Restoring the blocked file lets the next case's startUp read a valid folder.
        std::filesystem::remove_all(blocked);
        write(c.blocked, original); // and the test has seen both files
    }
}

class ScaledMatchEndTest : public MatchEndTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // At this screen size the chart rows are scaled by 1.25, the factor scaledRow uses below.
        screen.width = 19200;
        screen.height = 14400;
        startUp();
    }
};

TEST_F(ScaledMatchEndTest, MarkersFollowTheScreenHeight)
{
    endMatch(1, 10, 9);
    // 10 - 9 gives position 1, and 4200 is that row's top times 1.25.
    EXPECT_EQ(game->history().entries(1).top, 4200.0f);
    EXPECT_EQ(scene()[w().ShpVittorie(1)].rect.top, 4200.0f);
}

// Past the 20th match the markers move left with their rows: each keeps the top it was given
// when its match ended, scaled once, and only the newest is scaled then.
TEST_F(ScaledMatchEndTest, TheChartScrollsWithEachMarkerScaledOnce)
{
    // A marker's expected top is its position's row times 1.25. If a marker were scaled again each
    // time the chart scrolled, its top would differ from this value.
    const auto scaledRow = [](const HistoryEntry& e) { return HistoryRow(std::stoi(e.lblPosizione)) * 1.25f; };
    for (int n = 1; n <= 23; ++n)
        endMatch(n, n % 2 ? 10 : n % 10, n % 2 ? n % 10 : 10);
    for (int k = 1; k <= 20; ++k) {
        const HistoryEntry& entry = game->history().entries(k);
        EXPECT_EQ(entry.lblGiocate, std::to_string(k + 3));
        EXPECT_EQ(entry.top, scaledRow(entry)) << "column " << k << ", " << entry.lblPosizione;
        EXPECT_EQ(scene()[game->elements().ShpVittorie(k)].rect.top, entry.top) << "column " << k;
    }
}

// Counters at the largest value the history file holds stay there through a whole match, so
// the game never saves a file that its next start would refuse.
TEST_F(GameTest, MatchCountersAtTheLimitStayReadableAfterAMatch)
{
    for (const bool humanWins : {true, false}) {
        MatchHistory limit;
        // 2147483647 is the largest 32-bit signed value.
        limit.lblPartita = limit.lblPartiteVinteH = limit.lblPartiteVintePc = "2147483647";
        write("Partite.txt", FormatMatchHistory(limit));
        startUp();
        random.pick(1, 4);
        game->StartMatch();
        // Starting a match at the limit leaves the counter there instead of going past it.
        EXPECT_EQ(game->history().lblPartita, "2147483647");
        EXPECT_EQ(scene()[w().lblScritteVarie.matchTitle].text, "Partita n. 2147483647");
        if (humanWins) {
            state().lblPuntiH = "9";
            throwMoves(1, "3", 1, 2);
        } else {
            state().lblPuntiPc = "9";
            throwMoves(1, "2", 1, 12);
        }
        ASSERT_TRUE(shown(w().cmdIniziaPartita)) << "the match did not end";
        sounds.clear();

        MatchHistory saved;
        // The saved history must parse back, with all three counters still at the limit and column
        // 20 at the limit as well.
        ASSERT_NO_THROW(ParseMatchHistory(savedFiles().history, "Partite.txt", saved));
        EXPECT_EQ(saved.lblPartita, "2147483647");
        EXPECT_EQ(saved.lblPartiteVinteH, "2147483647");
        EXPECT_EQ(saved.lblPartiteVintePc, "2147483647");
        EXPECT_EQ(saved.entries(20).lblGiocate, "2147483647");
        EXPECT_EQ(saved.entries(20).lblPosizione, humanWins ? "10" : "-10");
        // The next start-up must accept the file that this match saved.
        EXPECT_NO_THROW(startUp());
    }
}
