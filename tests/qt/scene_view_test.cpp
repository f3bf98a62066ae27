// The view alone: a scene of the window's design, and a stand-in for the game that records the
// events the view sends it. The game drawn and played through the view is tested with the
// program, in tests/app/program/game_window_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QMouseEvent>
#include <QRawFont>

#include "qt/design_fonts.h"
#include "qt/scene_view.h"
#include "window/design_scene.h"
#include "window/window_elements.h"

namespace velbrano {
namespace {

class RecordingEvents : public WindowEvents {
public:
    WindowElements w;
    Scene designScene = DesignScene(w);
    std::vector<int> clicks;
    ClickResult answer = ClickResult::Handled;

    Scene& scene() override { return designScene; }
    ClickResult Click(int position) override
    {
        clicks.push_back(position);
        return answer;
    }
    int KeyTarget(char) const override { return -1; }
    void Tick(TimerId) override {}
    // How often the scene was read for a screen reader.
    mutable int described = 0;
    std::vector<AccessibleElement> AccessibleElements() const override
    {
        ++described;
        return {{w.cmdIniziaPartita.position(), AccessibleRole::Button, "Inizia Partita!", {}}};
    }
    std::string Spoken() const override
    {
        ++described;
        return {};
    }
};

void LeftClick(QWidget& widget, QPoint at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
}

QPoint Centre(const Scene& scene, ElementId id) { return PixelRect(scene.windowRect(id.position())).center(); }

// A click goes to the topmost shown element under the pointer, by its position: the click
// target over a symbol, not the symbol below it; nowhere when nothing shown is there (the
// hidden test panel's button). Only the answer Quit closes the window.
TEST(SceneView, SendsAClickToTheTopmostShownElementAndClosesOnlyOnQuit)
{
    RecordingEvents events;
    SceneView view(events);
    view.resize(view.sizeHint());
    view.show();

    LeftClick(view, Centre(events.scene(), events.w.lblClicca(2)));
    LeftClick(view, Centre(events.scene(), events.w.cmdIniziaPartita));
    LeftClick(view, Centre(events.scene(), events.w.cmdOk));
    EXPECT_EQ(events.clicks, (std::vector<int>{events.w.lblClicca(2).position(),
                                               events.w.cmdIniziaPartita.position()}));
    EXPECT_TRUE(view.isVisible());

    events.answer = ClickResult::Quit;
    LeftClick(view, Centre(events.scene(), events.w.lblEsc));
    EXPECT_FALSE(view.isVisible());
}

// Until a screen reader asks for the window's children, no click, key or tick reads the scene
// for one: the accessibility layer costs nothing without a screen reader.
TEST(SceneView, ReadsTheSceneForAScreenReaderOnlyOnceOneAsks)
{
    RecordingEvents events;
    SceneView view(events);
    view.resize(view.sizeHint());
    view.show();
    ASSERT_FALSE(QAccessible::isActive());
    LeftClick(view, Centre(events.scene(), events.w.cmdIniziaPartita));
    LeftClick(view, Centre(events.scene(), events.w.lblClicca(1)));
    view.tick(TimerId::Tempo);
    EXPECT_EQ(events.described, 0);

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&view);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->child(0)->text(QAccessible::Name), "Inizia Partita!");
    EXPECT_GT(events.described, 0);
}

// The design's faces are drawn in the Liberation faces that share their metrics, so texts
// wrap where the design expects: Times New Roman in the serif face, Arial and MS Sans Serif in
// the sans face, each from the Liberation 2 file registered at start-up, whatever other file
// fontconfig has under the same name. A point is 20 twips and a pixel 15. The style hint keeps
// a serif face serif on a machine without Liberation Serif.
TEST(QtFontOf, TheDesignFacesBecomeTheirLiberationFaces)
{
    struct Case {
        Font font;
        const char* family;
        const char* file;
        int pixels;
        QFont::StyleHint hint;
    };
    const Case cases[] = {
        {{"Times New Roman", 12, true}, "Liberation Serif", "LiberationSerif-Bold.ttf", 16, QFont::Serif},
        {{"Times New Roman", 12, false}, "Liberation Serif", "LiberationSerif-Regular.ttf", 16, QFont::Serif},
        {{"Arial", 8.25f, false}, "Liberation Sans", "LiberationSans-Regular.ttf", 11, QFont::SansSerif},
        {{"Arial", 18, true}, "Liberation Sans", "LiberationSans-Bold.ttf", 24, QFont::SansSerif},
        {{"MS Sans Serif", 9.75f, true}, "Liberation Sans", "LiberationSans-Bold.ttf", 13, QFont::SansSerif},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font.face + " " + std::to_string(c.font.size));
        const QFont font = QtFontOf(c.font);
        EXPECT_EQ(QFontInfo(font).family(), c.family); // the face actually drawn
        // The file it is drawn from: each file's header differs, if only in its checksum.
        const QRawFont designed(DesignFontsFolder() + "/" + c.file, font.pixelSize());
        ASSERT_TRUE(designed.isValid()) << c.file;
        EXPECT_EQ(QRawFont::fromFont(font).fontTable("head"), designed.fontTable("head")) << "not drawn from " << c.file;
        EXPECT_EQ(font.pixelSize(), c.pixels);
        EXPECT_EQ(font.bold(), c.font.bold);
        EXPECT_EQ(font.styleHint(), c.hint);
    }
}

} // namespace
} // namespace velbrano
