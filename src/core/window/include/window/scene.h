#pragma once
#include <array>
#include <cassert>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/color.h"

namespace velbrano {

// The design screen, in twips: the window fills it exactly, and start-up scales every
// position and size by the real screen's size over these.
inline constexpr float kDesignWidth = 15360;
inline constexpr float kDesignHeight = 11520;

// A pixel is 15 twips (96 dots per inch): the window is drawn, and the screen measured, at that.
inline constexpr float kTwipsPerPixel = 15.0f;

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
    // Every field takes part, so that what is drawn changes whenever anything changes.
    bool operator==(const Element&) const = default;
};

// A handle on one element of the window: its position in drawing order, resolved once when
// the scene is built, so handlers name elements with names the compiler checks.
class ElementId {
public:
    constexpr ElementId() = default;
    constexpr explicit ElementId(int position) : m_position(position) {}
    constexpr int position() const { return m_position; }
    constexpr bool valid() const { return m_position >= 0; }
    bool operator==(const ElementId&) const = default;

private:
    int m_position = -1;
};

// Handles on a control array indexed First..Last, like lblClicca(1..3). An array may leave
// gaps (the test panel shows lblStato 1-3, 10-12 and 19-21 only); a gap has no handle.
template <int First, int Last>
class ElementArray {
public:
    static_assert(First <= Last);
    ElementId operator()(int k) const
    {
        assert(k >= First && k <= Last && m_items[slot(k)].valid());
        return m_items[slot(k)];
    }
    void set(int k, ElementId id)
    {
        assert(k >= First && k <= Last);
        m_items[slot(k)] = id;
    }
    // The index of the element in this array, when it is one of them.
    std::optional<int> indexOf(ElementId id) const
    {
        for (int k = First; k <= Last; ++k)
            if (id.valid() && m_items[slot(k)] == id)
                return k;
        return std::nullopt;
    }
    static constexpr int first() { return First; }
    static constexpr int last() { return Last; }

private:
    static constexpr std::size_t slot(int k) { return static_cast<std::size_t>(k - First); }
    std::array<ElementId, Last - First + 1> m_items{};
};

// What an element looked like before the handler now running first changed it.
struct ElementChange {
    int position;
    Element before;
    bool shownBefore;
    Rect windowRectBefore;
};

// The main window frmVelbranoNuovo as data. Elements are kept in drawing order, back to front:
// labels, pictures and shapes first, then buttons and panels (each panel followed by its contents).
class Scene {
public:
    std::string title = "Form1";
    Color background = colors::WindowGreen;
    float width = kDesignWidth; // client area, twips
    float height = kDesignHeight;

    // In drawing order. Changed directly only while the scene is built or scaled as a whole;
    // the handlers change elements through edit() and set(), which note what changed.
    std::vector<Element> elements;

    const Element& operator[](ElementId id) const { return elements[at(id)]; }

    // The element, to be changed: notes how it looked before, the first time in a handler.
    Element& edit(ElementId id);
    // Sets one field, noting the element only when the value really changes.
    template <class T, class V>
    void set(ElementId id, T Element::*field, const V& value)
    {
        if (!(elements[at(id)].*field == value))
            edit(id).*field = value;
    }
    // The elements changed since the last call, each with how it looked before; the notes
    // start afresh.
    std::vector<ElementChange> takeChanges();
    // Everything may have changed (the whole layout was scaled): the next takeChanges() is
    // not enough to know what to repaint.
    void changedAll() { m_changedAll = true; }
    bool takeChangedAll() { return std::exchange(m_changedAll, false); }

    // By design name, for tests and messages; the handlers use handles. Position of the
    // element in drawing order; throws std::out_of_range when absent.
    int find(std::string_view name, int index = -1) const;
    Element& operator()(std::string_view name, int index = -1) { return edit(ElementId(find(name, index))); }
    const Element& operator()(std::string_view name, int index = -1) const { return elements.at(find(name, index)); }

    // Drawn and clickable: visible itself and inside a visible panel.
    bool isShown(int position) const;
    // Its rectangle relative to the window (a panel's contents are placed relative to it).
    Rect windowRect(int position) const;
    // The topmost shown element under a point (window twips), or -1.
    int topmostAt(float x, float y) const;

private:
    std::size_t at(ElementId id) const
    {
        assert(id.valid() && id.position() < static_cast<int>(elements.size()));
        return static_cast<std::size_t>(id.position());
    }

    std::vector<ElementChange> m_changes;
    std::vector<bool> m_noted; // by position: already in m_changes
    bool m_changedAll = false;
};

} // namespace velbrano
