#include "engine/match_history.h"

#include <cassert>
#include <stdexcept>

#include "engine/match_state.h"

namespace velbrano {

MatchHistory::MatchHistory()
{
    for (int k = 1; k <= 20; ++k) {
        HistoryEntry& e = entries(k);
        const int d = DesignDifference(k);
        e.visible = false;
        e.lblPosizione = std::to_string(d);
        e.colour = static_cast<std::int32_t>(k <= 10 ? colors::MarkerGreen : colors::MarkerRed);
        e.lblGiocate = std::to_string(k);
        e.top = static_cast<float>(HistoryRow(d));
    }
}

void CountMatch(std::string& counter)
{
    if (WholeNumber(counter) < kMaxMatchCounter)
        AddPoint(counter);
}

int HistoryRow(int d)
{
    if (d >= 1 && d <= 10)
        return 3675 - 315 * d;
    if (d <= -1 && d >= -10)
        return 3360 + 315 * -d;
    throw std::out_of_range("no chart row for a difference of " + std::to_string(d));
}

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
