#include <gtest/gtest.h>

#include <ctime>

#include "engine/system_clock.h"

using namespace velbrano;

// The real clock gives the minute and second of the local time, read afresh as time goes on.
TEST(SystemClock, ReadsTheLocalMinuteAndSecond)
{
    SystemClock clock;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::time_t before = std::time(nullptr);
        const int m = clock.minute();
        const int s = clock.second();
        if (std::time(nullptr) != before)
            continue; // the second turned while reading: try again
        std::tm local{};
#ifdef _WIN32
        localtime_s(&local, &before);
#else
        localtime_r(&before, &local);
#endif
        EXPECT_EQ(m, local.tm_min);
        EXPECT_EQ(s, local.tm_sec % 60);
        return;
    }
    FAIL() << "the second kept turning while the clock was read";
}
