// The game played through its window: the game object with fakes of the platform, shown by the
// Qt layer's view, drawn, clicked and keyed as a player would, on a design-sized and a scaled
// screen. The view alone is tested in tests/qt/scene_view_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTimer>

#include "support/game_fixture.h"
#include "app/game.h"
#include "support/temp_folder.h"
#include "qt/scene_view.h"
#include "qt/timer_service.h"

namespace velbrano {
namespace {

using testing::FakeClock;
using testing::FakeRandom;
using testing::FakeScreen;
using testing::FakeTimers;
using testing::RecordingSounds;

QColor Rgb(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Whether a later element paints anything at pixel p. Unfilled shapes paint only their outline
// and transparent labels only their text and border; a margin keeps clear of rounded edges.
bool PaintsAt(const Scene& scene, int position, QPoint p)
{
    const Element& e = scene.elements[static_cast<std::size_t>(position)];
    const QRect r = PixelRect(scene.windowRect(position));
    if (!r.adjusted(-2, -2, 2, 2).contains(p))
        return false;
    const bool band = !r.adjusted(3, 3, -3, -3).contains(p); // near the outline
    if (e.kind == ElementKind::Shape && !e.filled && e.form == ShapeForm::Rectangle)
        return band;
    if (e.kind == ElementKind::Label && !e.opaque && e.text.empty())
        return e.border && band;
    return true;
}

// A pixel inside the element, clear of its own outline, that no element drawn after it covers.
std::optional<QPoint> ShowingPoint(const Scene& scene, int position)
{
    const QRect inner = PixelRect(scene.windowRect(position)).adjusted(3, 3, -3, -3);
    for (int y = inner.top(); y <= inner.bottom(); y += 2) {
        for (int x = inner.left(); x <= inner.right(); x += 2) {
            bool covered = false;
            for (int j = position + 1; j < static_cast<int>(scene.elements.size()) && !covered; ++j)
                covered = scene.isShown(j) && PaintsAt(scene, j, {x, y});
            if (!covered)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

std::optional<QPoint> ShowingPoint(const Scene& scene, ElementId id) { return ShowingPoint(scene, id.position()); }

// A pixel of the window that no shown element touches.
std::optional<QPoint> BarePoint(const Scene& scene, QSize size)
{
    for (int y = 2; y < size.height(); y += 4) {
        for (int x = 2; x < size.width(); x += 4) {
            bool covered = false;
            for (int j = 0; j < static_cast<int>(scene.elements.size()) && !covered; ++j)
                covered = scene.isShown(j) && PixelRect(scene.windowRect(j)).adjusted(-2, -2, 2, 2).contains(x, y);
            if (!covered)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

QPoint Centre(const Scene& scene, ElementId id) { return PixelRect(scene.windowRect(id.position())).center(); }

// A left click as the window system delivers it: press, then release.
void LeftClick(QWidget& widget, QPoint at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
}

// A double-click as the window system delivers it: press, release, then the second press as a
// double-click event, and its release. `between` runs after the first release, as a timer's tick
// may.
void DoubleClick(QWidget& widget, QPoint at, const std::function<void()>& between = [] {})
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        if (type == QEvent::MouseButtonDblClick)
            between();
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
}

// A key pressed and let go; autoRepeat marks the press as one a held key repeats.
void PressKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              bool autoRepeat = false)
{
    static quint64 now = 0; // the moments of a player's presses and releases all differ
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
        event.setTimestamp(now += 80);
        QApplication::sendEvent(&widget, &event);
    }
}

// A held key's repeat as X11 sends it: a release and a press at the same moment, which Qt does
// not always mark as a repeat.
void RepeatKeyTheX11Way(QWidget& widget, Qt::Key key)
{
    for (const QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
        QKeyEvent event(type, key, Qt::NoModifier);
        event.setTimestamp(1); // before any PressKey
        QApplication::sendEvent(&widget, &event);
    }
}

// What the window shows on its screen, as the platform holds it.
QImage OnScreen(QWidget& widget)
{
    return widget.screen()->grabWindow(widget.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

struct ScreenCase {
    const char* name;
    int width; // pixels
    int height;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

// A game started on a copy of the shipped data folder, with fakes for the clock, the generator,
// the sounds, the timers and the screen, and the window that shows it.
class GameWindowTest : public ::testing::TestWithParam<ScreenCase>, protected testing::FakePorts {
protected:
    fixture::TempFolder folder;
    std::unique_ptr<Game> game;
    std::unique_ptr<SceneView> view;
    std::vector<QString> failures;
    QImage onScreenAtFailure; // the window on screen when the failure was reported

    void SetUp() override
    {
        std::filesystem::copy(VELBRANO_SOURCE_DIR "/data/Velbrano", folder.path() / "Velbrano",
                              std::filesystem::copy_options::recursive);
        screen.width = static_cast<float>(GetParam().width * 15);
        screen.height = static_cast<float>(GetParam().height * 15);
        game = std::make_unique<Game>(ports());
        game->StartUp(1, [this] { return folder.str(); });
        EXPECT_EQ(sounds.played(), std::vector<int>{16});
        sounds.clear();
        view = std::make_unique<SceneView>(*game);
        view->setFailureHandler([this](const QString& message) {
            failures.push_back(message);
            if (view->isVisible())
                onScreenAtFailure = OnScreen(*view);
        });
        view->resize(view->sizeHint());
    }

    const Scene& scene() const { return game->scene(); }
    QImage render() { return view->grab().toImage(); }

    void showWindow() { view->show(); }

    const WindowElements& w() const { return game->elements(); }
    void click(ElementId id) { LeftClick(*view, Centre(scene(), id)); }

    // Lets every throw of the match run out, to its end.
    void loseByTimeouts()
    {
        for (int throwNo = 0; throwNo < 10 && game->state().GiocaH == kOpen; ++throwNo) {
            for (int second = 1; second <= 4; ++second)
                view->tick(TimerId::Tempo);
            view->tick(TimerId::Riprendi);
        }
        ASSERT_TRUE(scene()[w().cmdIniziaPartita].visible) << "the match did not end";
    }
};

// The window is drawn at 15 twips a pixel and fills the screen it was scaled to.
TEST_P(GameWindowTest, DrawsAtTheScreenSize)
{
    const QImage image = render();
    EXPECT_EQ(image.size(), QSize(GetParam().width, GetParam().height));
}

// The taskbar and the window switcher show the window by its design title and the game's icon.
TEST_P(GameWindowTest, CarriesTheDesignTitleAndTheGamesIcon)
{
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Form1"));
    EXPECT_FALSE(view->windowIcon().isNull());
}

// Each region shows its own colour where nothing lies over it, at design size and scaled.
TEST_P(GameWindowTest, RegionsShowTheirColours)
{
    const QImage image = render();
    const auto bare = BarePoint(scene(), image.size());
    ASSERT_TRUE(bare);
    EXPECT_EQ(image.pixelColor(*bare), Rgb(0x8CB799)) << "window background at " << bare->x() << "," << bare->y();

    struct Sample {
        int index; // of ShpVari
        Color colour;
    };
    const Sample samples[] = {
        {0, colors::LightGreen},   // upper half of the chart
        {1, colors::LightRed},     // lower half
        {22, colors::Cream},       // banner box
        {23, colors::PlayBoxBrown}, // play box, in the margin around the portrait
        {24, colors::Cream},       // rules box
    };
    for (const Sample& s : samples) {
        const auto p = ShowingPoint(scene(), w().ShpVari(s.index));
        ASSERT_TRUE(p) << "ShpVari(" << s.index << ") is covered everywhere";
        EXPECT_EQ(image.pixelColor(*p), Rgb(s.colour)) << "ShpVari(" << s.index << ") at " << p->x() << "," << p->y();
    }
}

// The countdown's circles are drawn round, also where scaling has made their box wider than
// tall: filled in the middle, bare in the corners and at the ends of a wide box.
TEST_P(GameWindowTest, CirclesStayRound)
{
    random.pick(1, 4);
    click(w().cmdIniziaPartita);
    EXPECT_EQ(sounds.played(), std::vector<int>{14});
    const QImage image = render();
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE("ShpTempo(" + std::to_string(k) + ")");
        const QRect r = PixelRect(scene().windowRect(w().ShpTempo(k).position()));
        EXPECT_EQ(image.pixelColor(r.center()), Rgb(colors::LightRed));
        EXPECT_NE(image.pixelColor(r.left() + 2, r.top() + 2), Rgb(colors::LightRed));
        EXPECT_NE(image.pixelColor(r.right() - 2, r.bottom() - 2), Rgb(colors::LightRed));
        if (r.width() > r.height() + 8) {
            EXPECT_NE(image.pixelColor(r.left() + 2, r.center().y()), Rgb(colors::LightRed));
            EXPECT_NE(image.pixelColor(r.right() - 2, r.center().y()), Rgb(colors::LightRed));
        }
    }
}

// Edges that meet in twips meet on screen after any scaling: the grid lines of the chart end
// on the outline of its two halves, with no stray pixel row or column.
TEST_P(GameWindowTest, SharedEdgesStayShared)
{
    const auto pixels = [&](int index) { return PixelRect(scene().windowRect(w().ShpVari(index).position())); };
    for (int k = 2; k <= 11; ++k) {
        EXPECT_EQ(pixels(k).top(), pixels(0).top()) << "ShpVari(" << k << ")";
        EXPECT_EQ(pixels(k).bottom(), pixels(1).bottom()) << "ShpVari(" << k << ")";
    }
    for (int k = 12; k <= 21; ++k) {
        EXPECT_EQ(pixels(k).left(), pixels(0).left()) << "ShpVari(" << k << ")";
        EXPECT_EQ(pixels(k).right(), pixels(0).right()) << "ShpVari(" << k << ")";
    }
}

// Opaque labels fill their rectangle; a bordered one has a black line at its edge.
TEST_P(GameWindowTest, LabelsFillTheirBackgroundInsideABorder)
{
    const QImage image = render();
    const QRect r = PixelRect(scene().windowRect(w().lblIsto(20).position()));
    EXPECT_EQ(image.pixelColor(r.left(), r.center().y()), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(r.left() + 2, r.bottom() - 2), Rgb(colors::Cream));
    EXPECT_NE(image.pixelColor(r.left() - 2, r.center().y()), QColor(Qt::black));
}

// The portrait covers the play box at start-up with a picture of its own.
TEST_P(GameWindowTest, DrawsThePortrait)
{
    const QImage image = render();
    const auto p = ShowingPoint(scene(), w().ImgVelbrano);
    ASSERT_TRUE(p);
    const QColor c = image.pixelColor(*p);
    EXPECT_NE(c, Rgb(colors::WindowGreen));
    EXPECT_NE(c, Rgb(colors::PlayBoxBrown));
}

// Pictures decoded ahead on other threads draw exactly what the view decodes itself.
TEST_P(GameWindowTest, PreloadedPicturesDrawTheSame)
{
    const QImage plain = render();
    SceneView preloaded(*game);
    preloaded.resize(preloaded.sizeHint());
    preloaded.preload();
    EXPECT_EQ(preloaded.grab().toImage(), plain);
}

// A hidden picture is not drawn; shown, a picture file is stretched over its rectangle.
TEST_P(GameWindowTest, HiddenPicturesAreNotDrawn)
{
    showWindow();
    random.pick(1, 4);
    click(w().cmdIniziaPartita); // hides the portrait, so the play box lies bare
    ASSERT_FALSE(scene()[w().ImgVelbrano].visible);
    EXPECT_EQ(sounds.played(), std::vector<int>{14});

    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const std::string file = (folder.path() / "blue.png").string();
    ASSERT_TRUE(blue.save(QString::fromStdString(file)));
    game->scene().edit(w().ImgTempo).picture = file;

    Scene shown = scene();
    shown.edit(w().ImgTempo).visible = true;
    const auto p = ShowingPoint(shown, w().ImgTempo);
    ASSERT_TRUE(p);
    ASSERT_FALSE(scene()[w().ImgTempo].visible);
    EXPECT_EQ(render().pixelColor(*p), Rgb(colors::PlayBoxBrown));

    game->scene().edit(w().ImgTempo).visible = true;
    EXPECT_EQ(render().pixelColor(*p), QColor(Qt::blue));
}

// The corner spot opens the test panel over the rules box with its contents placed inside
// it, and closes it again; the hidden panel hides its contents too.
TEST_P(GameWindowTest, CornerSpotTogglesTheTestPanel)
{
    showWindow();
    Scene open = scene();
    open.edit(w().FraNascosta).visible = true;
    const auto panelPoint = ShowingPoint(open, w().FraNascosta);
    const auto childPoint = ShowingPoint(open, w().lblGiocaPC);
    ASSERT_TRUE(panelPoint && childPoint);
    const Color panelBack = open[w().FraNascosta].back;
    ASSERT_NE(panelBack, colors::Cream);

    QImage image = render();
    EXPECT_NE(image.pixelColor(*panelPoint), Rgb(panelBack));
    EXPECT_NE(image.pixelColor(*childPoint), Rgb(colors::Salmon));

    click(w().lblApriMemoria);
    ASSERT_TRUE(scene()[w().FraNascosta].visible);
    image = render();
    EXPECT_EQ(image.pixelColor(*panelPoint), Rgb(panelBack));
    EXPECT_EQ(image.pixelColor(*childPoint), Rgb(colors::Salmon));

    click(w().lblApriMemoria);
    EXPECT_FALSE(scene()[w().FraNascosta].visible);
    EXPECT_NE(render().pixelColor(*panelPoint), Rgb(panelBack));
}

// Clicks reach the element under the pointer: the start button, then the click target over a
// symbol picture while the throw is open, and "Ok!" on the panel.
TEST_P(GameWindowTest, ClicksReachTheElementUnderThePointer)
{
    showWindow();
    random.pick(1, 4);
    click(w().cmdIniziaPartita);
    EXPECT_EQ(game->state().GiocaH, "Sì");
    random.pick(3, 6);  // the model predicts rock and plays paper
    random.pick(1, 12); // the computer's point: its taunt
    click(w().lblClicca(2));
    EXPECT_EQ(game->state().lblGiocoH, "2");
    EXPECT_EQ(game->state().lblGiocoPC, "3");
    EXPECT_EQ(sounds.played(), (std::vector<int>{14, 1}));

    click(w().lblApriMemoria);
    ASSERT_TRUE(scene()[w().FraNascosta].visible);
    click(w().cmdOk);
    EXPECT_FALSE(scene()[w().FraNascosta].visible);
}

// A key is a click on its element, through the same handler and guards: 1, 2, 3 and the
// initials F, S, C play scissors, rock and paper while a throw is open, and nothing otherwise;
// a held key plays once; a key held with Ctrl is the desktop's, not the game's.
TEST_P(GameWindowTest, KeysPlayTheSymbolsLikeClicks)
{
    random.allowAnyDraw(); // the throws' draws are not what this checks
    showWindow();
    const std::string history = game->history().lblPartita;
    PressKey(*view, Qt::Key_1);
    EXPECT_EQ(game->state().lblGiocoH, "") << "no throw is open before the match";
    EXPECT_TRUE(sounds.played().empty());

    PressKey(*view, Qt::Key_Space);
    ASSERT_EQ(game->state().GiocaH, kOpen);
    PressKey(*view, Qt::Key_Return);
    EXPECT_EQ(game->history().lblPartita, std::to_string(std::stoi(history) + 1)) << "Enter, with the button hidden, started a second match";

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* move; // the move played
    };
    const Case cases[] = {
        {Qt::Key_1, Qt::NoModifier, "1"},     {Qt::Key_2, Qt::NoModifier, "2"},
        {Qt::Key_3, Qt::KeypadModifier, "3"}, {Qt::Key_F, Qt::NoModifier, "1"},
        {Qt::Key_S, Qt::ShiftModifier, "2"},  {Qt::Key_C, Qt::NoModifier, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        if (game->state().TmrGioca.enabled)
            view->tick(TimerId::Gioca);
        ASSERT_EQ(game->state().GiocaH, kOpen);
        PressKey(*view, Qt::Key_2, Qt::NoModifier, /*autoRepeat=*/true);
        RepeatKeyTheX11Way(*view, Qt::Key_3);
        PressKey(*view, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(game->state().GiocaH, kOpen) << "a repeat or Ctrl+S played";
        PressKey(*view, c.key, c.modifiers);
        EXPECT_EQ(game->state().lblGiocoH, c.move);
        EXPECT_EQ(game->state().GiocaH, "No");

        // The throw is closed: no key acts until the next one opens.
        const MatchState closed = game->state();
        sounds.clear();
        for (const Qt::Key other : {Qt::Key_1, Qt::Key_2, Qt::Key_3})
            PressKey(*view, other);
        EXPECT_EQ(game->state().lblPuntiH, closed.lblPuntiH);
        EXPECT_EQ(game->state().lblPuntiPc, closed.lblPuntiPc);
        EXPECT_TRUE(sounds.played().empty());
    }
    sounds.clear();
}

// Enter, on either key, and the space bar press "Inizia Partita!" whenever it is shown.
TEST_P(GameWindowTest, EnterAndSpaceStartAMatch)
{
    random.allowAnyDraw();
    showWindow();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        ASSERT_TRUE(scene()[w().cmdIniziaPartita].visible);
        PressKey(*view, key);
        EXPECT_EQ(game->state().GiocaH, kOpen);
        EXPECT_FALSE(scene()[w().cmdIniziaPartita].visible);
        ASSERT_NO_FATAL_FAILURE(loseByTimeouts());
    }
    sounds.clear();
}

// A double-click is two clicks: on the corner cell the panel opens and closes again; a press
// in the pause before a throw is ignored, and the second press, once the throw has opened,
// plays it.
TEST_P(GameWindowTest, ADoubleClickIsTwoClicks)
{
    showWindow();
    DoubleClick(*view, Centre(scene(), w().lblApriMemoria));
    EXPECT_FALSE(scene()[w().FraNascosta].visible);

    random.pick(1, 4);
    click(w().cmdIniziaPartita);
    random.pick(3, 6);  // the model plays paper
    random.pick(1, 12); // the computer's point: its taunt
    click(w().lblClicca(2));
    ASSERT_TRUE(game->state().TmrGioca.enabled);
    EXPECT_EQ(sounds.played(), (std::vector<int>{14, 1}));
    sounds.clear();

    const std::string rocksBefore = game->model().lblIniziali(2).text;
    random.allowAnyDraw(); // the second throw's draws are not what this checks
    DoubleClick(*view, Centre(scene(), w().lblClicca(2)), [&] {
        EXPECT_EQ(game->model().lblIniziali(2).text, rocksBefore) << "a press in the pause played";
        view->tick(TimerId::Gioca);
        ASSERT_EQ(game->state().GiocaH, kOpen);
    });
    EXPECT_EQ(game->model().lblIniziali(2).text, std::to_string(std::stoi(rocksBefore) + 1));
    EXPECT_EQ(game->state().GiocaH, "No");
    EXPECT_EQ(sounds.played(), (std::vector<int>{14, 21})); // the opening sound; rock against rock
}

// Handlers repaint only what they changed: at every step of two matches, one of clicks and
// one of timeouts, with the test panel opened and closed, the window on screen is what a
// full repaint draws.
TEST_P(GameWindowTest, PartialRepaintsMatchAFullRepaint)
{
    random.allowAnyDraw(); // two long matches: what is drawn does not matter, only what is shown
    showWindow();
    QCoreApplication::processEvents();
    const auto expectSame = [&](const std::string& step) {
        QCoreApplication::processEvents();
        const QImage shown = OnScreen(*view);
        const QImage full = render().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), full.size()) << step;
        if (shown == full)
            return;
        int differing = 0;
        QPoint first;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                if (shown.pixel(x, y) != full.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
        EXPECT_EQ(differing, 0) << "after " << step << ", first at " << first.x() << "," << first.y();
    };
    ASSERT_NO_FATAL_FAILURE(expectSame("showing the window"));

    click(w().cmdIniziaPartita);
    ASSERT_NO_FATAL_FAILURE(expectSame("starting a match"));
    for (int throwNo = 0; throwNo < 60 && game->state().GiocaH == kOpen; ++throwNo) {
        click(w().lblClicca(1 + throwNo % 3));
        ASSERT_NO_FATAL_FAILURE(expectSame("throw " + std::to_string(throwNo)));
        if (game->state().TmrGioca.enabled) {
            view->tick(TimerId::Gioca);
            ASSERT_NO_FATAL_FAILURE(expectSame("the pause after throw " + std::to_string(throwNo)));
        }
    }
    ASSERT_NE(game->state().GiocaH, kOpen) << "the match of clicks did not end";

    click(w().lblApriMemoria);
    ASSERT_NO_FATAL_FAILURE(expectSame("opening the test panel"));
    click(w().cmdOk);
    ASSERT_NO_FATAL_FAILURE(expectSame("closing the test panel"));

    click(w().cmdIniziaPartita);
    for (int timeoutNo = 0; timeoutNo < 20 && game->state().GiocaH == kOpen; ++timeoutNo) {
        for (int second = 1; second <= 4; ++second) {
            view->tick(TimerId::Tempo);
            ASSERT_NO_FATAL_FAILURE(expectSame("second " + std::to_string(second) + " of throw " + std::to_string(timeoutNo)));
        }
        if (game->state().TmrRiprendi.enabled) {
            view->tick(TimerId::Riprendi);
            ASSERT_NO_FATAL_FAILURE(expectSame("the pause after timeout " + std::to_string(timeoutNo)));
        }
    }
    EXPECT_TRUE(scene()[w().cmdIniziaPartita].visible) << "the match of timeouts did not end";
    sounds.clear();
}

// "Esc" closes the window at once and nothing reaches the game afterwards; the Escape key
// closes nothing.
TEST_P(GameWindowTest, EscLabelClosesTheWindowButTheEscapeKeyDoesNot)
{
    showWindow();
    PressKey(*view, Qt::Key_Escape);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->ended());

    click(w().lblEsc);
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(view->ended());
    view->run([this] { game->ToggleTestPanel(); });
    EXPECT_FALSE(scene()[w().FraNascosta].visible);
    EXPECT_TRUE(failures.empty());
}

// A save that fails at the end of a match ends the run with the message naming the file, and
// no later click or tick reaches the game.
TEST_P(GameWindowTest, FailedSaveEndsTheRun)
{
    showWindow();
    random.pick(1, 4);
    click(w().cmdIniziaPartita);
    QCoreApplication::processEvents(); // the window shows the open throw
    // The folder becomes a plain file, so no save can succeed, not even as root.
    std::filesystem::rename(folder.path() / "Velbrano", folder.path() / "moved");
    fixture::WriteBytes(folder.path() / "Velbrano", "not a folder");

    game->state().lblPuntiPc = "9";
    game->state().lblTempo = "1";
    random.pick(7, 12);
    view->tick(TimerId::Tempo); // the throw runs out and the computer's tenth point ends the match
    EXPECT_EQ(sounds.played(), (std::vector<int>{14, 19}));

    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].contains("Partite.txt")) << failures[0].toStdString();
    EXPECT_TRUE(view->ended());
    // The dialog opens over the match's result: the window was already repainted with it.
    ASSERT_TRUE(scene()[w().lblGo].visible);
    EXPECT_EQ(scene()[w().lblGo].text, "Hai perso!");
    EXPECT_TRUE(onScreenAtFailure == render().convertToFormat(QImage::Format_RGB32))
        << "the window on screen at the failure is not the match's end";

    click(w().lblApriMemoria);
    EXPECT_FALSE(scene()[w().FraNascosta].visible);
    game->scene().edit(w().cmdIniziaPartita).visible = true;
    click(w().cmdIniziaPartita);
    EXPECT_EQ(game->state().GiocaH, "No");
    EXPECT_EQ(failures.size(), 1u);
}

// With the program's own way of failing, the error is one line on standard error and the event
// loop ends with status 1: a run that lost what it learned does not end as a success.
TEST_P(GameWindowTest, AFailureEndsTheProgramWithStatusOne)
{
    SceneView program(*game);
    QTimer deadline; // should the loop go on, it still ends, with a status of its own
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    deadline.start(10000);
    QTimer::singleShot(0, &program, [&program] {
        program.run([] { throw std::runtime_error("impossibile salvare Partite.txt:\ndisco pieno"); });
    });
    ::testing::internal::CaptureStderr();
    const int status = QCoreApplication::exec();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "velbrano: impossibile salvare Partite.txt: disco pieno\n");
    EXPECT_TRUE(program.ended());
}

// A desktop theme does not reach the window: its lines, texts and buttons keep the design's
// colours. Only a button's frame is the style's own, and follows the theme's window colour.
TEST_P(GameWindowTest, KeepsItsColoursUnderADarkTheme)
{
    struct Theme {
        const char* name;
        std::vector<QPalette::ColorRole> darkened;
        std::vector<QPalette::ColorRole> lightened;
    };
    const Theme themes[] = {
        {"dark buttons", {QPalette::Button}, {QPalette::ButtonText}},
        {"a dark theme", {QPalette::Window, QPalette::Base, QPalette::Button},
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}},
    };
    // The frames of the buttons, covered in both pictures when the theme's window colour changes.
    const auto coverButtonFrames = [this](QImage& image) {
        QPainter painter(&image);
        for (int i = 0; i < static_cast<int>(scene().elements.size()); ++i) {
            const Element& e = scene().elements[static_cast<std::size_t>(i)];
            if (e.kind == ElementKind::Button && scene().isShown(i)) {
                const QRect r = PixelRect(scene().windowRect(i));
                painter.setClipRegion(QRegion(r.adjusted(-1, -1, 1, 1)).subtracted(r.adjusted(2, 2, -2, -2)));
                painter.fillRect(r.adjusted(-1, -1, 1, 1), Qt::magenta);
            }
        }
    };
    const QPalette original = QApplication::palette();
    for (const Theme& theme : themes) {
        QImage plain = render();
        QPalette palette = original;
        for (const auto role : theme.darkened)
            palette.setColor(role, QColor(40, 40, 40));
        for (const auto role : theme.lightened)
            palette.setColor(role, Qt::white);
        QApplication::setPalette(palette);
        QCoreApplication::processEvents(); // the change reaches the window as an event
        QImage themed = render();
        QApplication::setPalette(original);
        QCoreApplication::processEvents();
        if (std::count(theme.darkened.begin(), theme.darkened.end(), QPalette::Window) > 0) {
            coverButtonFrames(plain);
            coverButtonFrames(themed);
        }
        EXPECT_TRUE(themed == plain) << "the colours of " << theme.name << " show in the window";
    }
}

// The real timers wired as in the program: a click resolves the throw, and the next throw opens
// by itself after the pause that TmrGioca gives it.
TEST(RealCycle, StartAClickThePauseAndTheNextThrow)
{
    FakeRandom random;
    FakeClock clock;
    RecordingSounds sounds;
    QtTimerService timers;
    FakeScreen screen;
    fixture::TempFolder folder;
    std::filesystem::copy(VELBRANO_SOURCE_DIR "/data/Velbrano", folder.path() / "Velbrano",
                          std::filesystem::copy_options::recursive);
    Game game({random, clock, sounds, timers, screen});
    game.StartUp(1, [&] { return folder.str(); });
    SceneView view(game);
    QObject::connect(&timers, &QtTimerService::ticked, &view, &SceneView::tick);
    view.resize(view.sizeHint());
    view.show();

    random.pick(1, 4);
    LeftClick(view, Centre(game.scene(), game.elements().cmdIniziaPartita));
    ASSERT_EQ(game.state().GiocaH, "Sì");
    EXPECT_TRUE(timers.isRunning(TimerId::Tempo));

    random.pick(3, 6); // the model plays paper
    random.pick(1, 12);
    LeftClick(view, Centre(game.scene(), game.elements().lblClicca(2)));
    EXPECT_EQ(game.state().lblGiocoH, "2");
    EXPECT_EQ(game.state().GiocaH, "No");
    EXPECT_FALSE(timers.isRunning(TimerId::Tempo));
    EXPECT_TRUE(timers.isRunning(TimerId::Gioca));
    EXPECT_EQ(timers.interval(TimerId::Gioca), 1500);

    random.pick(2, 4);
    QElapsedTimer paused;
    paused.start();
    QDeadlineTimer deadline(10000);
    while (game.state().GiocaH != "Sì" && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(game.state().GiocaH, "Sì") << "the next throw did not open";
    EXPECT_GE(paused.elapsed(), 1000); // it waited for the timer, not for the click
    EXPECT_FALSE(timers.isRunning(TimerId::Gioca));
    EXPECT_TRUE(timers.isRunning(TimerId::Tempo));
    EXPECT_TRUE(game.scene()[game.elements().lblGo].visible);
    EXPECT_FALSE(game.scene()[game.elements().ImgH].visible);
    EXPECT_EQ(sounds.played(), (std::vector<int>{16, 14, 1, 23}));
}

INSTANTIATE_TEST_SUITE_P(Screens, GameWindowTest,
                         ::testing::Values(ScreenCase{"Design1024x768", 1024, 768},
                                           ScreenCase{"Scaled1920x1080", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velbrano
