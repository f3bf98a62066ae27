#pragma once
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

// One match's part of a ratio: its numerator (throws won, or won minus lost) and its throws.
struct MatchPart {
    double amount = 0;
    double throws = 0;
};

// The ratio of the sums over all matches. Throws of one match are not independent of each
// other, so the interval treats the matches as the units (the ratio estimator's variance).
Estimate RatioInterval(const std::vector<MatchPart>& parts);

} // namespace velbrano::arena
