#include "storage/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>


#include "storage/data_paths.h"
#include "storage/saved_files.h"
#include "support/temp_folder.h"

namespace velbrano {
namespace {

namespace fs = std::filesystem;
using velbrano::fixture::Contents;
using velbrano::fixture::ReadBytes;
using velbrano::fixture::TempFolder;
using velbrano::fixture::WriteBytes;

// A file system given as probe path -> the name stored on disk.
class FakeLookup : public FileLookup {
public:
    explicit FakeLookup(std::map<std::string, std::string> files) : m_files(std::move(files)) {}
    std::optional<std::string> storedName(const std::string& path) override
    {
        m_asked.push_back(path);
        const auto it = m_files.find(path);
        if (it == m_files.end())
            return std::nullopt;
        return it->second;
    }
    std::vector<std::string> m_asked;

private:
    std::map<std::string, std::string> m_files;
};

TEST(WindowsDataFolder, TheSevenCandidatesAreProbedInOrderAndTheLastFoundWins)
{
    const std::string p = "C:\\Program Files\\Velbrano\\Partite.txt";
    const std::string pi = "C:\\Programmi\\Velbrano\\Partite.txt";
    const std::string x86 = "C:\\Program Files (x86)\\Velbrano\\Partite.txt";
    const std::string x86Tight = "C:\\ProgramFiles(x86)\\Velbrano\\Partite.txt";
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        std::string base;
    };
    const Case cases[] = {
        {"only Program Files", {{p, "Partite.txt"}}, "C:\\Program Files\\"},
        {"Program Files and Programmi", {{p, "Partite.txt"}, {pi, "Partite.txt"}}, "C:\\Programmi\\"},
        {"both x86 spellings", {{x86, "Partite.txt"}, {x86Tight, "Partite.txt"}},
         "C:\\ProgramFiles(x86)\\"},
        {"none", {}, kWindowsInitialBase},
        {"stored in capitals", {{p, "PARTITE.TXT"}}, kWindowsInitialBase},
        {"capitals beside a good one", {{p, "Partite.txt"}, {pi, "partite.txt"}}, "C:\\Program Files\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLookup lookup(c.files);
        EXPECT_EQ(LocateDataFolder(WindowsCandidates(), lookup, kWindowsInitialBase), c.base);
        EXPECT_EQ(lookup.m_asked.size(), 7u); // every probe runs, even after a success
    }
}

TEST(WindowsDataFolder, TheProbePathsAreTheCandidatesFollowedByTheDataFile)
{
    const std::vector<std::string> expected = {
        "C:\\Programmi(x86)\\Velbrano\\Partite.txt",
        "C:\\Program Files\\Velbrano\\Partite.txt",
        "C:\\ProgramFiles\\Velbrano\\Partite.txt",
        "C:\\Program Files (x86)\\Velbrano\\Partite.txt",
        "C:\\ProgramFiles (x86)\\Velbrano\\Partite.txt",
        "C:\\ProgramFiles(x86)\\Velbrano\\Partite.txt",
        "C:\\Programmi\\Velbrano\\Partite.txt",
    };
    FakeLookup lookup({});
    LocateDataFolder(WindowsCandidates(), lookup, "");
    EXPECT_EQ(lookup.m_asked, expected);
    for (const Candidate& c : WindowsCandidates())
        EXPECT_EQ(c.base + "Velbrano\\Partite.txt", c.probePath);
}

TEST(WindowsDataFolder, AfterTheSevenTheProgramsFolderThenThePlayersAreProbedAndTheLastFoundWins)
{
    const std::string exe = "C:\\Users\\Ada\\AppData\\Local\\Programs\\Velbrano";
    const std::string appData = "C:\\Users\\Ada\\AppData\\Roaming";
    const std::string own = exe + "\\Partite.txt";
    const std::string player = appData + "\\Velbrano\\Partite.txt";
    const std::string p = "C:\\Program Files\\Velbrano\\Partite.txt";
    const std::string pi = "C:\\Programmi\\Velbrano\\Partite.txt";

    std::vector<std::string> order;
    for (const Candidate& c : WindowsCandidates())
        order.push_back(c.probePath);
    order.push_back(own);
    order.push_back(player);
    const DataFolders folders = WindowsFolders(exe, appData);
    EXPECT_EQ(folders.playerBase, appData + "\\");
    EXPECT_EQ(WindowsFolders(exe, appData + "\\").candidates.back().probePath, player) << "APPDATA ending in \\";

    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        std::string base;
    };
    const Case cases[] = {
        {"none", {}, kWindowsInitialBase},
        {"installed for all users", {{p, "Partite.txt"}}, "C:\\Program Files\\"},
        {"installed only for the player, or unzipped", {{own, "Partite.txt"}}, "C:\\Users\\Ada\\AppData\\Local\\Programs\\"},
        {"the program's folder after the seven", {{pi, "Partite.txt"}, {own, "Partite.txt"}},
         "C:\\Users\\Ada\\AppData\\Local\\Programs\\"},
        {"the player's after the program's", {{own, "Partite.txt"}, {player, "Partite.txt"}}, appData + "\\"},
        {"the player's after an old Programmi", {{pi, "Partite.txt"}, {player, "Partite.txt"}}, appData + "\\"},
        {"the player's in capitals", {{p, "Partite.txt"}, {player, "PARTITE.TXT"}}, "C:\\Program Files\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLookup lookup(c.files);
        EXPECT_EQ(LocateDataFolder(folders.candidates, lookup, kWindowsInitialBase), c.base);
        EXPECT_EQ(lookup.m_asked, order); // the nine, in order, every one
    }

    // Without APPDATA or the program's folder, that candidate is left out.
    EXPECT_EQ(WindowsFolders(exe, "").candidates.size(), 8u);
    EXPECT_EQ(WindowsFolders(exe, "").playerBase, "");
    EXPECT_EQ(WindowsFolders("", appData).candidates.size(), 8u);
}

#ifdef _WIN32
// The same table on the real C: drive, which only a disposable one (a private Wine prefix) may
// be: every case makes its files under the seven candidates and removes them again.
TEST(WindowsDataFolder, OnTheCDriveTheLastCandidateHoldingPartiteTxtWins)
{
    const char* disposable = std::getenv("VELBRANO_DISPOSABLE_C_DRIVE");
    if (!disposable || std::string(disposable) != "1")
        GTEST_SKIP() << "writes under C:\\Program Files: only on a disposable C: drive";
    for (const Candidate& c : WindowsCandidates())
        if (fs::exists(fs::path(c.base) / "Velbrano"))
            GTEST_SKIP() << c.base << "Velbrano exists already: left alone";

    const std::string p = "C:\\Program Files\\";
    const std::string pi = "C:\\Programmi\\";
    const std::string x86 = "C:\\Program Files (x86)\\";
    const std::string x86Tight = "C:\\ProgramFiles(x86)\\";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files; // base, stored name
        std::string base;
    };
    std::vector<std::pair<std::string, std::string>> all;
    for (const Candidate& c : WindowsCandidates())
        all.emplace_back(c.base, "Partite.txt");
    const Case cases[] = {
        {"only Program Files", {{p, "Partite.txt"}}, p},
        {"Program Files and Programmi", {{p, "Partite.txt"}, {pi, "Partite.txt"}}, pi},
        {"both x86 spellings", {{x86, "Partite.txt"}, {x86Tight, "Partite.txt"}}, x86Tight},
        {"all seven", all, pi},
        {"none", {}, kWindowsInitialBase},
        {"stored in capitals", {{p, "PARTITE.TXT"}}, kWindowsInitialBase},
        {"capitals beside a good one", {{p, "Partite.txt"}, {pi, "partite.txt"}}, p},
        {"a folder of that name", {{p, "Partite.txt/"}}, kWindowsInitialBase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<fs::path> made;
        for (const auto& [base, stored] : c.files) {
            const fs::path folder = fs::path(base) / "Velbrano";
            if (!fs::exists(base))
                made.push_back(base);
            made.push_back(folder);
            if (stored.back() == '/')
                fs::create_directories(folder / stored.substr(0, stored.size() - 1));
            else
                WriteBytes(folder / stored, FormatMatchHistory(MatchHistory()));
        }
        DiskFileLookup disk;
        const std::string found = LocateDataFolder(WindowsCandidates(), disk, kWindowsInitialBase);
        EXPECT_EQ(found, c.base);
        if (found != kWindowsInitialBase) {
            // The base ends in a separator, so the paths hold two in a row: the same file.
            MatchHistory h;
            LoadMatchHistory(found, h);
            h.lblPartita = "7";
            SaveMatchHistory(found, h);
            EXPECT_EQ(ReadBytes(fs::path(found) / "Velbrano" / "Partite.txt"), FormatMatchHistory(h));
        }
        std::error_code ec;
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            fs::remove_all(*it, ec);
    }
}
#endif

TEST(DiskFileLookup, ReportsOnlyAnOrdinaryFileUnderItsStoredName)
{
    TempFolder temp;
    WriteBytes(temp.path() / "a" / "Partite.txt", "x");
    WriteBytes(temp.path() / "b" / "PARTITE.TXT", "x");
    fs::create_directories(temp.path() / "c" / "Partite.txt");
    DiskFileLookup disk;
    EXPECT_EQ(disk.storedName((temp.path() / "a" / "Partite.txt").string()), "Partite.txt");
    EXPECT_EQ(disk.storedName(temp.str() + "//a/Partite.txt"), "Partite.txt");
    // A file system that ignores case finds the capitals, and reports them as they are stored.
#ifdef _WIN32
    EXPECT_EQ(disk.storedName((temp.path() / "b" / "Partite.txt").string()), "PARTITE.TXT");
#else
    EXPECT_EQ(disk.storedName((temp.path() / "b" / "Partite.txt").string()), std::nullopt);
#endif
    EXPECT_EQ(disk.storedName((temp.path() / "c" / "Partite.txt").string()), std::nullopt);
    EXPECT_EQ(disk.storedName((temp.path() / "d" / "Partite.txt").string()), std::nullopt);

    // A folder named with an accented letter, given as UTF-8.
    WriteBytes(temp.path() / u8"Niccol\u00f2" / "Partite.txt", "x");
    const std::string accented = temp.str() + kPathSeparator +
                                 reinterpret_cast<const char*>(u8"Niccol\u00f2") + kPathSeparator;
    EXPECT_EQ(disk.storedName(accented + "Partite.txt"), "Partite.txt");
}

TEST(LinuxDataFolder, CandidatesEndWithThePlayersOwnFolder)
{
    struct Case {
        const char* name;
        const char* xdg;
        const char* home;
        std::string player;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME absolute", "/x/data", "/home/ada", "/x/data/"},
        {"XDG_DATA_HOME relative", "data", "/home/ada", "/home/ada/.local/share/"},
        {"XDG_DATA_HOME empty", "", "/home/ada", "/home/ada/.local/share/"},
        {"XDG_DATA_HOME unset", nullptr, "/home/ada", "/home/ada/.local/share/"},
        {"nothing usable", "rel", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataFolders f = LinuxCandidates("/opt/v/bin", c.xdg, c.home);
        EXPECT_EQ(f.playerBase, c.player);
        std::vector<std::string> bases;
        for (const Candidate& cand : f.candidates) {
            bases.push_back(cand.base);
            EXPECT_EQ(cand.probePath, cand.base + "Velbrano/Partite.txt");
        }
        std::vector<std::string> expected = {"/usr/share/", "/usr/local/share/", "/opt/v/bin/../share/",
                                             "/opt/v/bin/"};
        if (!c.player.empty())
            expected.push_back(c.player);
        EXPECT_EQ(bases, expected);
    }
}

// An installed folder, a build-tree folder and the player's own, all in a temporary folder.
struct Folders {
    TempFolder temp;
    fs::path install = temp.path() / "usr" / "share";
    fs::path beside = temp.path() / "build" / "bin";
    fs::path player = temp.path() / "home" / ".local" / "share";
    DataFolders paths;
    DiskFileLookup disk;

    Folders()
    {
        for (const fs::path& base : {install, beside}) {
            const std::string b = base.string() + "/";
            paths.candidates.push_back({b + "Velbrano/Partite.txt", b});
        }
        paths.playerBase = player.string() + "/";
        paths.candidates.push_back({paths.playerBase + "Velbrano/Partite.txt", paths.playerBase});
    }

    // A complete data folder whose saved files carry a tag, to tell the copies apart.
    static void Fill(const fs::path& base, const std::string& tag)
    {
        const fs::path v = base / "Velbrano";
        WriteBytes(v / "Partite.txt", "history " + tag);
        WriteBytes(v / "MemoriaVelbrano.txt", "model " + tag);
        WriteBytes(v / "Suoni" / "Vittoria1.wav", "sound " + tag);
        WriteBytes(v / "Immagini" / "1.jpg", "picture " + tag);
    }
};

TEST(LinuxDataFolder, ThePlayersFolderWinsWhenItHoldsTheHistory)
{
    Folders f;
    Folders::Fill(f.install, "installed");
    Folders::Fill(f.player, "learned");
    const auto before = Contents(f.player);
    EXPECT_EQ(PrepareDataFolder(f.paths, f.disk), f.paths.playerBase);
    EXPECT_EQ(Contents(f.player), before);
}

TEST(LinuxDataFolder, AFirstRunCopiesTheDefaultFolderAndLaterRunsUseTheCopy)
{
    Folders f;
    Folders::Fill(f.beside, "default");
    EXPECT_EQ(PrepareDataFolder(f.paths, f.disk), f.paths.playerBase);
    EXPECT_EQ(Contents(f.player / "Velbrano"), Contents(f.beside / "Velbrano"));

    // The player learns; a later run, even after a rebuild changed the defaults, keeps it.
    WriteBytes(f.player / "Velbrano" / "MemoriaVelbrano.txt", "model learned");
    Folders::Fill(f.beside, "rebuilt");
    EXPECT_EQ(PrepareDataFolder(f.paths, f.disk), f.paths.playerBase);
    EXPECT_EQ(ReadBytes(f.player / "Velbrano" / "MemoriaVelbrano.txt"), "model learned");
    EXPECT_EQ(ReadBytes(f.player / "Velbrano" / "Partite.txt"), "history default");
}

TEST(LinuxDataFolder, AnInterruptedCopyIsCompletedWithoutOverwritingWhatIsThere)
{
    Folders f;
    Folders::Fill(f.install, "installed");
    // A copy that stopped before Partite.txt: the probe does not find the player's folder. A
    // crash before the media were flushed can leave one short, or its size right and its
    // bytes wrong: it is copied again.
    WriteBytes(f.player / "Velbrano" / "MemoriaVelbrano.txt", "model learned");
    WriteBytes(f.player / "Velbrano" / "Suoni" / "Vittoria1.wav", "sou");
    WriteBytes(f.player / "Velbrano" / "Immagini" / "1.jpg", std::string(17, '\0'));
    ASSERT_EQ(fs::file_size(f.install / "Velbrano" / "Immagini" / "1.jpg"), 17u);
    EXPECT_EQ(PrepareDataFolder(f.paths, f.disk), f.paths.playerBase);
    const fs::path v = f.player / "Velbrano";
    EXPECT_EQ(ReadBytes(v / "MemoriaVelbrano.txt"), "model learned");
    EXPECT_EQ(ReadBytes(v / "Partite.txt"), "history installed");
    EXPECT_EQ(ReadBytes(v / "Suoni" / "Vittoria1.wav"), "sound installed");
    EXPECT_EQ(ReadBytes(v / "Immagini" / "1.jpg"), "picture installed");
}

// The history is copied last, so a first run that fails on the way leaves no Partite.txt: the
// next run does not take the unfinished copy for the player's folder, and completes it.
TEST(LinuxDataFolder, AFailedFirstCopyLeavesNoHistoryAndNamesTheFile)
{
    Folders f;
    Folders::Fill(f.beside, "default");
    const fs::path model = f.beside / "Velbrano" / "MemoriaVelbrano.txt";
    fs::remove(model);
    fs::create_directories(model / "a folder where the file should be");
    try {
        PrepareDataFolder(f.paths, f.disk);
        ADD_FAILURE() << "a copy of a folder in place of a file must fail";
    } catch (const SaveError& e) {
        EXPECT_EQ(fs::path(e.file), model);
        EXPECT_NE(std::string(e.what()).find("copiarlo"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(f.player / "Velbrano" / "Partite.txt"));
    EXPECT_FALSE(fs::exists(f.player / "Velbrano" / "MemoriaVelbrano.txt"));
}

#ifndef _WIN32
// A sound or a picture that cannot be looked at is not skipped: the copy would then be taken
// for the player's folder without it, for good. The copy stops before Partite.txt, names what
// it could not read, and the next start, once that is mended, completes it.
TEST(LinuxDataFolder, AMediaFolderOrEntryThatCannotBeReadStopsTheCopyAndIsNamed)
{
    struct Case {
        const char* name;
        std::string link;    // under the installed Velbrano folder, a link to itself
        std::string named;   // what the message names, under the same folder
        std::string problem; // after "non si può salvare: "
    };
    const std::string loop = ": troppi collegamenti simbolici";
    const Case cases[] = {
        {"the sound folder", "Suoni", "Suoni", "la cartella non si può leggere per copiarla" + loop},
        {"a picture", "Immagini/2.jpg", "Immagini/2.jpg", "non si può leggere per copiarlo" + loop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folders f;
        Folders::Fill(f.install, "installed");
        const fs::path v = f.install / "Velbrano";
        fs::remove_all(v / c.link);
        fs::create_symlink(fs::path(c.link).filename(), v / c.link);
        try {
            PrepareDataFolder(f.paths, f.disk);
            ADD_FAILURE() << "copied without " << c.link;
        } catch (const SaveError& e) {
            EXPECT_EQ(std::string(e.what()), (v / c.named).string() + ": non si può salvare: " + c.problem);
        }
        EXPECT_FALSE(fs::exists(f.player / "Velbrano" / "Partite.txt"));

        fs::remove(v / c.link);
        EXPECT_EQ(PrepareDataFolder(f.paths, f.disk), f.paths.playerBase);
        EXPECT_EQ(Contents(f.player / "Velbrano"), Contents(v));
    }
}
#endif

TEST(LinuxDataFolder, AnInstalledFolderIsNeverWritten)
{
    Folders f;
    Folders::Fill(f.install, "installed");
    std::map<std::string, fs::file_time_type> times;
    for (const auto& e : fs::recursive_directory_iterator(f.install))
        times[e.path().string()] = fs::last_write_time(e.path());
    const auto before = Contents(f.install);
    fs::permissions(f.install / "Velbrano", fs::perms::owner_write, fs::perm_options::remove);

    EXPECT_EQ(PrepareDataFolder(f.paths, f.disk), f.paths.playerBase);
    SaveMatchHistory(f.paths.playerBase, MatchHistory());

    EXPECT_EQ(Contents(f.install), before);
    for (const auto& [path, time] : times)
        EXPECT_EQ(fs::last_write_time(path), time) << path;
    EXPECT_EQ(ReadBytes(f.player / "Velbrano" / "Partite.txt"), FormatMatchHistory(MatchHistory()));
    fs::permissions(f.install / "Velbrano", fs::perms::owner_write, fs::perm_options::add);
}

TEST(LinuxDataFolder, NoFolderAnywhereListsEveryFolderSearched)
{
    Folders f;
    WriteBytes(f.beside / "Velbrano" / "MemoriaVelbrano.txt", "only the model");
    try {
        PrepareDataFolder(f.paths, f.disk);
        FAIL() << "found a data folder";
    } catch (const DataFolderMissing& e) {
        std::vector<std::string> probes;
        for (const Candidate& c : f.paths.candidates) {
            probes.push_back(c.probePath);
            EXPECT_NE(std::string(e.what()).find(c.probePath), std::string::npos) << e.what();
        }
        EXPECT_EQ(e.searched, probes);
        // One sentence: the folders in probe order, each closed by ";", the last by ".".
        const std::string message = e.what();
        const std::string last = " " + ShownPath(probes.back()) + ".";
        ASSERT_GE(message.size(), last.size()) << message;
        EXPECT_EQ(message.substr(message.size() - last.size()), last) << message;
        EXPECT_NE(message.find(" " + ShownPath(probes.front()) + "; "), std::string::npos) << message;
    }
    EXPECT_FALSE(fs::exists(f.player));
}

TEST(LinuxDataFolder, WithNoFolderOfThePlayersOwnNothingIsCopied)
{
    Folders f;
    Folders::Fill(f.install, "installed");
    f.paths.candidates.pop_back();
    f.paths.playerBase.clear();
    EXPECT_THROW(PrepareDataFolder(f.paths, f.disk), SaveError);
}

// An installation as the Windows installer lays it out: the data folder holds the program and
// its libraries too, and is the program's own folder. The player's folder stands for %APPDATA%.
struct WindowsInstall {
    TempFolder temp;
    fs::path programs = temp.path() / "Program Files";
    fs::path installed = programs / "Velbrano";
    fs::path appData = temp.path() / "AppData" / "Roaming";
    DataFolders folders;
    DiskFileLookup disk;

    WindowsInstall()
    {
        Folders::Fill(programs, "installed");
        WriteBytes(installed / "velbrano.exe", "program");
        WriteBytes(installed / "platforms" / "qwindows.dll", "plug-in");
        const std::string sep(1, kPathSeparator);
        folders.playerBase = appData.string() + sep;
        folders.candidates = {
            {(programs / "Velbrano" / "Partite.txt").string(), programs.string() + sep}, // one of the seven
            {(installed / "Partite.txt").string(), programs.string() + sep},            // the program's own
            {folders.playerBase + "Velbrano" + sep + "Partite.txt", folders.playerBase},
        };
    }
};

// The data only: neither the program nor its libraries follow it.
std::map<std::string, std::string> CopiedData(const std::string& tag)
{
    return {{"Immagini", "<dir>"},
            {"Immagini/1.jpg", "picture " + tag},
            {"MemoriaVelbrano.txt", "model " + tag},
            {"Partite.txt", "history " + tag},
            {"Suoni", "<dir>"},
            {"Suoni/Vittoria1.wav", "sound " + tag}};
}

// The installed folder here can be written, as in a run "as administrator": the game still
// learns in the player's copy, and a later installation does not replace what it learned.
TEST(WindowsDataFolder, AFolderFoundElsewhereIsCopiedOnceAndThePlayersCopyWinsFromThenOn)
{
    WindowsInstall w;
    const auto installed = Contents(w.programs);
    EXPECT_EQ(PrepareWindowsDataFolder(w.folders, w.disk), w.folders.playerBase);
    EXPECT_EQ(Contents(w.appData / "Velbrano"), CopiedData("installed"));
    EXPECT_EQ(Contents(w.programs), installed);

    WriteBytes(w.appData / "Velbrano" / "Partite.txt", "history learned");
    Folders::Fill(w.programs, "reinstalled");
    EXPECT_EQ(PrepareWindowsDataFolder(w.folders, w.disk), w.folders.playerBase);
    EXPECT_EQ(ReadBytes(w.appData / "Velbrano" / "Partite.txt"), "history learned");
}

// An unzipped portable game sits in a folder of any name: the copy comes from that folder. Here
// it was unzipped straight into the player's base folder, so its base is the player's base.
TEST(WindowsDataFolder, TheProgramsOwnFolderIsCopiedWhateverItsName)
{
    WindowsInstall w;
    const fs::path unzipped = w.appData / "Velbrano 1.0 portatile";
    fs::create_directories(w.appData);
    fs::rename(w.installed, unzipped);
    w.folders.candidates[1] = {(unzipped / "Partite.txt").string(), w.folders.playerBase};
    EXPECT_EQ(PrepareWindowsDataFolder(w.folders, w.disk), w.folders.playerBase);
    EXPECT_EQ(Contents(w.appData / "Velbrano"), CopiedData("installed"));
}

TEST(WindowsDataFolder, NoFolderFoundKeepsTheDesignBaseAndCopiesNothing)
{
    WindowsInstall w;
    fs::remove(w.installed / "Partite.txt");
    EXPECT_EQ(PrepareWindowsDataFolder(w.folders, w.disk), kWindowsInitialBase);
    EXPECT_FALSE(fs::exists(w.appData));
}

TEST(WindowsDataFolder, WithNoPlayersFolderAFolderFoundElsewhereIsAnErrorNamingIt)
{
    WindowsInstall w;
    w.folders.candidates.pop_back();
    w.folders.playerBase.clear();
    try {
        PrepareWindowsDataFolder(w.folders, w.disk);
        ADD_FAILURE() << "learned in a folder that is not the player's";
    } catch (const SaveError& e) {
        EXPECT_EQ(fs::path(e.file), w.installed);
    }
}

} // namespace
} // namespace velbrano
