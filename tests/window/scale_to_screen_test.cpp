#include <gtest/gtest.h>

#include <utility>

#include "window/design_scene.h"
#include "window/scale_to_screen.h"

namespace velbrano {
namespace {

// Start-up puts the test panel over the rules box before it scales.
Scene startUpScene()
{
    Scene s = DesignScene();
    s("FraNascosta").rect.left = 420;
    s("FraNascosta").rect.top = 7665;
    return s;
}

TEST(ScaleToScreen, At1280x1024)
{
    Scene s = startUpScene();
    ScaleToScreen(s, 19200, 15360); // Fh 4/3, Fw 1.25, Ff 1.2908

    EXPECT_FLOAT_EQ(s.width, 19200);
    EXPECT_FLOAT_EQ(s.height, 15360);
    EXPECT_EQ(s("ImgSimbolo", 2).rect, (Rect{12862.5f, 11200, 2381.25f, 2540}));
    EXPECT_NEAR(s("lblGo").font.size, 23.2336f, 1e-4);
    EXPECT_NEAR(s("cmdIniziaPartita").font.size, 9.75 * 15360 / 11900, 1e-4);
    EXPECT_EQ(s("FraNascosta").rect, (Rect{525, 10220, 8418.75f, 4500}));
    // Hidden elements scale too: a marker shown later sits on its scaled row.
    EXPECT_FLOAT_EQ(s("ShpVittorie", 20).rect.top, 8680);
}

TEST(ScaleToScreen, WideScreenWidensBoxesButTextFollowsHeight)
{
    Scene wide = startUpScene();
    ScaleToScreen(wide, 28800, 16200); // 1920 x 1080: Fh 1.40625, Fw 1.875, Ff 1.3613
    EXPECT_FLOAT_EQ(wide("ImgSimbolo", 2).rect.left, 19293.75f);
    EXPECT_FLOAT_EQ(wide("ImgSimbolo", 2).rect.width, 3571.875f);
    EXPECT_FLOAT_EQ(wide("ImgSimbolo", 2).rect.top, 11812.5f);
    EXPECT_FLOAT_EQ(wide("ImgSimbolo", 2).rect.height, 2678.90625f);
    EXPECT_NEAR(wide("lblScritteVarie", 43).font.size, 12 * 1.3613, 1e-3);

    Scene narrow = startUpScene();
    ScaleToScreen(narrow, 21600, 16200); // 1440 x 1080: same height, narrower
    for (std::size_t i = 0; i < wide.elements.size(); ++i)
        EXPECT_EQ(wide.elements[i].font.size, narrow.elements[i].font.size) << wide.elements[i].name;
}

TEST(ScaleToScreen, OnlyLabelsAndButtonsScaleTheirFonts)
{
    Scene s = DesignScene();
    for (Element& e : s.elements)
        e.font.size = 10;
    ScaleToScreen(s, 19200, 15360);
    for (const Element& e : s.elements) {
        const bool showsText = e.kind == ElementKind::Label || e.kind == ElementKind::Button;
        EXPECT_EQ(e.font.size == 10.0f, !showsText) << e.name << "(" << e.index << ")";
    }
}

TEST(ScaleToScreen, TestPanelStillCoversTheRulesBoxExactly)
{
    for (const auto& [w, h] : {std::pair{19200.0f, 15360.0f}, {28800.0f, 16200.0f}, {20490.0f, 11521.0f}}) {
        Scene s = startUpScene();
        ScaleToScreen(s, w, h);
        EXPECT_EQ(s.windowRect(s.find("FraNascosta")), s("ShpVari", 24).rect) << w << "x" << h;
        // Contents scale with the panel, so cmdOk keeps its proportional place inside it.
        EXPECT_FLOAT_EQ(s("cmdOk").rect.left, static_cast<float>(735.0 * w / 15360));
    }
}

TEST(ScaleToScreen, DesignHeightIsNotScaled)
{
    EXPECT_FALSE(NeedsScaling(11520)); // whatever the width: a 1366 x 768 screen keeps the design
    EXPECT_TRUE(NeedsScaling(11521));
    EXPECT_TRUE(NeedsScaling(11519.99f));
}

TEST(ScaleToScreen, OneTwipTallerBarelyGrowsBoxesAndShrinksText)
{
    Scene s = DesignScene();
    ScaleToScreen(s, 15360, 11521);
    const Element& box = s("ShpVari", 23);
    EXPECT_GT(box.rect.height, 4530.0f);
    EXPECT_LT(box.rect.height, 4531.0f);
    EXPECT_EQ(box.rect.width, 7365.0f);
    EXPECT_EQ(box.rect.left, 7560.0f);
    // Text follows 11900, not 11520: just below the design height, it comes out smaller.
    EXPECT_NEAR(s("lblGo").font.size, 18.0 * 11521 / 11900, 1e-4);
}

} // namespace
} // namespace velbrano
