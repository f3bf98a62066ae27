/*
 * Reads the local minute and second, converting the time only when the second changes.
 */
#include "engine/system_clock.h"

namespace velbrano {

const std::tm& SystemClock::localNow()
{
    const std::time_t now = std::time(nullptr);
    // The initial -1 makes the first call convert.
    if (now != m_convertedAt) {
#ifdef _WIN32
        localtime_s(&m_local, &now);
#else
        localtime_r(&now, &m_local);
#endif
        m_convertedAt = now;
    }
    return m_local;
}

int SystemClock::minute() { return localNow().tm_min; }
int SystemClock::second() { return localNow().tm_sec % 60; } // a leap second reads as 0

} // namespace velbrano
