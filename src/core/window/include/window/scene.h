#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/color.h"

namespace velbrano {

enum class ElementKind { Label, Picture, Shape, Button, Panel };
enum class ShapeForm { Rectangle, Circle };

// Positions and sizes in twips, held in single precision as the layout keeps them.
struct Rect {
    float left = 0, top = 0, width = 0, height = 0;
    bool contains(float x, float y) const { return x >= left && x < left + width && y >= top && y < top + height; }
    bool operator==(const Rect&) const = default;
};

struct Font {
    std::string face;   // as the design names it: "Arial", "Times New Roman", "MS Sans Serif"
    float size = 8;     // points
    bool bold = false;  // weight 700, else 400
    bool operator==(const Font&) const = default;
};

// One element of the window as data: what the view draws and where the clicks go.
struct Element {
    ElementKind kind = ElementKind::Label;
    std::string name;           // e.g. "lblStato"
    int index = -1;             // index within its control array, -1 for a single element
    Rect rect;                  // relative to the window, or to its panel
    std::string text;
    Color fore = colors::Black;
    Color back = colors::White; // labels and buttons; a transparent label does not paint it
    bool opaque = true;         // labels: paint the background
    Font font;                  // labels and buttons
    bool border = false;        // thin flat line (labels, pictures)
    ShapeForm form = ShapeForm::Rectangle; // shapes
    bool filled = false;        // shapes: painted in fill, else outline only
    Color fill = colors::White; // shapes
    std::string picture;        // pictures: ":/..." resource or a file path; empty draws nothing
    bool visible = true;
    int panel = -1;             // position of the containing panel in the scene, -1 for the window
};

// The main window frmVelbranoNuovo as data. Elements are kept in drawing order, back to front:
// labels, pictures and shapes first, then buttons and panels (each panel followed by its contents).
class Scene {
public:
    std::string title = "Form1";
    Color background = colors::WindowGreen;
    float width = 15360;  // client area, twips
    float height = 11520;

    std::vector<Element> elements;

    // Position of the element in drawing order; throws std::out_of_range when absent.
    int find(std::string_view name, int index = -1) const;
    Element& operator()(std::string_view name, int index = -1) { return elements.at(find(name, index)); }
    const Element& operator()(std::string_view name, int index = -1) const { return elements.at(find(name, index)); }

    // Drawn and clickable: visible itself and inside a visible panel.
    bool isShown(int position) const;
    // Its rectangle relative to the window (a panel's contents are placed relative to it).
    Rect windowRect(int position) const;
    // The topmost shown element under a point (window twips), or -1.
    int topmostAt(float x, float y) const;
};

// The window in its design state: every element at its design place, text, colours and font.
Scene DesignScene();

// Rescales the layout to a screen of the given size in twips.
void ScaleToScreen(Scene& scene, float screenWidthTwips, float screenHeightTwips);

// Whether start-up rescales: the screen height differs from 11520 twips as single precision.
inline bool NeedsScaling(float screenHeightTwips) { return screenHeightTwips != 11520.0f; }

} // namespace velbrano
