// The hidden test panel on its own: where it is put, and how the corner spot and "Ok!" show
// and hide it. The game's fields it shows are tested with the game.
#include "window/test_panel.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "window/design_scene.h"
#include "window/scene.h"
#include "window/window_elements.h"

namespace velbrano {
namespace {

// The panel goes exactly over the rules box, wherever that box is, and keeps its own size.
TEST(PlaceTestPanel, PutsThePanelOverTheRulesBox)
{
    WindowElements w;
    Scene scene = DesignScene(w);
    const Rect designPanel = scene[w.FraNascosta].rect;
    PlaceTestPanel(scene, w);
    EXPECT_EQ(scene[w.FraNascosta].rect.left, 420.0f);
    EXPECT_EQ(scene[w.FraNascosta].rect.top, 7665.0f);

    scene.edit(w.ShpVari(24)).rect.left = 1000;
    scene.edit(w.ShpVari(24)).rect.top = 2000;
    PlaceTestPanel(scene, w);
    const Rect panel = scene[w.FraNascosta].rect;
    EXPECT_EQ(panel.left, 1000.0f);
    EXPECT_EQ(panel.top, 2000.0f);
    EXPECT_EQ(panel.width, designPanel.width);
    EXPECT_EQ(panel.height, designPanel.height);
}

// The corner spot shows a hidden panel and hides a shown one; "Ok!" only ever hides it. Nothing
// but the panel changes, and the change is noted for the repaint.
TEST(ToggleTestPanel, TheCornerSpotTogglesAndOkOnlyHides)
{
    struct Step {
        const char* what;
        void (*act)(Scene&, const WindowElements&);
        bool shownAfter;
    };
    const Step steps[] = {
        {"Ok on the hidden panel", HideTestPanel, false},
        {"the spot opens it", ToggleTestPanel, true},
        {"the spot closes it", ToggleTestPanel, false},
        {"the spot opens it again", ToggleTestPanel, true},
        {"Ok closes it", HideTestPanel, false},
    };
    WindowElements w;
    Scene scene = DesignScene(w);
    ASSERT_FALSE(scene[w.FraNascosta].visible);
    scene.takeChanges();
    bool shown = false;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const std::vector<Element> before = scene.elements;
        s.act(scene, w);
        EXPECT_EQ(scene[w.FraNascosta].visible, s.shownAfter);
        const std::vector<ElementChange> changes = scene.takeChanges();
        if (s.shownAfter != shown) {
            ASSERT_EQ(changes.size(), 1u);
            EXPECT_EQ(changes[0].position, w.FraNascosta.position());
        } else {
            EXPECT_TRUE(changes.empty());
        }
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (static_cast<int>(i) != w.FraNascosta.position()) {
                EXPECT_EQ(scene.elements[i], before[i]) << scene.elements[i].name;
            }
        }
        shown = s.shownAfter;
    }
}

} // namespace
} // namespace velbrano
