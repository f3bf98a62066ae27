#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "window/scene.h"

namespace velbrano {
namespace {

Element make(ElementKind kind, std::string name, int index, Rect rect, int panel = -1)
{
    Element e;
    e.kind = kind;
    e.name = std::move(name);
    e.index = index;
    e.rect = rect;
    e.panel = panel;
    return e;
}

// A backdrop, a label over it, and a panel holding a box and a nested panel with a button.
// The box pokes out of the panel's right edge.
Scene fixture()
{
    Scene s;
    s.elements = {
        make(ElementKind::Shape, "ShpBack", -1, {0, 0, 1000, 1000}),      // 0
        make(ElementKind::Label, "lblA", 1, {100, 100, 200, 200}),        // 1
        make(ElementKind::Label, "lblA", 0, {400, 100, 200, 200}),        // 2
        make(ElementKind::Panel, "FraOuter", -1, {500, 500, 300, 300}),   // 3
        make(ElementKind::Label, "lblBox", -1, {250, 10, 200, 50}, 3),    // 4: 750..950 across
        make(ElementKind::Panel, "FraInner", -1, {100, 100, 150, 150}, 3), // 5: at 600, 600
        make(ElementKind::Button, "cmdGo", -1, {10, 20, 50, 50}, 5),      // 6: at 610, 620
    };
    return s;
}

// A rectangle holds its left and top edges and not its right and bottom ones, so two elements
// side by side never both hold a point, and a click on an element's first pixel reaches it.
TEST(Rect, HoldsItsLeftAndTopEdgesOnly)
{
    const Rect r{100, 200, 30, 40};
    const struct {
        float x, y;
        bool inside;
    } points[] = {{100, 200, true}, {129.9f, 239.9f, true}, {115, 220, true}, {130, 220, false},
                  {115, 240, false}, {99.9f, 220, false}, {115, 199.9f, false}};
    for (const auto& p : points)
        EXPECT_EQ(r.contains(p.x, p.y), p.inside) << p.x << ", " << p.y;
}

TEST(SceneFind, TellsArrayMembersAndSingleElementsApart)
{
    const Scene s = fixture();
    EXPECT_EQ(s.find("lblA", 1), 1);
    EXPECT_EQ(s.find("lblA", 0), 2); // index 0 is a member like any other
    EXPECT_EQ(s.find("ShpBack"), 0);
    EXPECT_THROW(s.find("ShpBack", 0), std::out_of_range);
    EXPECT_THROW(s.find("lblA"), std::out_of_range);
}

TEST(SceneFind, NamesTheMissingElement)
{
    const Scene s = fixture();
    try {
        s.find("lblStato", 4);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("lblStato(4)"), std::string::npos) << e.what();
    }
}

TEST(SceneIsShown, NeedsEveryContainingPanelVisible)
{
    Scene s = fixture();
    EXPECT_TRUE(s.isShown(6));
    s.elements[3].visible = false;
    EXPECT_FALSE(s.isShown(6));
    EXPECT_FALSE(s.isShown(5));
    EXPECT_FALSE(s.isShown(4));
    EXPECT_TRUE(s.isShown(1));
    s.elements[3].visible = true;
    s.elements[6].visible = false;
    EXPECT_FALSE(s.isShown(6));
    EXPECT_TRUE(s.isShown(5));
}

TEST(SceneWindowRect, AddsTheOffsetsOfNestedPanels)
{
    const Scene s = fixture();
    EXPECT_EQ(s.windowRect(1), (Rect{100, 100, 200, 200}));
    EXPECT_EQ(s.windowRect(4), (Rect{750, 510, 200, 50}));
    EXPECT_EQ(s.windowRect(6), (Rect{610, 620, 50, 50}));
}

TEST(SceneTopmostAt, LaterElementsWinAndPanelsCatchTheirWholeArea)
{
    const Scene s = fixture();
    struct Case {
        float x, y;
        int expected;
    };
    const Case cases[] = {
        {150, 150, 1},  // label over the backdrop
        {50, 50, 0},    // only the backdrop
        {620, 630, 6},  // button inside the nested panel
        {700, 700, 5},  // inner panel where its button is not
        {520, 780, 3},  // outer panel where no child is: does not fall through to the backdrop
        {790, 520, 4},  // the box, inside the panel
        {900, 520, 0},  // the box's part outside its panel is clipped away
        {1000, 0, -1},  // right edge is outside
        {-1, 10, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.topmostAt(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(SceneTopmostAt, HiddenElementsAndHiddenPanelContentsTakeNoClicks)
{
    Scene s = fixture();
    s.elements[1].visible = false;
    EXPECT_EQ(s.topmostAt(150, 150), 0);
    s.elements[3].visible = false;
    EXPECT_EQ(s.topmostAt(620, 630), 0);
    EXPECT_EQ(s.topmostAt(790, 520), 0);
}

// A handler's changes are noted once per element, with how it looked before the first one;
// a value set to what it already is notes nothing, and taking the notes starts them afresh.
TEST(SceneChanges, NoteEachChangedElementOnceWithItsLookBefore)
{
    Scene s = fixture();
    const ElementId label(1), box(4), outer(3);

    s.set(label, &Element::text, std::string()); // already empty
    s.set(label, &Element::visible, true);       // already shown
    EXPECT_TRUE(s.takeChanges().empty());

    s.set(label, &Element::text, "uno");
    s.set(label, &Element::back, colors::LightRed);
    s.edit(outer).visible = false;
    s.set(box, &Element::text, "dentro"); // inside the panel just hidden
    const std::vector<ElementChange> changes = s.takeChanges();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].position, 1);
    EXPECT_EQ(changes[0].before.text, "");
    EXPECT_EQ(changes[0].before.back, colors::White);
    EXPECT_TRUE(changes[0].shownBefore);
    EXPECT_EQ(changes[1].position, 3);
    EXPECT_TRUE(changes[1].before.visible);
    EXPECT_EQ(changes[2].position, 4);
    EXPECT_FALSE(changes[2].shownBefore); // its panel was already hidden when it changed
    EXPECT_EQ(changes[2].windowRectBefore, (Rect{750, 510, 200, 50}));

    EXPECT_TRUE(s.takeChanges().empty());
    s.set(label, &Element::text, "due");
    ASSERT_EQ(s.takeChanges().size(), 1u);
}

// Any field an element gains takes part in its comparison, so a change to it is repainted.
TEST(SceneChanges, ElementsDifferInEveryField)
{
    const Element plain;
    const auto differs = [&](auto change) {
        Element e;
        change(e);
        return !(e == plain);
    };
    EXPECT_TRUE(differs([](Element& e) { e.text = "x"; }));
    EXPECT_TRUE(differs([](Element& e) { e.font.bold = true; }));
    EXPECT_TRUE(differs([](Element& e) { e.rect.top = 1; }));
    EXPECT_TRUE(differs([](Element& e) { e.picture = "p.jpg"; }));
    EXPECT_TRUE(differs([](Element& e) { e.opaque = false; }));
    EXPECT_TRUE(differs([](Element& e) { e.panel = 0; }));
}

// Handles on an array give each index its element, and tell which index a position is.
TEST(ElementArrays, MapIndicesToHandlesAndBack)
{
    ElementArray<38, 41> portrait;
    portrait.set(38, ElementId(7));
    portrait.set(41, ElementId(9));
    EXPECT_EQ(portrait(41), ElementId(9));
    EXPECT_EQ(portrait.indexOf(ElementId(7)), 38);
    EXPECT_EQ(portrait.indexOf(ElementId(8)), std::nullopt);
    EXPECT_EQ(portrait.indexOf(ElementId()), std::nullopt); // the gaps 39 and 40 hold no handle
}

} // namespace
} // namespace velbrano
