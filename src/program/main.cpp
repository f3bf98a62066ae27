#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QScreen>

#include "app/answer.h"
#include "app/command_line.h"
#include "app/game.h"
#include "engine/seeded_random.h"
#include "engine/system_clock.h"
#include "qt/after_first_frame.h"
#include "qt/application_names.h"
#include "qt/design_fonts.h"
#include "qt/fatal_error.h"
#include "qt/held_qt_messages.h"
#include "qt/move_pictures.h"
#include "qt/scene_view.h"
#include "qt/screen_info.h"
#include "qt/sound_players.h"
#include "qt/timer_service.h"
#include "storage/data_folder.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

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
    // After the seven folders of a Windows installation, the program's own and then the
    // player's own, %APPDATA%\, read wide so that any user name works.
    const QString programFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    return velbrano::PrepareWindowsDataFolder(
        velbrano::WindowsFolders(programFolder.toStdString(), qEnvironmentVariable("APPDATA").toStdString()), lookup);
#else
    return velbrano::PrepareDataFolder(
        velbrano::LinuxCandidates(QCoreApplication::applicationDirPath().toStdString(),
                                  std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
        lookup);
#endif
}

// A face that does not load only leaves Qt's nearest one, so it is worth a warning, no more.
void RegisterFonts()
{
    for (const QString& path : velbrano::RegisterDesignFonts(velbrano::DesignFontsFolder()))
        std::fprintf(stderr, "velbrano: attenzione: %s: il carattere non si carica\n", path.toUtf8().constData());
}

// Ends the program without tearing Qt down: Qt 6.4's PulseAudio backend can abort while it is
// destroyed at exit (it disconnects without holding its lock). Nothing is saved on closing, so
// there is nothing left to do but flush what was printed. On Windows _Exit is ExitProcess,
// which still runs every DLL's detach, Qt's and the sound driver's static teardown included,
// after it has stopped their threads wherever they were. TerminateProcess runs none of it.
[[noreturn]] void Leave(int status)
{
    std::fflush(nullptr);
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
#endif
    std::_Exit(status);
}

// Qt ends the program with abort() when it cannot open any window system, after lines of its
// own that do not say what to do. While the application is being made, Qt's messages are held
// back: a fatal one is replaced by one line of ours and status 1, the others are passed on.
velbrano::HeldQtMessages heldMessages;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        heldMessages.hold(type, context, text);
        return;
    }
    const bool noneNamed = qEnvironmentVariableIsEmpty("DISPLAY") &&
                           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
                           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    std::fputs(noneNamed ? "velbrano: nessuno schermo: il gioco si apre solo in un desktop grafico "
                           "(né DISPLAY né WAYLAND_DISPLAY sono impostate)\n"
                         : "velbrano: lo schermo non si apre: il gioco si apre solo in un desktop "
                           "grafico raggiungibile\n",
               stderr);
    Leave(1);
}

void PassOnHeldMessages(QtMessageHandler previous)
{
    qInstallMessageHandler(previous);
    heldMessages.passOn();
}

// --help and --version answer here, before any window system is touched, and an argument that
// neither the game nor Qt knows ends the run. Returns the status to end with, or -1 to go on
// and play.
int AnswerCommandLine(int argc, char* argv[])
{
    const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
    const velbrano::CommandLine line = velbrano::ParseCommandLine(args);
    switch (line.action) {
    case velbrano::CommandLine::Action::Play:
        return -1;
    case velbrano::CommandLine::Action::Help:
        velbrano::Answer(velbrano::HelpText(), velbrano::AnswerKind::Text);
        return 0;
    case velbrano::CommandLine::Action::Version:
        velbrano::Answer(velbrano::VersionText(), velbrano::AnswerKind::Text);
        return 0;
    case velbrano::CommandLine::Action::Error:
        velbrano::Answer("velbrano: " + line.error + "\n", velbrano::AnswerKind::Error);
        return 2;
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (const int status = AnswerCommandLine(argc, argv); status >= 0)
        return status;

    const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
    // Qt takes its own options out of the arguments here.
    QApplication app(argc, argv);
    PassOnHeldMessages(previous);
    velbrano::NameTheApplication();
    RegisterFonts();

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
    Leave(status);
}
