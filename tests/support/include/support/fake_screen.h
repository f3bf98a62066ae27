#pragma once
#include "engine/ports.h"
#include "window/scene.h"

namespace velbrano::testing {

// A screen of the given size in twips, the design's own unless a test sets another.
class FakeScreen : public ScreenInfo {
public:
    float width = kDesignWidth; // the design's own screen: nothing is scaled
    float height = kDesignHeight;
    float widthTwips() override { return width; }
    float heightTwips() override { return height; }
};

} // namespace velbrano::testing
