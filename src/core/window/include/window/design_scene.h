#pragma once
#include "window/scene.h"
#include "window/window_elements.h"

namespace velbrano {

// The window in its design state: every element at its design place, text, colours and font.
// The first form also sets the handles on its elements.
Scene DesignScene(WindowElements& handles);
Scene DesignScene();

} // namespace velbrano
