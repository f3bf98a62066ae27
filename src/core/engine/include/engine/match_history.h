#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/color.h"
#include "engine/indexed.h"

namespace velbrano {

// One column of the 20-match chart: the marker, its value and the match number under it.
struct HistoryEntry {
    bool visible = false;       // ShpVittorie(k) shown
    std::string lblPosizione;   // final point difference, "1".."10" or "-1".."-10"
    std::int32_t colour = 0;    // marker fill, 0x00C000 or 0x0000FF
    std::string lblGiocate;     // x-axis caption: the match number
    float top = 0;              // marker top in twips, already scaled to the screen
    bool operator==(const HistoryEntry&) const = default;
};

// The match counter, the two match-win counters and the chart of the last 20 matches.
struct MatchHistory {
    MatchHistory(); // the design values
    std::string lblPartita = "0";
    std::string lblPartiteVinteH = "0";
    std::string lblPartiteVintePc = "0";
    Indexed<HistoryEntry, 20> entries;
    bool operator==(const MatchHistory&) const = default;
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
