#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QImageReader>
#include <QScreen>
#include <QTimer>

#include "engine/game.h"
#include "engine/seeded_random.h"
#include "engine/system_clock.h"
#include "storage/data_folder.h"
#include "ui/layout/qt_fatal_error.h"
#include "ui/layout/qt_scene_view.h"
#include "ui/layout/qt_screen_info.h"
#include "ui/layout/qt_timer_service.h"
#include "ui/media/qt_sound_players.h"
#include "ui/media/sound_table.h"

namespace {

// Every run draws a different sequence: the seed mixes the high and low bits of the time.
std::uint32_t SeedFromClock()
{
    const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

std::string FindDataFolder()
{
    velbrano::DiskFileLookup lookup;
#ifdef _WIN32
    return velbrano::LocateDataFolder(velbrano::WindowsCandidates(), lookup, "C:\\Programmi");
#else
    return velbrano::PrepareDataFolder(
        velbrano::LinuxCandidates(QCoreApplication::applicationDirPath().toStdString(),
                                  std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
        lookup);
#endif
}

// A move picture that cannot be read only leaves its picture element empty: worth a warning,
// not the end of the game.
void WarnAboutMovePictures(const std::string& lblDir)
{
    for (const std::string_view name : velbrano::MovePictureFiles) {
        const QString path = QString::fromStdString(velbrano::PicturePath(lblDir, name));
        QImageReader reader(path);
        if (reader.read().isNull())
            std::fprintf(stderr, "velbrano: warning: %s: the picture cannot be read: %s\n",
                         QDir::cleanPath(path).toLocal8Bit().constData(),
                         reader.errorString().toLocal8Bit().constData());
    }
}

// Runs a task once, just after the window's first frame: the frame is sent to the screen as
// soon as its paint event returns, so a task posted from the paint event comes after it.
class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWidget& window, std::function<void()> task) : m_task(std::move(task))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, m_task);
        }
        return false;
    }

private:
    std::function<void()> m_task;
};

// Ends the program without tearing Qt down: Qt 6.4's PulseAudio backend can abort while it is
// destroyed at exit (it disconnects without holding its lock). Nothing is saved on closing, so
// there is nothing left to do but flush what was printed.
[[noreturn]] void Leave(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    velbrano::SystemClock clock;
    velbrano::SeededRandom random;
    velbrano::QtSoundPlayers sounds;
    sounds.hold(); // released after the first frame, below
    velbrano::QtTimerService timers;
    velbrano::QtScreenInfo screen;
    velbrano::Game game({random, clock, sounds, timers, screen});

    try {
        game.StartUp(SeedFromClock(), FindDataFolder);
    } catch (const std::exception& e) {
        // DataFolderMissing, LoadError or SaveError (the first run's copy): their messages name
        // the folders searched, or the file, the line and what was expected there.
        velbrano::ReportFatalError(QString::fromStdString(e.what()));
        Leave(1);
    }

    velbrano::SceneView view(game);
    // Neither the sounds nor the check of the move pictures (decoding all nine) is needed for
    // the first frame: they come just after it. A damaged saved file still ends the run above,
    // before any window opens.
    const AfterFirstFrame afterFirstFrame(view, [&] {
        sounds.release();
        WarnAboutMovePictures(game.lblDir());
    });
    QObject::connect(&timers, &velbrano::QtTimerService::ticked, &view, &velbrano::SceneView::tick);
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        view.setGeometry(primary->geometry());
    view.show();
    // After show(): threads busy while the window was being mapped made Qt 6.4's xcb backend
    // put up an unpainted black frame now and then.
    view.preload();
    Leave(QApplication::exec());
}
