#pragma once
#include "engine/ports.h"

namespace velbrano {

// The local wall clock.
class SystemClock : public Clock {
public:
    int minute() override;
    int second() override;
};

} // namespace velbrano
