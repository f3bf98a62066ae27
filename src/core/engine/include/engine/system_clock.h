#pragma once
#include <ctime>

#include "engine/ports.h"

namespace velbrano {

// The local wall clock.
class SystemClock : public Clock {
public:
    int minute() override;
    int second() override;

private:
    const std::tm& localNow();

    // The local time changes only when the second does; converting it (time zone rules
    // included) costs more than the rest of a throw, so the latest conversion is kept.
    std::time_t m_convertedAt = -1;
    std::tm m_local{};
};

} // namespace velbrano
