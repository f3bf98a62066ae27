#include "window/test_panel.h"

namespace velbrano {

void PlaceTestPanel(Scene& scene)
{
    Element& panel = scene("FraNascosta");
    panel.rect.left = 420;
    panel.rect.top = 7665;
}

void ToggleTestPanel(Scene& scene)
{
    Element& panel = scene("FraNascosta");
    panel.visible = !panel.visible;
}

void HideTestPanel(Scene& scene) { scene("FraNascosta").visible = false; }

} // namespace velbrano
