#pragma once
#include "window/scene.h"

namespace velbrano {

// The hidden test panel FraNascosta: a pure view of the model's live fields. Opening and
// closing it changes nothing else, and the game goes on while it is open.

// Puts the panel exactly over the rules box, before the layout is scaled.
void PlaceTestPanel(Scene& scene);
// The click on the invisible corner spot lblApriMemoria: shown becomes hidden and back.
void ToggleTestPanel(Scene& scene);
// "Ok!": always hides it.
void HideTestPanel(Scene& scene);

} // namespace velbrano
