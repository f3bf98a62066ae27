/*
 * Gives 95 % intervals in three ways: Wilson's score interval for independent trials, and two
 * intervals for a ratio of sums that take matches as units, one from the ratio estimator's
 * variance and one from a seeded percentile bootstrap. Input too small for an interval returns an
 * all-zero Estimate.
 */
#include "stats.h"

#include <algorithm>
#include <cmath>
#include <random>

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
    // For 5 successes in 10, p = 0.5 and z2n ≈ 0.384, which gives a centre of 0.5, a half-width of
    // ≈ 0.263 and an interval of about 0.237 to 0.763.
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
    // The variance divides by m − 1, so a single unit or no throws at all yields no interval.
    if (parts.size() < 2 || throws <= 0)
        return {};
    const double r = amount / throws;
    double squares = 0;
    for (const MatchPart& part : parts) {
        const double residual = part.amount - r * part.throws;
        squares += residual * residual;
    }
    const double meanThrows = throws / m;
    // The squared residuals of each match from the pooled ratio give the standard error, sqrt(sum
    // / (m(m − 1))) divided by the mean throws per match.
    const double se = std::sqrt(squares / (m * (m - 1))) / meanThrows;
    return {r, r - kZ * se, r + kZ * se};
}

Estimate BootstrapRatioInterval(const std::vector<MatchPart>& parts, std::uint32_t seed, int resamples)
{
    double amount = 0;
    double throws = 0;
    for (const MatchPart& part : parts) {
        amount += part.amount;
        throws += part.throws;
    }
    if (parts.size() < 2 || throws <= 0 || resamples < 2)
        return {};
    std::mt19937 dice(seed);
    const auto n = static_cast<std::uint64_t>(parts.size());
    std::vector<double> ratios;
    ratios.reserve(static_cast<std::size_t>(resamples));
    // Resamples without throws are discarded and drawn again, so exactly `resamples` ratios are
    // kept.
    while (static_cast<int>(ratios.size()) < resamples) {
        double a = 0;
        double t = 0;
        for (std::uint64_t k = 0; k < n; ++k) {
            // A unit index from the top bits, the same on every standard library.
            const MatchPart& part = parts[static_cast<std::size_t>((dice() * n) >> 32)];
            a += part.amount;
            t += part.throws;
        }
        if (t > 0) // a resample of units with no throws at all has no ratio
            ratios.push_back(a / t);
    }
    std::sort(ratios.begin(), ratios.end());
    const auto at = [&](double share) {
        // The share is rounded to an index: with 4000 resamples, 0.025 gives 100 and 0.975 gives
        // 3899.
        return ratios[static_cast<std::size_t>(std::lround(share * static_cast<double>(resamples - 1)))];
    };
    // The value is the ratio of the full sample, not the mean of the resamples.
    return {amount / throws, at(0.025), at(0.975)};
}

} // namespace velbrano::arena
