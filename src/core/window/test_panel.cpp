/*
 * Places, toggles and hides the test panel through the scene's edit() and set(), so each change is
 * noted for repainting.
 */
#include "window/test_panel.h"

namespace velbrano {

void PlaceTestPanel(Scene& scene, const WindowElements& w)
{
    const Rect rulesBox = scene[w.ShpVari(24)].rect;
    Element& panel = scene.edit(w.FraNascosta);
    panel.rect.left = rulesBox.left;
    panel.rect.top = rulesBox.top;
}

void ToggleTestPanel(Scene& scene, const WindowElements& w)
{
    Element& panel = scene.edit(w.FraNascosta);
    panel.visible = !panel.visible;
}

// Notes nothing when the panel is already hidden.
void HideTestPanel(Scene& scene, const WindowElements& w) { scene.set(w.FraNascosta, &Element::visible, false); }

} // namespace velbrano
