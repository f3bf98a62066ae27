#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QDeadlineTimer>
#include <QLibraryInfo>
#include <QProcess>

#include "program_path.h"
#include "support/temp_folder.h"

namespace velbrano {
namespace {

namespace fs = std::filesystem;

const fs::path kShippedData = VELBRANO_SOURCE_DIR "/data/Velbrano";

void CopyShippedData(const fs::path& base)
{
    fs::create_directories(base);
    fs::copy(kShippedData, base / "Velbrano", fs::copy_options::recursive);
}

// The program in a world of its own: its player's folder and HOME in a temporary folder, no
// display and no dialogs.
class ProgramTest : public ::testing::Test {
protected:
    fixture::TempFolder folder;
    QProcess process;
    bool noDialogs = true;
    QProcessEnvironment extraEnvironment;

    void SetUp() override { ASSERT_TRUE(fs::exists(kProgram)) << "build the velbrano target first: " << kProgram; }
    void TearDown() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    fs::path playerFolder() const { return folder.path() / "xdg"; }

    void start(const fs::path& program, const fs::path& xdgDataHome, const QStringList& args = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        if (noDialogs)
            env.insert("VELBRANO_NO_DIALOGS", "1");
        else
            env.remove("VELBRANO_NO_DIALOGS");
        env.insert("XDG_DATA_HOME", QString::fromStdString(xdgDataHome.string()));
        env.insert("HOME", QString::fromStdString((folder.path() / "home").string()));
        env.insert(extraEnvironment);
        process.setProcessEnvironment(env);
        process.start(QString::fromStdString(program.string()), args);
        ASSERT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();
    }

    // Runs to the end; returns standard error.
    std::string runToExit(const fs::path& program, const fs::path& xdgDataHome)
    {
        start(program, xdgDataHome);
        EXPECT_TRUE(process.waitForFinished(20000)) << "the program did not end";
        return process.readAllStandardError().toStdString();
    }

    // Waits until standard error holds the text, while the program keeps running.
    bool waitForStderr(const std::string& text, std::string& seen)
    {
        QDeadlineTimer deadline(20000);
        while (seen.find(text) == std::string::npos && process.state() == QProcess::Running &&
               !deadline.hasExpired()) {
            process.waitForReadyRead(200);
            seen += process.readAllStandardError().toStdString();
        }
        return seen.find(text) != std::string::npos;
    }

    // Waits until a condition holds while the program keeps running.
    bool waitWhileRunning(const std::function<bool()>& condition)
    {
        QDeadlineTimer deadline(20000);
        while (!condition() && process.state() == QProcess::Running && !deadline.hasExpired())
            process.waitForFinished(100);
        return condition();
    }
};

// The lines the program itself wrote (Qt may add its own notes).
int OwnLines(const std::string& text)
{
    int lines = 0;
    for (std::size_t at = text.find("velbrano: "); at != std::string::npos; at = text.find("\nvelbrano: ", at + 1))
        ++lines;
    return lines;
}

// An error at start-up ends the program with status 1 before the window is shown, told in one
// line that names what is wrong; nothing in the folders it was given is written.
TEST_F(ProgramTest, StartUpErrorsEndWithAClearMessage)
{
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& tmp)> prepare; // returns XDG_DATA_HOME
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"damaged history",
         [](const fs::path& tmp) {
             CopyShippedData(tmp / "xdg");
             fixture::WriteBytes(tmp / "xdg" / "Velbrano" / "Partite.txt", "dodici\r\n");
             return tmp / "xdg";
         },
         {"/xdg/Velbrano/Partite.txt: riga 1: atteso un testo tra virgolette, trovato \"dodici\"\n"}},
        {"missing model",
         [](const fs::path& tmp) {
             CopyShippedData(tmp / "xdg");
             fs::remove(tmp / "xdg" / "Velbrano" / "MemoriaVelbrano.txt");
             return tmp / "xdg";
         },
         {"/xdg/Velbrano/MemoriaVelbrano.txt: non si può aprire: file o cartella inesistente\n"}},
        {"player's folder cannot be made",
         [](const fs::path& tmp) {
             fixture::WriteBytes(tmp / "plain-file", "x");
             return tmp / "plain-file";
         },
         {"/plain-file/Velbrano: non si può salvare: la cartella non si può creare: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::TempFolder tmp;
        const fs::path xdg = c.prepare(tmp.path());
        const auto before = fixture::Contents(tmp.path());
        const std::string err = runToExit(kProgram, xdg);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_EQ(OwnLines(err), 1) << err;
        EXPECT_NE(err.find(tmp.str()), std::string::npos) << "the folder is named: " << err;
        for (const std::string& part : c.told)
            EXPECT_NE(err.find(part), std::string::npos) << "\"" << part << "\" not in: " << err;
        EXPECT_EQ(fixture::Contents(tmp.path()), before) << "a file written, made or removed";
    }
}

// Qt's own options reach Qt: -platform opens the game where no display is named, -style
// names the style Qt looks for.
TEST_F(ProgramTest, QtsOwnOptionsReachQt)
{
    CopyShippedData(playerFolder());
    extraEnvironment.insert("QT_QPA_PLATFORM", ""); // only the option names the platform
    start(kProgram, playerFolder(), {"-platform", "offscreen", "-style", "NoSuchStyle"});
    std::string err;
    EXPECT_TRUE(waitForStderr("invalid style override 'NoSuchStyle'", err)) << err;
    process.waitForFinished(1000);
    EXPECT_EQ(process.state(), QProcess::Running) << err << process.readAllStandardError().toStdString();

    process.kill();
    process.waitForFinished(5000);
    extraEnvironment.insert("QT_QPA_PLATFORM", "offscreen");
    start(kProgram, playerFolder(), {"-style", "Fusion"});
    process.waitForFinished(1500);
    EXPECT_EQ(process.state(), QProcess::Running) << process.readAllStandardError().toStdString();
}

// With no data folder anywhere, the message lists every folder searched, the player's own too.
TEST_F(ProgramTest, MissingDataFolderListsTheFoldersSearched)
{
    for (const char* installed : {"/usr/share/Velbrano/Partite.txt", "/usr/local/share/Velbrano/Partite.txt"})
        if (fs::exists(installed))
            GTEST_SKIP() << "an installed copy exists: " << installed;
    // A copy of the program away from the build tree, whose data folder it would find.
    const fs::path program = folder.path() / "bin" / "velbrano";
    fs::create_directories(program.parent_path());
    fs::copy_file(kProgram, program);

    noDialogs = false; // offscreen alone must keep the error dialog from waiting for a click
    const std::string err = runToExit(program, playerFolder());
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(OwnLines(err), 1) << err;
    EXPECT_NE(err.find("velbrano: la cartella dei dati di Velbrano non c'è: non esiste nessuno di questi file: "),
              std::string::npos) << err;
    for (const std::string& probe : std::vector<std::string>{"/usr/share/Velbrano/Partite.txt", "/usr/local/share/Velbrano/Partite.txt",
                                     (folder.path() / "bin").string() + "/../share/Velbrano/Partite.txt",
                                     playerFolder().string() + "/Velbrano/Partite.txt"})
        EXPECT_NE(err.find(probe), std::string::npos) << probe << " not in: " << err;
    EXPECT_FALSE(fs::exists(playerFolder())) << "nothing is written when nothing is found";
}

// A move picture that cannot be read is a warning naming its full path; the game still opens.
TEST_F(ProgramTest, UnreadableMovePictureIsOnlyAWarning)
{
    CopyShippedData(playerFolder());
    const fs::path broken = playerFolder() / "Velbrano" / "Immagini" / "2H.jpg";
    fixture::WriteBytes(broken, "not a picture");

    start(kProgram, playerFolder());
    std::string err;
    EXPECT_TRUE(waitForStderr(broken.string(), err)) << err;
    EXPECT_EQ(process.state(), QProcess::Running) << err;
    EXPECT_EQ(err.find("1H.jpg"), std::string::npos) << "only the broken picture is named: " << err;
}

// Qt's own messages, held back while the application is made and passed on after, reach the
// terminal as Qt writes them: those of start-up and those that come later.
TEST_F(ProgramTest, QtsOwnMessagesStillReachTheTerminal)
{
    CopyShippedData(playerFolder());
    extraEnvironment.insert("QT_DEBUG_PLUGINS", "1");
    start(kProgram, playerFolder());
    std::string err;
    const std::string looking = "qt.core.plugin.factoryloader: checking directory path \"" +
                                QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString();
    EXPECT_TRUE(waitForStderr(looking + "/platforms\"", err)) << err;
    EXPECT_TRUE(waitForStderr(looking + "/imageformats\"", err)) << err;
}

// With no sound output at all the game says once that it plays without sound, in place of a
// warning of Qt's for every sound, and goes on.
TEST_F(ProgramTest, NoSoundDeviceIsOneLine)
{
    CopyShippedData(playerFolder());
    // A runtime folder of its own, so Qt has nothing else to say.
    const fs::path run = folder.path() / "run";
    fs::create_directory(run);
    fs::permissions(run, fs::perms::owner_all);
    extraEnvironment.insert("XDG_RUNTIME_DIR", QString::fromStdString(run.string()));
    extraEnvironment.insert("PULSE_SERVER", QString::fromStdString("unix:" + (run / "no-server").string()));
    start(kProgram, playerFolder());
    std::string err;
    EXPECT_TRUE(waitForStderr("senza suono", err)) << err;
    // Time for any further warning to come.
    process.waitForFinished(1500);
    err += process.readAllStandardError().toStdString();
    EXPECT_EQ(process.state(), QProcess::Running) << err;
    EXPECT_EQ(err, "velbrano: nessun dispositivo audio: si gioca senza suono\n");
}

// Installed under a prefix, the program finds its data beside itself, copies it into the
// player's folder on the first run and leaves the installed copy alone.
TEST_F(ProgramTest, InstalledProgramRunsFromItsPrefix)
{
    const fs::path prefix = folder.path() / "prefix";
    QProcess install;
    install.start("cmake", {"--install", VELBRANO_BINARY_DIR, "--prefix", QString::fromStdString(prefix.string())});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    for (const char* file : {"bin/velbrano", "share/Velbrano/Partite.txt", "share/Velbrano/MemoriaVelbrano.txt",
                             "share/Velbrano/Immagini/1.jpg", "share/applications/velbrano.desktop",
                             "share/icons/hicolor/16x16/apps/velbrano.png",
                             "share/icons/hicolor/256x256/apps/velbrano.png", "share/man/man6/velbrano.6",
                             "share/metainfo/it.velbrano.velbrano.metainfo.xml"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    const std::string desktop = fixture::ReadBytes(prefix / "share/applications/velbrano.desktop");
    for (const char* line : {"[Desktop Entry]\n", "\nExec=velbrano\n", "\nIcon=velbrano\n", "\nType=Application\n"})
        EXPECT_NE(desktop.find(line), std::string::npos) << line;

    const std::string installed = fixture::ReadBytes(prefix / "share/Velbrano/Partite.txt");
    start(prefix / "bin" / "velbrano", playerFolder());
    const fs::path copied = playerFolder() / "Velbrano" / "Partite.txt";
    EXPECT_TRUE(waitWhileRunning([&] { return fs::exists(copied); }))
        << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.state(), QProcess::Running) << process.readAllStandardError().toStdString();
    EXPECT_EQ(fixture::ReadBytes(copied), installed);
}

} // namespace
} // namespace velbrano
