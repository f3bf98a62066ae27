// The program's answers to its command line, given before any window system is opened: they
// need no display. The help's wording is tested with the library, in tests/app.
#include <gtest/gtest.h>

#include <string>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "program_path.h"
#include "support/temp_folder.h"

namespace velbrano {
namespace {

// Runs the program with the given arguments and no window system at all (no display, no
// platform named), as from a text console; returns its status, standard output and error.
struct Ended {
    int status;
    std::string out;
    std::string err;
};
Ended RunWithoutDisplay(const QStringList& args, const QString& display = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VELBRANO_NO_DIALOGS"})
        env.remove(name);
    if (!display.isEmpty())
        env.insert("DISPLAY", display);
    fixture::TempFolder home;
    env.insert("XDG_DATA_HOME", QString::fromStdString((home.path() / "xdg").string()));
    env.insert("HOME", QString::fromStdString(home.str()));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QString::fromStdString(kProgram.string()), args);
    EXPECT_TRUE(process.waitForFinished(20000)) << "the program did not end";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "it must not abort";
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

// --help and --version answer in Italian on standard output with status 0, before any window
// system is needed, whatever options of Qt's stand beside them; any argument that neither the
// game nor Qt knows is one line of error and status 2.
TEST(CommandLine, AnswersBeforeAnyWindowSystem)
{
    struct Case {
        QStringList args;
        int status;
        std::string outStart; // what standard output begins with
        std::string errLine;  // the whole of standard error
    };
    const Case cases[] = {
        {{"--help"}, 0, "Uso: velbrano [OPZIONE]...\n", ""},
        {{"-h"}, 0, "Uso: velbrano [OPZIONE]...\n", ""},
        {{"--version"}, 0, "Velbrano " VELBRANO_VERSION "\n", ""},
        {{"--version", "--help"}, 0, "Uso: velbrano [OPZIONE]...\n", ""},
        {{"--fullscreen"}, 2, "",
         "velbrano: opzione sconosciuta: --fullscreen (velbrano --help elenca le opzioni)\n"},
        {{"--help", "-x"}, 2, "", "velbrano: opzione sconosciuta: -x (velbrano --help elenca le opzioni)\n"},
        {{"Partite.txt"}, 2, "",
         "velbrano: argomento inatteso: Partite.txt (velbrano --help elenca le opzioni)\n"},
        // A lone dash names standard input by custom: an argument, not an option.
        {{"-"}, 2, "", "velbrano: argomento inatteso: - (velbrano --help elenca le opzioni)\n"},
        // Qt's options, with one dash or two, and their values, are Qt's.
        {{"-style", "Fusion", "--version"}, 0, "Velbrano " VELBRANO_VERSION "\n", ""},
        {{"--platform", "wayland", "-reverse", "--help"}, 0, "Uso: velbrano [OPZIONE]...\n", ""},
        {{"-qwindowgeometry", "800x600+0+0", "-display", ":5", "-style=Fusion", "--version"}, 0,
         "Velbrano " VELBRANO_VERSION "\n", ""},
        {{"-platform"}, 2, "", "velbrano: l'opzione -platform vuole un valore (velbrano --help elenca le opzioni)\n"},
        {{"-stile", "Fusion", "--help"}, 2, "",
         "velbrano: opzione sconosciuta: -stile (velbrano --help elenca le opzioni)\n"},
        {{"-style", "Fusion", "Partite.txt"}, 2, "",
         "velbrano: argomento inatteso: Partite.txt (velbrano --help elenca le opzioni)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Ended ended = RunWithoutDisplay(c.args);
        EXPECT_EQ(ended.status, c.status);
        EXPECT_EQ(ended.out.substr(0, c.outStart.size()), c.outStart) << ended.out;
        if (c.outStart.empty()) {
            EXPECT_EQ(ended.out, "");
        }
        EXPECT_EQ(ended.err, c.errLine);
    }
    EXPECT_EQ(RunWithoutDisplay({"--version"}).out, "Velbrano " VELBRANO_VERSION "\n") << "one line";
}

// With no display the program says so in one line and ends with status 1 instead of aborting
// after Qt's own lines; so it does with a display that cannot be reached.
TEST(CommandLine, NoDisplayIsOneLineAndStatusOne)
{
    const Ended none = RunWithoutDisplay({});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "velbrano: nessuno schermo: il gioco si apre solo in un desktop grafico "
                        "(né DISPLAY né WAYLAND_DISPLAY sono impostate)\n");

    const Ended unreachable = RunWithoutDisplay({}, ":987");
    EXPECT_EQ(unreachable.status, 1);
    EXPECT_EQ(unreachable.err, "velbrano: lo schermo non si apre: il gioco si apre solo in un "
                               "desktop grafico raggiungibile\n");
}

} // namespace
} // namespace velbrano
