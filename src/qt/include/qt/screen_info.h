#pragma once
#include "engine/ports.h"

namespace velbrano {

// The primary screen's size in twips: its logical pixels times 15.
class QtScreenInfo : public ScreenInfo {
public:
    float widthTwips() override;
    float heightTwips() override;
};

} // namespace velbrano
