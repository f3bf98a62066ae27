#pragma once
#include "window/scene.h"

namespace velbrano {

// Rescales the layout to a screen of the given size in twips.
void ScaleToScreen(Scene& scene, float screenWidthTwips, float screenHeightTwips);

// Whether start-up rescales: the screen height differs from the design's as single precision.
inline bool NeedsScaling(float screenHeightTwips) { return screenHeightTwips != kDesignHeight; }

// The factors positions and sizes are scaled by: the screen's size over the design's. Exactly
// 1 on the design screen.
inline double VerticalScale(float screenHeightTwips) { return static_cast<double>(screenHeightTwips) / kDesignHeight; }
inline double HorizontalScale(float screenWidthTwips) { return static_cast<double>(screenWidthTwips) / kDesignWidth; }

} // namespace velbrano
