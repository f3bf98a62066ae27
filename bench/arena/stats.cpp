#include "stats.h"

#include <cmath>

namespace velbrano::arena {

namespace {
constexpr double kZ = 1.959963984540054; // the normal quantile of 97.5 %
}

Estimate WilsonInterval(long long successes, long long n)
{
    if (n <= 0)
        return {};
    const double p = static_cast<double>(successes) / static_cast<double>(n);
    const double z2n = kZ * kZ / static_cast<double>(n);
    const double centre = (p + z2n / 2) / (1 + z2n);
    const double half = kZ * std::sqrt(p * (1 - p) / static_cast<double>(n) + z2n / (4 * static_cast<double>(n))) / (1 + z2n);
    return {p, centre - half, centre + half};
}

Estimate RatioInterval(const std::vector<MatchPart>& parts)
{
    const auto m = static_cast<double>(parts.size());
    double amount = 0;
    double throws = 0;
    for (const MatchPart& part : parts) {
        amount += part.amount;
        throws += part.throws;
    }
    if (parts.size() < 2 || throws <= 0)
        return {};
    const double r = amount / throws;
    double squares = 0;
    for (const MatchPart& part : parts) {
        const double residual = part.amount - r * part.throws;
        squares += residual * residual;
    }
    const double meanThrows = throws / m;
    const double se = std::sqrt(squares / (m * (m - 1))) / meanThrows;
    return {r, r - kZ * se, r + kZ * se};
}

} // namespace velbrano::arena
