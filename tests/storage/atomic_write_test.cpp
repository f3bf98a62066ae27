// The write that saves a file: the old file whole or the new one whole, never half of either,
// nothing left beside it, the file's links and permissions kept.
#include "storage/atomic_write.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "saved_data.h"
#include "storage/data_paths.h"
#include "storage/saved_files.h"
#include "support/temp_folder.h"

#ifdef _WIN32
#include <chrono>
#include <iostream>
#include <thread>

#include <windows.h>

#include "storage/file_calls.h"
#include "storage/native_path.h"
#else
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace velbrano {
namespace {

namespace fs = std::filesystem;
using velbrano::fixture::Names;
using velbrano::fixture::ReadBytes;
using velbrano::fixture::TempFolder;
using velbrano::fixture::WriteBytes;
using testing::Crlf;
using testing::DataFolder;
using testing::DefaultHistoryLines;

TEST(AtomicWrite, ASaveReplacesTheWholeFileAndLeavesNothingElse)
{
    DataFolder folder;
    WriteBytes(folder.history, std::string(5000, 'x'));
    SaveMatchHistory(folder.base, MatchHistory());
    EXPECT_EQ(ReadBytes(folder.history), Crlf(DefaultHistoryLines()));
    EXPECT_EQ(Names(folder.temp.path() / "Velbrano"), std::set<std::string>{"Partite.txt"});
}

TEST(AtomicWrite, ASaveInterruptedBeforeTheRenameLeavesTheOldFileWhole)
{
    DataFolder folder;
    const std::string old = "old bytes\r\n";
    WriteBytes(folder.history, old);
    struct Crash {};
    EXPECT_THROW(WriteFileAtomically(folder.history, "new bytes\r\n", [] { throw Crash{}; }), Crash);
    EXPECT_EQ(ReadBytes(folder.history), old);
    EXPECT_EQ(Names(folder.temp.path() / "Velbrano"), std::set<std::string>{"Partite.txt"});
}

TEST(AtomicWrite, ASaveIntoAFolderThatIsNotOneThrowsSaveErrorNamingTheFile)
{
    // A regular file where the Velbrano folder should be: no one, root included, can write there.
    TempFolder temp;
    WriteBytes(temp.path() / "Velbrano", "a file, not a folder");
    try {
        SaveMatchHistory(temp.str(), MatchHistory());
        FAIL() << "saved into a file";
    } catch (const SaveError& e) {
        const std::string path = UnderBase(temp.str(), kHistoryFile);
        EXPECT_EQ(e.file, path);
        EXPECT_EQ(std::string(e.what()).rfind(path + ": non si può salvare: ", 0), 0u) << e.what();
#ifdef _WIN32
        // The reason is the system's own, in the system's language.
        EXPECT_NE(std::string(e.what()).find(": non si può creare un file temporaneo in "), std::string::npos)
            << e.what();
#else
        EXPECT_NE(std::string(e.what()).find("una parte del percorso non è una cartella"), std::string::npos) << e.what();
#endif
    }
    EXPECT_EQ(ReadBytes(temp.path() / "Velbrano"), "a file, not a folder");
    EXPECT_EQ(Names(temp.path()), std::set<std::string>{"Velbrano"});
}

void SetEnvironment(const char* name, const std::string& value)
{
#ifdef _WIN32
    ::_putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

// A save cut short for real, the process ending with no clean-up at all, after the new bytes
// are complete but before they replace the old file: the old file is whole, and the next save
// goes through beside the temporary file left behind.
TEST(AtomicWriteDeathTest, ASaveWhoseProcessEndsBeforeTheRenameLeavesTheOldFileWhole)
{
    // On Windows the dying process runs this test again from its start: it is handed the
    // parent's file through the environment instead of making a folder of its own.
    constexpr const char* kShared = "VELBRANO_INTERRUPTED_SAVE";
    if (const char* history = std::getenv(kShared); history && *history) {
        WriteFileAtomically(history, "new bytes\r\n", [] { std::_Exit(3); });
        return;
    }
    DataFolder folder;
    const std::string old = Crlf({"\"old\""});
    WriteBytes(folder.history, old);
    SetEnvironment(kShared, folder.history);
    EXPECT_EXIT(WriteFileAtomically(folder.history, "new bytes\r\n", [] { std::_Exit(3); }),
                ::testing::ExitedWithCode(3), "");
    SetEnvironment(kShared, "");

    EXPECT_EQ(ReadBytes(folder.history), old);
    const std::set<std::string> left = Names(folder.temp.path() / "Velbrano");
    ASSERT_EQ(left.size(), 2u);
    const std::string temp = *left.begin(); // its leading '.' sorts before 'P'
    EXPECT_EQ(temp.rfind(".Partite.txt.", 0), 0u) << temp;
    EXPECT_EQ(ReadBytes(folder.temp.path() / "Velbrano" / temp), "new bytes\r\n");

    SaveMatchHistory(folder.base, MatchHistory());
    EXPECT_EQ(ReadBytes(folder.history), Crlf(DefaultHistoryLines()));
}

#ifdef _WIN32
// The real calls, with the error of every MoveFileExW that failed.
class RecordedMoves : public FileCalls {
public:
    BOOL moveFileEx(const wchar_t* from, const wchar_t* to, DWORD flags) override
    {
        const BOOL moved = FileCalls::moveFileEx(from, to, flags);
        const DWORD err = ::GetLastError();
        if (!moved)
            errors.insert(err);
        ::SetLastError(err);
        return moved;
    }
    std::set<DWORD> errors;
};

// Another program holding a file open without letting it be deleted (a virus scanner, an
// indexer, an editor) makes the move fail: held is the saved file, the move is refused
// (ERROR_ACCESS_DENIED); held is the new temporary file, which a scanner opens as soon as it
// is written, the move is a sharing violation. A hold of a moment is waited out; one that
// lasts beyond the second the save waits leaves the old file whole, and the message names the
// file and why. How long a save took that was waited out is printed, not required: under load
// the write and flush around the move may take a second themselves.
TEST(AtomicWrite, ASaveOverAFileHeldOpenWaitsAMomentThenLeavesItWholeAndSaysWhy)
{
    struct Case {
        const char* name;
        bool temporary;       // the temporary file is held, not the saved one
        int heldMilliseconds; // -1: until the save has given up
        DWORD error;          // what the move met
    };
    for (const Case c : {Case{"the file, let go after 200 ms", false, 200, ERROR_ACCESS_DENIED},
                         Case{"the temporary file, let go after 200 ms", true, 200, ERROR_SHARING_VIOLATION},
                         Case{"the file, held for good", false, -1, ERROR_ACCESS_DENIED}}) {
        SCOPED_TRACE(c.name);
        DataFolder folder;
        const std::string old = Crlf({"\"old\""});
        WriteBytes(folder.history, old);
        const fs::path velbrano = folder.temp.path() / "Velbrano";
        HANDLE held = INVALID_HANDLE_VALUE;
        std::thread release;
        const auto hold = [&] {
            fs::path file = velbrano / "Partite.txt";
            for (const auto& e : fs::directory_iterator(velbrano))
                if (c.temporary && e.path().filename().string().rfind(".Partite.txt.", 0) == 0)
                    file = e.path();
            held = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
            if (c.heldMilliseconds >= 0)
                release = std::thread([&] {
                    ::Sleep(static_cast<DWORD>(c.heldMilliseconds));
                    ::CloseHandle(held);
                });
        };
        if (!c.temporary)
            hold();
        RecordedMoves moves;
        SetFileCalls(&moves);
        const auto start = std::chrono::steady_clock::now();
        std::string message;
        try {
            WriteFileAtomically(folder.history, FormatMatchHistory(MatchHistory()), [&] {
                if (c.temporary)
                    hold();
            });
        } catch (const SaveError& e) {
            EXPECT_EQ(e.file, folder.history);
            message = e.what();
        }
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        SetFileCalls(nullptr);
        if (release.joinable())
            release.join();
        else
            ::CloseHandle(held);

        EXPECT_EQ(moves.errors, std::set<DWORD>{c.error});
        if (c.heldMilliseconds >= 0) {
            EXPECT_EQ(message, "");
            EXPECT_EQ(ReadBytes(folder.history), Crlf(DefaultHistoryLines()));
        } else {
            EXPECT_EQ(message, folder.history + ": non si può salvare: non si può sostituire il file: permesso negato");
            EXPECT_EQ(ReadBytes(folder.history), old);
            EXPECT_GE(took.count(), 1000) << "gave up before the second";
        }
        std::cout << c.name << ": " << (message.empty() ? "saved" : "not saved") << " after " << took.count()
                  << " ms\n";
        EXPECT_EQ(Names(velbrano), std::set<std::string>{"Partite.txt"});
    }
}

// A symbolic link at link, whose text is target. Windows makes its own where it lets this user;
// Wine 8's CreateSymbolicLinkW says it did and makes nothing, so there a Unix link is made,
// which Wine follows as Windows follows its own. False when neither can be made.
bool MakeLink(const std::string& target, const fs::path& link)
{
    const std::wstring wide = PathFromUtf8(target).wstring();
    if (::CreateSymbolicLinkW(link.c_str(), wide.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        ::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    using UnixName = char*(CDECL*)(const wchar_t*);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (!unixName)
        return false;
    char* unixLink = unixName(link.c_str());
    std::wstring command = L"ln -s \"" + PathFromUtf8(target).generic_wstring() + L"\" \"" +
                           PathFromUtf8(unixLink).wstring() + L"\"";
    ::HeapFree(::GetProcessHeap(), 0, unixLink);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(L"Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    // The link itself is waited for: under Wine, waiting on the started ln did not ensure it
    // existed yet, and a save begun before it does writes a plain file.
    for (int tries = 0; tries < 1000; ++tries) {
        if (::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
        ::Sleep(10);
    }
    ADD_FAILURE() << "ln did not make the link " << link.string() << " within ten seconds";
    return false;
}

// As on Linux, a saved file that is a link gets the new bytes where the link leads and stays a
// link; a link to no file yet is replaced by the file.
TEST(AtomicWrite, ASavedFileThatIsALinkIsReplacedWhereTheLinkLeads)
{
    for (const bool fileExists : {true, false}) {
        SCOPED_TRACE(fileExists ? "a link to a file" : "a link to no file yet");
        DataFolder folder;
        const fs::path elsewhere = folder.temp.path() / "elsewhere";
        fs::create_directories(elsewhere);
        WriteBytes(elsewhere / "Partite.txt", "old");
        if (!MakeLink("../elsewhere/Partite.txt", folder.temp.path() / "Velbrano" / "Partite.txt"))
            GTEST_SKIP() << "no symbolic link can be made here";
        if (!fileExists)
            fs::remove(elsewhere / "Partite.txt");

        SaveMatchHistory(folder.base, MatchHistory());

        const std::string saved = Crlf(DefaultHistoryLines());
        EXPECT_EQ(ReadBytes(folder.history), saved);
        EXPECT_EQ(ReadBytes(elsewhere / "Partite.txt"), fileExists ? saved : "");
        EXPECT_EQ(Names(elsewhere).size(), fileExists ? 1u : 0u) << "a temporary file left beside the file";
        // Saved again: the link, where it stayed, still leads to the file.
        MatchHistory h;
        h.lblPartita = "5";
        SaveMatchHistory(folder.base, h);
        EXPECT_EQ(ReadBytes(elsewhere / "Partite.txt"), fileExists ? FormatMatchHistory(h) : "");
        EXPECT_EQ(Names(folder.temp.path() / "Velbrano"), std::set<std::string>{"Partite.txt"});
    }
}
#else
// A file-size limit makes the write itself fail, even for root: the disk-full case.
TEST(AtomicWrite, AWriteThatFailsHalfwayLeavesTheOldFileWholeAndNoTemporaryFile)
{
    DataFolder folder;
    const std::string old = Crlf({"\"old\""});
    WriteBytes(folder.history, old);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 100;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        SaveMatchHistory(folder.base, MatchHistory());
    } catch (const SaveError& e) {
        message = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(message, folder.history + ": non si può salvare: non si può scrivere il file temporaneo: file troppo grande");
    EXPECT_EQ(ReadBytes(folder.history), old);
    EXPECT_EQ(Names(folder.temp.path() / "Velbrano"), std::set<std::string>{"Partite.txt"});
}

// A player who keeps the files elsewhere links them into the folder: the save gives the new
// bytes to the file the link leads to, through any number of links, and every link stays.
TEST(AtomicWrite, ASavedFileThatIsALinkIsReplacedWhereTheLinkLeads)
{
    struct Case {
        const char* name;
        std::vector<std::string> links; // each names the next; the last names the file
        bool fileExists;
    };
    const Case cases[] = {
        {"relative", {"../elsewhere/Partite.txt"}, true},
        {"absolute", {"<abs>/elsewhere/Partite.txt"}, true},
        {"a link to a link", {"../elsewhere/link", "Partite.txt"}, true},
        {"a link to no file yet", {"../elsewhere/Partite.txt"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder folder;
        const fs::path elsewhere = folder.temp.path() / "elsewhere";
        fs::create_directories(elsewhere);
        if (c.fileExists)
            WriteBytes(elsewhere / "Partite.txt", "old");
        auto text = [&](std::string link) {
            if (link.rfind("<abs>", 0) == 0)
                link = folder.temp.str() + link.substr(5);
            return link;
        };
        fs::create_symlink(text(c.links[0]), folder.history);
        if (c.links.size() > 1)
            fs::create_symlink(text(c.links[1]), elsewhere / "link");

        SaveMatchHistory(folder.base, MatchHistory());

        EXPECT_EQ(ReadBytes(elsewhere / "Partite.txt"), Crlf(DefaultHistoryLines()));
        EXPECT_EQ(fs::read_symlink(folder.history), text(c.links[0]));
        if (c.links.size() > 1) {
            EXPECT_EQ(fs::read_symlink(elsewhere / "link"), text(c.links[1]));
        }
        EXPECT_EQ(Names(folder.temp.path() / "Velbrano"), std::set<std::string>{"Partite.txt"});
        EXPECT_EQ(Names(elsewhere).size(), c.links.size()) << "a temporary file left beside the file";
        MatchHistory loaded;
        loaded.lblPartita = "7";
        LoadMatchHistory(folder.base, loaded);
        EXPECT_EQ(loaded, MatchHistory());
    }
}

// A file saved where there was none gets the usual permissions, which the umask then trims.
TEST(AtomicWrite, ANewFileGetsTheUsualPermissions)
{
    DataFolder folder;
    fs::remove(folder.model);
    const mode_t previous = ::umask(022);
    SaveOpponentModel(folder.base, OpponentModel());
    ::umask(previous);
    EXPECT_EQ(fs::status(folder.model).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                           fs::perms::group_read | fs::perms::others_read);
}

TEST(AtomicWrite, ASaveKeepsThePermissionsOfTheOldFile)
{
    DataFolder folder;
    WriteBytes(folder.model, "x");
    fs::permissions(folder.model, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    SaveOpponentModel(folder.base, OpponentModel());
    EXPECT_EQ(fs::status(folder.model).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
#endif

} // namespace
} // namespace velbrano
