// The program: the game object shown through the Qt layer, with the real clock, random
// sequence, sounds, timers and screen.
#include <exception>

#include <QApplication>
#include <QScreen>

#include "app/command_line.h"
#include "app/game.h"
#include "engine/seeded_random.h"
#include "engine/system_clock.h"
#include "qt/after_first_frame.h"
#include "qt/application_names.h"
#include "qt/design_fonts.h"
#include "qt/fatal_error.h"
#include "qt/find_data_folder.h"
#include "qt/held_qt_messages.h"
#include "qt/leave.h"
#include "qt/move_pictures.h"
#include "qt/scene_view.h"
#include "qt/screen_info.h"
#include "qt/sound_players.h"
#include "qt/timer_service.h"

int main(int argc, char* argv[])
{
    if (const int status = velbrano::AnswerCommandLine(argc, argv); status >= 0)
        return status;

    const QtMessageHandler previous = velbrano::HoldStartUpMessages();
    // Qt takes its own options out of the arguments here.
    QApplication app(argc, argv);
    velbrano::PassOnStartUpMessages(previous);
    velbrano::NameTheApplication();
    velbrano::LoadDesignFonts();

    velbrano::SystemClock clock;
    velbrano::SeededRandom random;
    velbrano::QtSoundPlayers sounds;
    sounds.hold(); // released after the first frame, below
    velbrano::QtTimerService timers;
    velbrano::QtScreenInfo screen;
    velbrano::Game game({random, clock, sounds, timers, screen});

    try {
        game.StartUp(velbrano::SeedFromClock(), velbrano::FindDataFolder);
    } catch (const std::exception& e) {
        // DataFolderMissing, LoadError or SaveError (the first run's copy): their messages name
        // the folders searched, or the file, the line and what was expected there.
        velbrano::ReportFatalError(QString::fromStdString(e.what()));
        velbrano::Leave(1);
    }

    velbrano::SceneView view(game);
    // Neither the sounds nor the check of the move pictures (decoding all nine) is needed for
    // the first frame: they come just after it. A damaged saved file still ends the run above,
    // before any window opens.
    const velbrano::AfterFirstFrame afterFirstFrame(view, [&] {
        sounds.release();
        velbrano::WarnAboutMovePictures(game.lblDir());
    });
    QObject::connect(&timers, &velbrano::QtTimerService::ticked, &view, &velbrano::SceneView::tick);
    // Full screen is asked of the platform, which window managers and Wayland compositors
    // honour: a window that places and sizes itself by hand ends up below a panel there. With
    // no window manager nobody acts on the request, so the window starts at the screen's size.
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        view.setGeometry(primary->geometry());
    view.showFullScreen();
    // After show(): threads busy while the window was being mapped made Qt 6.4's xcb backend
    // put up an unpainted black frame now and then.
    view.preload();
    const int status = QApplication::exec();
#ifdef _WIN32
    // Under Wine each sound output that has played keeps a thread of Wine's sound driver, and
    // TerminateProcess ends the threads one by one, each through an exit of its own: one of
    // those threads faulting on its way out took the whole process down now and then (status
    // 139). Closed, the players let their outputs go, which ends those threads here, in order.
    sounds.close();
#endif
    velbrano::Leave(status);
}
