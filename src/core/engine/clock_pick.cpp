#include "engine/clock_pick.h"

#include <cassert>
#include <cmath>

namespace velbrano {

int ClockPick(int n, RandomSource& random, Clock& clock)
{
    assert(n >= 1);
    const float u = random.next();
    const int m = clock.minute();
    const int s = clock.second();
    const double y = (static_cast<double>(u) + m / 60.0) - s / 61.0;
    const double x = std::floor(n * y);
    // The remainder of x by n taken between 0 and n - 1, negative x included.
    return static_cast<int>(x - n * std::floor(x / n)) + 1;
}

} // namespace velbrano
