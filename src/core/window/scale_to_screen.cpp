#include "window/scale_to_screen.h"

namespace velbrano {

namespace {

// The layout keeps single precision: the product is taken in double, then stored back as float.
float scaled(float value, double factor)
{
    return static_cast<float>(static_cast<double>(value) * factor);
}

} // namespace

void ScaleToScreen(Scene& scene, float screenWidthTwips, float screenHeightTwips)
{
    const double fh = VerticalScale(screenHeightTwips);
    const double fw = HorizontalScale(screenWidthTwips);
    // Text follows the height only, and a little less than the boxes: 11900, not 11520.
    const double ff = static_cast<double>(screenHeightTwips) / 11900.0;

    scene.changedAll();
    scene.height = scaled(scene.height, fh);
    scene.width = scaled(scene.width, fw);

    // Every element, hidden or not, since any of them may be shown later. Panel contents are
    // relative to their panel, and both scale alike, so they keep their places inside it.
    for (Element& e : scene.elements) {
        e.rect.height = scaled(e.rect.height, fh);
        e.rect.width = scaled(e.rect.width, fw);
        e.rect.top = scaled(e.rect.top, fh);
        e.rect.left = scaled(e.rect.left, fw);
        if (e.kind == ElementKind::Label || e.kind == ElementKind::Button)
            e.font.size = scaled(e.font.size, ff);
    }
}

} // namespace velbrano
