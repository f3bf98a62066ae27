/*
 * Reads the local wall clock's minute and second through the platform's reentrant local-time
 * conversion.
 */
#include "engine/system_clock.h"

#include <ctime>

namespace velbrano {

namespace {
std::tm localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}
} // namespace

// Each call reads the clock again, so paired calls may straddle a minute.
int SystemClock::minute() { return localNow().tm_min; }
int SystemClock::second() { return localNow().tm_sec % 60; } // a leap second reads as 0

} // namespace velbrano
