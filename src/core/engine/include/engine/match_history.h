#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/color.h"
#include "engine/indexed.h"

namespace velbrano {

// The chart of the last 20 matches in design twips, shared by the history, which places its
// markers, and the window's design, which draws the chart around them.
namespace chart {
inline constexpr int kLeft = 840;      // left edge of the chart, and of the first column
inline constexpr int kColumn = 315;    // from one column (a match) to the next
inline constexpr int kRow = 315;       // from one row (a point of difference) to the next
inline constexpr int kMiddle = 3675;   // the line between the human's wins above and the computer's below
inline constexpr int kMarker = 330;    // a marker's width and height, and an axis label's
inline constexpr int kTop = 525;       // top edge of the chart
inline constexpr int kWidth = 6315;    // the chart's width, and its height
inline constexpr int kGrid = 630;      // from one vertical grid line to the next
} // namespace chart

// A marker's colour as the history file keeps it: a signed 32-bit number, of which the window
// shows the low 24 bits (a Color). A hand-written file may hold any such number, negative
// ones included, and it is written back as it was read.
using SavedColour = std::int32_t;
constexpr SavedColour SavedColourOf(Color c) { return static_cast<SavedColour>(c); }
constexpr Color ColourOf(SavedColour saved) { return static_cast<Color>(saved) & 0xFFFFFF; }

// One column of the 20-match chart: the marker, its value and the match number under it.
struct HistoryEntry {
    bool visible = false;       // ShpVittorie(k) shown
    std::string lblPosizione;   // final point difference, "1".."10" or "-1".."-10"
    SavedColour colour = 0;     // marker fill, colors::MarkerGreen or colors::MarkerRed
    std::string lblGiocate;     // x-axis caption: the match number
    float top = 0;              // marker top in twips, already scaled to the screen
    bool operator==(const HistoryEntry&) const = default;
};

// The match counter, the two match-win counters and the chart of the last 20 matches.
struct MatchHistory {
    MatchHistory(); // the design values
    std::string lblPartita = "0";        // the match being played, or the last one
    std::string lblPartiteVinteH = "0";  // matches the human has won
    std::string lblPartiteVintePc = "0"; // matches the computer has won
    Indexed<HistoryEntry, 20> entries;   // the chart's columns, oldest first
    bool operator==(const MatchHistory&) const = default;

    // Places every marker on the row its difference names, at the screen's vertical scale
    // (1 on the design screen); a column whose caption names no difference keeps its top, scaled.
    void PlaceMarkers(double scale);

    // Writes match lblPartita, just ended with this final point difference (the human's points
    // less the computer's), into the chart: its column is the match's own up to the 20th; from
    // the 21st on, the columns scroll left and the newest is always column 20. Only the new
    // marker is scaled: the ones that move over were scaled when they were placed.
    void Record(long long difference, bool humanWon, double scale);
};

// The largest match counter (lblPartita, lblPartiteVinteH, lblPartiteVintePc) that the saved
// history holds. A counter stops there: writing one more would give a file the next start
// refuses, and play would need a thousand years to get there.
inline constexpr long long kMaxMatchCounter = 2147483647;

// Adds one to a match counter held as whole-number text, stopping at kMaxMatchCounter.
void CountMatch(std::string& counter);

// Top of a marker in design twips for a final point difference d (1..10 or -1..-10).
int HistoryRow(int d);

// The difference the chart's row k (1..20) stands for in the design: rows 1..10 are the human's
// wins by 1..10 points, rows 11..20 the computer's, -1..-10. The design places entry k's marker
// and the y-axis label k on that row.
constexpr int DesignDifference(int k) { return k <= 10 ? k : -(k - 10); }

// The difference a caption names, when it is one of the twenty texts "1".."10", "-1".."-10".
std::optional<int> DifferenceOf(const std::string& caption);

} // namespace velbrano
