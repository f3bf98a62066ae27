#pragma once
#include "window/scene.h"
#include "window/window_elements.h"

namespace velbrano {

// The hidden test panel FraNascosta: a pure view of the model's live fields. Opening and
// closing it changes nothing else, and the game goes on while it is open.

// Puts the panel exactly over the rules box, before the layout is scaled.
void PlaceTestPanel(Scene& scene, const WindowElements& w);
// The click on the invisible corner spot lblApriMemoria: shown becomes hidden and back.
void ToggleTestPanel(Scene& scene, const WindowElements& w);
// "Ok!": always hides it.
void HideTestPanel(Scene& scene, const WindowElements& w);

} // namespace velbrano
