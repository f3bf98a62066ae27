#pragma once
#include <cstdint>
#include <vector>

namespace velbrano::arena {

// A share with its 95 % interval.
struct Estimate {
    double value = 0;
    double low = 0;
    double high = 0;
};

// Share of successes among n independent trials, with Wilson's score interval.
Estimate WilsonInterval(long long successes, long long n);

// One unit's part of a ratio (a match's, a person's): its numerator (throws won, or won minus
// lost) and its throws.
struct MatchPart {
    double amount = 0;
    double throws = 0;
};

// The ratio of the sums over all matches. Throws of one match are not independent of each
// other, so the interval treats the matches as the units (the ratio estimator's variance).
Estimate RatioInterval(const std::vector<MatchPart>& parts);

// The same ratio with a percentile bootstrap interval: the units are drawn again with
// replacement `resamples` times from a generator seeded with `seed`, so the same units always
// give the same interval. It assumes nothing of the shape of the units' spread.
Estimate BootstrapRatioInterval(const std::vector<MatchPart>& parts, std::uint32_t seed, int resamples = 4000);

} // namespace velbrano::arena
