#include <gtest/gtest.h>

#include "engine/seeded_random.h"

using namespace velbrano;

// The real random source spreads its values evenly over [0, 1): every draw of the game rests on it.
TEST(SeededRandom, SpreadsItsValuesEvenlyOverTheUnitInterval)
{
    SeededRandom random;
    random.seed(2026);
    int quarters[4] = {};
    for (int i = 0; i < 40000; ++i) {
        const float v = random.next();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        ++quarters[static_cast<int>(v * 4)];
    }
    for (int q = 0; q < 4; ++q)
        EXPECT_NEAR(quarters[q], 10000, 400) << "quarter " << q; // about five standard deviations
}
