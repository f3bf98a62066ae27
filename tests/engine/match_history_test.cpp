// The chart of the last 20 matches: its rows and captions, what the end of a match writes into
// it, and the match counter.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/match_history.h"

using namespace velbrano;

// Up to the 20th match, a match's column is its own number; the other columns stay as they were.
TEST(MatchHistoryRecord, WritesTheMatchIntoItsOwnColumnUpToTheTwentieth)
{
    MatchHistory h;
    const MatchHistory before = h;
    h.lblPartita = "7";
    h.Record(4, true, 1.0);
    const HistoryEntry& e = h.entries(7);
    EXPECT_TRUE(e.visible);
    EXPECT_EQ(e.lblPosizione, "4");
    EXPECT_EQ(e.top, static_cast<float>(HistoryRow(4)));
    EXPECT_EQ(ColourOf(e.colour), colors::MarkerGreen);
    EXPECT_EQ(e.lblGiocate, "7");
    for (int k = 1; k <= 20; ++k) {
        if (k != 7) {
            EXPECT_EQ(h.entries(k), before.entries(k)) << k;
        }
    }
}

// From the 21st on the columns move left with what they show, their tops as they were (scaled
// once already), and the newest, scaled now, is column 20 under its own number.
TEST(MatchHistoryRecord, FromTheTwentyFirstTheColumnsScrollAndOnlyTheNewOneIsScaled)
{
    MatchHistory h;
    for (int k = 1; k <= 20; ++k)
        h.entries(k) = {k % 3 != 0, std::to_string(k % 10 + 1), SavedColourOf(k), std::to_string(k + 100),
                        10.0f * static_cast<float>(k)};
    const MatchHistory before = h;
    h.lblPartita = "121";
    h.Record(-3, false, 1.25);
    for (int k = 1; k <= 19; ++k) {
        const HistoryEntry& e = h.entries(k);
        const HistoryEntry& from = before.entries(k + 1);
        EXPECT_EQ(e.lblPosizione, from.lblPosizione) << k;
        EXPECT_EQ(e.colour, from.colour) << k;
        EXPECT_EQ(e.lblGiocate, from.lblGiocate) << k;
        EXPECT_EQ(e.top, from.top) << k;
        EXPECT_EQ(e.visible, before.entries(k).visible) << k; // the flags stay where they were
    }
    const HistoryEntry& newest = h.entries(20);
    EXPECT_TRUE(newest.visible);
    EXPECT_EQ(newest.lblPosizione, "-3");
    EXPECT_EQ(newest.top, static_cast<float>(HistoryRow(-3)) * 1.25f);
    EXPECT_EQ(ColourOf(newest.colour), colors::MarkerRed);
    EXPECT_EQ(newest.lblGiocate, "121");
}

// Start-up puts every marker on the row its caption names, at the screen's scale; a caption
// that names no difference keeps the loaded top, scaled like the rest.
TEST(MatchHistoryPlaceMarkers, PutsEachMarkerOnItsRowAtTheScreensScale)
{
    MatchHistory h;
    h.entries(1).lblPosizione = "-10";
    h.entries(2).lblPosizione = "0";
    h.entries(2).top = 1000;
    h.PlaceMarkers(2.0);
    EXPECT_EQ(h.entries(1).top, 2.0f * static_cast<float>(HistoryRow(-10)));
    EXPECT_EQ(h.entries(2).top, 2000.0f);
    EXPECT_EQ(h.entries(3).top, 2.0f * static_cast<float>(HistoryRow(3)));
}

TEST(HistoryRow, TwentyRowsAndNoneForZero)
{
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(HistoryRow(k), 3675 - 315 * k);
        EXPECT_EQ(HistoryRow(-k), 3360 + 315 * k);
    }
    EXPECT_EQ(HistoryRow(1), 3360);
    EXPECT_EQ(HistoryRow(-10), 6510);
    EXPECT_THROW(HistoryRow(0), std::out_of_range);
    EXPECT_THROW(HistoryRow(11), std::out_of_range);
}

// The caption of a saved marker gives its row only when it is one of the twenty differences a
// match can end with; anything else (a hand edit) leaves the marker on its design row.
TEST(DifferenceOf, ReadsTheTwentyCaptionsAndNothingElse)
{
    for (int d = 1; d <= 10; ++d) {
        EXPECT_EQ(DifferenceOf(std::to_string(d)), d);
        EXPECT_EQ(DifferenceOf(std::to_string(-d)), -d);
    }
    for (const char* caption : {"0", "-0", "11", "-11", "+1", "01", "1 ", ""})
        EXPECT_EQ(DifferenceOf(caption), std::nullopt) << '"' << caption << '"';
}

TEST(CountMatch, CountsNumericallyAndStopsWhereTheHistoryFileEnds)
{
    const std::pair<const char*, const char*> cases[] = {
        {"0", "1"}, {"9", "10"}, {"32767", "32768"}, {"2147483646", "2147483647"}, {"2147483647", "2147483647"}};
    for (const auto& [before, after] : cases) {
        std::string counter = before;
        CountMatch(counter);
        EXPECT_EQ(counter, after) << before;
    }
}
