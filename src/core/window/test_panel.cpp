#include "window/test_panel.h"

namespace velbrano {

void PlaceTestPanel(Scene& scene, const WindowElements& w)
{
    // The rules box ShpVari(24), at its design place.
    Element& panel = scene.edit(w.FraNascosta);
    panel.rect.left = 420;
    panel.rect.top = 7665;
}

void ToggleTestPanel(Scene& scene, const WindowElements& w)
{
    Element& panel = scene.edit(w.FraNascosta);
    panel.visible = !panel.visible;
}

void HideTestPanel(Scene& scene, const WindowElements& w) { scene.set(w.FraNascosta, &Element::visible, false); }

} // namespace velbrano
