// Click latency of the real window: from a symbol click's arrival to the end of the frame that
// shows both move pictures, over many throws.
//
//   click_latency <data folder holding Velbrano/> [throws]
//
// The real Game and SceneView at full screen on the xcb platform, with the real sound players.
// Each throw is a mouse press and release delivered to the window at the centre of
// lblClicca(k), through the same path the platform's input takes; the time stops once the
// next paint of the view has been flushed and the X server has answered a round trip, so the
// image has really been sent. The next throw is opened by calling the 1500 ms tick directly,
// and a new match is started with a click on "Inizia Partita!" whenever one ends.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <xcb/xcb.h>

#include "app/game.h"
#include "engine/seeded_random.h"
#include "engine/system_clock.h"
#include "qt/scene_view.h"
#include "qt/screen_info.h"
#include "qt/sound_players.h"
#include "support/stand_ins.h"

namespace {

using namespace velbrano;

// Counts the view's paints and notes whether each one had both move pictures to show.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(const Game& game) : m_game(game) {}
    int paints = 0;
    bool lastShowedPictures = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            const Scene& s = m_game.scene();
            lastShowedPictures = s.isShown(s.find("ImgH")) && s.isShown(s.find("ImgPC"));
        }
        return false;
    }

private:
    const Game& m_game;
};

// Waits until the X server has handled every request sent so far, the frame's image included.
void RoundTrip()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t* c = x11->connection();
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Processes events until the view has painted since the count `before` was taken (the click
// itself may already have processed the paint); the backing store is flushed to the window in
// the same step as the paint.
void UntilPainted(PaintWatch& watch, int before)
{
    QElapsedTimer guard;
    guard.start();
    while (watch.paints == before && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (watch.paints == before) {
        std::fprintf(stderr, "click_latency: the view was not painted within 5 s\n");
        std::_Exit(1);
    }
    RoundTrip();
}

QPoint CentreOf(const Scene& scene, std::string_view name, int index = -1)
{
    return PixelRect(scene.windowRect(scene.find(name, index))).center();
}

double Percentile(const std::vector<double>& sorted, double p)
{
    const auto i = static_cast<std::size_t>(p / 100.0 * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
}

QRgb ServerPixel(QWidget& view, QPoint p)
{
    return view.screen()->grabWindow(view.winId(), p.x(), p.y(), 1, 1).toImage().pixel(0, 0);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: click_latency <folder holding Velbrano/> [throws]\n");
        return 2;
    }
    const int throws = argc > 2 ? std::atoi(argv[2]) : 300;

    // A prepared player's folder of its own, so nothing learned here reaches a real one.
    QTemporaryDir base;
    std::filesystem::copy(std::filesystem::path(argv[1]) / "Velbrano",
                          std::filesystem::path(base.path().toStdString()) / "Velbrano",
                          std::filesystem::copy_options::recursive);

    SystemClock clock;
    SeededRandom random;
    QtSoundPlayers sounds;
    // The cycle's timers are driven by hand here, so no real tick can fall inside a measurement.
    velbrano::testing::NoTimers timers;
    QtScreenInfo screen;
    Game game({random, clock, sounds, timers, screen});
    game.StartUp(12345u, [&] { return base.path().toStdString() + "/"; });

    SceneView view(game);
    view.setFailureHandler([](const QString& message) {
        std::fprintf(stderr, "click_latency: %s\n", message.toLocal8Bit().constData());
        std::exit(1);
    });
    PaintWatch watch(game);
    view.installEventFilter(&watch);
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        view.setGeometry(primary->geometry());
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        std::fprintf(stderr, "click_latency: the window was never exposed\n");
        return 1;
    }
    UntilPainted(watch, 0);
    QWindow* window = view.windowHandle();

    const auto click = [&](QPoint p) { QTest::mouseClick(window, Qt::LeftButton, {}, p); };
    const auto startMatch = [&] {
        const int before = watch.paints;
        click(CentreOf(game.scene(), "cmdIniziaPartita"));
        UntilPainted(watch, before);
    };
    startMatch();

    std::vector<double> all;
    std::vector<double> firstUse; // throws that decoded a picture not shown before
    std::set<std::string> seen;
    int matches = 1;
    int checked = 0;
    QElapsedTimer timer;
    for (int i = 0; i < throws; ++i) {
        if (game.state().GiocaH != kOpen) {
            std::fprintf(stderr, "click_latency: no throw open at throw %d\n", i);
            return 1;
        }
        // Symbols in a fixed but irregular order, so every symbol and outcome comes up.
        const int symbol = 1 + static_cast<int>((static_cast<unsigned>(i) * 7u + static_cast<unsigned>(i) / 3u) % 3u);
        const QPoint at = CentreOf(game.scene(), "lblClicca", symbol);
        const QPoint picture = CentreOf(game.scene(), "ImgH");
        const QRgb before = checked < 3 ? ServerPixel(view, picture) : 0;

        const int paints = watch.paints;
        timer.start();
        click(at);
        UntilPainted(watch, paints);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;

        if (!watch.lastShowedPictures) {
            std::fprintf(stderr, "click_latency: throw %d painted without both move pictures\n", i);
            return 1;
        }
        // The first few frames are read back from the server: the picture must really be there.
        if (checked < 3) {
            ++checked;
            if (ServerPixel(view, picture) == before) {
                std::fprintf(stderr, "click_latency: the server's image did not change at throw %d\n", i);
                return 1;
            }
        }
        all.push_back(ms);
        const std::string h = game.scene()("ImgH").picture, pc = game.scene()("ImgPC").picture;
        if (seen.insert(h).second | seen.insert(pc).second)
            firstUse.push_back(ms);

        if (game.state().TmrGioca.enabled) {
            const int before = watch.paints;
            view.tick(TimerId::Gioca);
            UntilPainted(watch, before);
        } else {
            ++matches;
            startMatch();
        }
    }

    std::vector<double> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    std::printf("throws %zu matches %d median_ms %.3f p90_ms %.3f p99_ms %.3f max_ms %.3f min_ms %.3f\n",
                sorted.size(), matches, Percentile(sorted, 50), Percentile(sorted, 90),
                Percentile(sorted, 99), sorted.back(), sorted.front());
    std::sort(firstUse.begin(), firstUse.end());
    if (!firstUse.empty())
        std::printf("first_use_throws %zu median_ms %.3f max_ms %.3f\n", firstUse.size(),
                    Percentile(firstUse, 50), firstUse.back());
    std::fflush(stdout);
    // The sound backend may abort while Qt is torn down; leave as the game does.
    std::_Exit(0);
}
