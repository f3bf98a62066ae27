/*
 * Builds the 20-column match chart, places its markers and writes each finished match into it. The
 * constructor gives column k the difference DesignDifference(k) and its design row; PlaceMarkers
 * moves every marker onto the row its caption names and scales it to the screen; Record writes the
 * match just ended, scrolling the columns once past the twentieth. HistoryRow turns a difference
 * into twips, and DifferenceOf reads one back from a caption.
 */
#include "engine/match_history.h"

#include <cassert>
#include <charconv>
#include <stdexcept>

#include "engine/match_state.h"

namespace velbrano {

MatchHistory::MatchHistory()
{
    // Column 5 gets "5", green, top 3675 - 315 * 5 = 2100; column 12 gets "-2", red, top 3675 +
    // 315 * 1 = 3990.
    for (int k = 1; k <= 20; ++k) {
        HistoryEntry& e = entries(k);
        const int d = DesignDifference(k);
        e.visible = false;
        e.lblPosizione = std::to_string(d);
        e.colour = SavedColourOf(k <= 10 ? colors::MarkerGreen : colors::MarkerRed);
        e.lblGiocate = std::to_string(k);
        e.top = static_cast<float>(HistoryRow(d));
    }
}

namespace {

// The match number, which may grow past any fixed width: the chart only needs to know
// whether it is still within the first twenty.
long long MatchNumber(const std::string& text)
{
    long long n = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // A number too long for long long is surely past twenty, so the scrolling branch is taken.
    if (ec == std::errc::result_out_of_range)
        return 21; // far past twenty
    if (ec != std::errc() || ptr != text.data() + text.size())
        throw std::logic_error("match number is not a whole number: \"" + text + "\"");
    return n;
}

// The layout keeps single precision: the product is taken in double, then stored back as float.
float Scaled(float top, double scale) { return static_cast<float>(static_cast<double>(top) * scale); }

} // namespace

void MatchHistory::PlaceMarkers(double scale)
{
    for (HistoryEntry& entry : entries) {
        if (const auto d = DifferenceOf(entry.lblPosizione))
            entry.top = static_cast<float>(HistoryRow(*d));
        // Runs for every column, so each call multiplies the tops by scale again.
        entry.top = Scaled(entry.top, scale);
    }
}

void MatchHistory::Record(long long difference, bool humanWon, double scale)
{
    const long long n = MatchNumber(lblPartita);
    int k = static_cast<int>(n);
    // From the 21st match on, columns 2..20 move to 1..19; each column keeps its own visible flag.
    if (n > 20) {
        for (int j = 1; j <= 19; ++j) {
            HistoryEntry& to = entries(j);
            const HistoryEntry& from = entries(j + 1);
            to.colour = from.colour;
            to.top = from.top;
            to.lblGiocate = from.lblGiocate;
            to.lblPosizione = from.lblPosizione;
        }
        // Up to match 20 a column keeps its design caption k, which is the match's own number.
        entries(20).lblGiocate = lblPartita;
        k = 20;
    }
    HistoryEntry& entry = entries(k);
    entry.lblPosizione = std::to_string(difference);
    // HistoryRow throws for a difference outside 1..10 and -1..-10, a draw of 0 included.
    entry.top = Scaled(static_cast<float>(HistoryRow(static_cast<int>(difference))), scale);
    entry.colour = SavedColourOf(humanWon ? colors::MarkerGreen : colors::MarkerRed);
    entry.visible = true;
}

void CountMatch(std::string& counter)
{
    // A counter already at the maximum stays as it is.
    if (WholeNumber(counter) < kMaxMatchCounter)
        AddPoint(counter);
}

int HistoryRow(int d)
{
    // d = 1 gives 3360; d = 10 gives 525, the chart's top; d = -1 gives 3675; d = -10 gives 6510.
    if (d >= 1 && d <= 10)
        return chart::kMiddle - chart::kRow * d;
    if (d <= -1 && d >= -10)
        return chart::kMiddle + chart::kRow * (-d - 1);
    throw std::out_of_range("no chart row for a difference of " + std::to_string(d));
}

// Only the exact texts match: "01" or "+3" give nullopt.
std::optional<int> DifferenceOf(const std::string& caption)
{
    for (int d = 1; d <= 10; ++d) {
        if (caption == std::to_string(d))
            return d;
        if (caption == std::to_string(-d))
            return -d;
    }
    return std::nullopt;
}

} // namespace velbrano
