// Saves killed at random moments, with no chance to clean up: SIGKILL on Linux, TerminateProcess
// on Windows. After every kill each file loads and is one of the two states the saves
// alternate, and temporary files do not pile up.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "storage/data_folder.h"
#include "storage/data_paths.h"
#include "storage/native_path.h"
#include "support/temp_folder.h"
#include "saves_fixture.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace velbrano {
namespace {

namespace fs = std::filesystem;
using fixture::Names;
using fixture::ReadBytes;
using fixture::SavedState;
using fixture::TempFolder;
using fixture::Tree;
using fixture::WriteBytes;

using Clock = std::chrono::steady_clock;

int TemporaryFiles(const fs::path& folder)
{
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        n += e.path().filename().string().rfind(".", 0) == 0;
    return n;
}

// What the kills left, over a whole run.
struct Tally {
    int kills = 0;
    int torn = 0;     // a file that is neither state
    int lost = 0;     // a file that does not load
    int between = 0;  // the history saved, the model not yet
    int mostTemporaryFiles = 0;
};

// The pair a kill left under base: both load, each is one of the two states.
void CheckAfterKill(const std::string& base, const SavedState& a, const SavedState& b, Tally& tally)
{
    ++tally.kills;
    const char h = fixture::WhichState(ReadBytes(PathFromUtf8(UnderBase(base, kHistoryFile))), a.historyBytes(), b.historyBytes());
    const char m = fixture::WhichState(ReadBytes(PathFromUtf8(UnderBase(base, kModelFile))), a.modelBytes(), b.modelBytes());
    tally.torn += (h == '?') + (m == '?');
    tally.between += h != m;
    MatchHistory history;
    OpponentModel model;
    try {
        LoadMatchHistory(base, history);
        LoadOpponentModel(base, model);
    } catch (const std::exception& e) {
        ++tally.lost;
        ADD_FAILURE() << "after kill " << tally.kills << ": " << e.what();
    }
    EXPECT_NE(h, '?') << "after kill " << tally.kills << " the history is torn";
    EXPECT_NE(m, '?') << "after kill " << tally.kills << " the model is torn";
    tally.mostTemporaryFiles = std::max(tally.mostTemporaryFiles, TemporaryFiles(PathFromUtf8(base) / "Velbrano"));
}

// The figures, for the proof page.
void Report(const char* what, const Tally& tally)
{
    std::cout << what << ": " << tally.kills << " kills, " << tally.torn << " torn, " << tally.lost
              << " lost, " << tally.between << " between the two files, at most "
              << tally.mostTemporaryFiles << " temporary files at once\n";
}

// How long one end-of-match save of both files takes here, so the kills spread over it.
std::chrono::microseconds TimeOfAPair(const std::string& base)
{
    const auto start = Clock::now();
    for (int i = 0; i < 10; ++i)
        fixture::SavePair(base, i % 2 ? fixture::StateB() : fixture::StateA());
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start) / 10;
}

// Kills a save of the pair `kills` times: killOne starts a process that saves the pair over and
// over, alternating the two states, and kills it after the delay given. Checks every kill.
void KillSaves(int kills, const char* what,
               const std::function<void(const std::string& base, const SavedState& a, const SavedState& b,
                                        std::chrono::microseconds delay)>& killOne)
{
    const SavedState a = fixture::StateA();
    const SavedState b = fixture::StateB();
    TempFolder temp;
    const std::string base = temp.str();
    fs::create_directories(temp.path() / "Velbrano");
    const auto pair = TimeOfAPair(base);
    std::mt19937 random(24);
    std::uniform_int_distribution<long> delay(0, 3 * pair.count());

    Tally tally;
    while (tally.kills < kills) {
        killOne(base, a, b, std::chrono::microseconds(delay(random)));
        CheckAfterKill(base, a, b, tally);
        if (::testing::Test::HasFailure())
            break;
    }
    Report(what, tally);
    EXPECT_EQ(tally.kills, kills);
    EXPECT_LE(tally.mostTemporaryFiles, 2);
    fixture::SavePair(base, a); // the next save clears what the killed ones left
    EXPECT_EQ(Names(temp.path() / "Velbrano"), (std::set<std::string>{"MemoriaVelbrano.txt", "Partite.txt"}));
}

#ifndef _WIN32

// The child saves until it is killed; it never returns into the tests.
template <typename Work>
pid_t Start(Work&& work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            work();
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    return pid;
}

// Kills after the delay; returns whether the child was still at work then.
bool KillAfter(pid_t pid, std::chrono::microseconds delay)
{
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "the saving child failed";
    return WIFSIGNALED(status);
}

TEST(KilledSaves, AThousandKillsAtTheEndOfAMatchLeaveEachFileWhole)
{
    KillSaves(1000, "end of a match (SIGKILL)",
              [](const std::string& base, const SavedState& a, const SavedState& b, std::chrono::microseconds delay) {
        const pid_t pid = Start([&] {
            for (unsigned i = 0;; ++i)
                fixture::SavePair(base, i % 2 ? a : b);
        });
        ASSERT_GT(pid, 0);
        KillAfter(pid, delay);
    });
}

TEST(KilledSaves, ThreeHundredKillsDuringTheFirstRunsCopyLeaveNothingHalfDone)
{
    TempFolder temp;
    const fs::path install = temp.path() / "usr" / "share";
    const fs::path player = temp.path() / "home" / ".local" / "share";
    const fs::path v = install / "Velbrano";
    WriteBytes(v / "Partite.txt", fixture::StateB().historyBytes());
    WriteBytes(v / "MemoriaVelbrano.txt", fixture::StateB().modelBytes());
    for (const char* sound : {"Vittoria1.wav", "Sconfitta1.wav", "Pareggio.wav"})
        WriteBytes(v / "Suoni" / sound, std::string(20000, sound[0]));
    for (const char* picture : {"1.jpg", "2.jpg"})
        WriteBytes(v / "Immagini" / picture, std::string(8000, picture[0]));
    LinuxFolders paths;
    paths.candidates.push_back({install.string() + "/Velbrano/Partite.txt", install.string() + "/"});
    paths.playerBase = player.string() + "/";
    paths.candidates.push_back({paths.playerBase + "Velbrano/Partite.txt", paths.playerBase});
    DiskFileLookup disk;
    const auto source = Tree(v);

    const auto start = Clock::now();
    for (int i = 0; i < 5; ++i) {
        PrepareDataFolder(paths, disk);
        fs::remove_all(player);
    }
    const auto copy = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start) / 5;
    std::mt19937 random(24);
    std::uniform_int_distribution<long> delay(0, copy.count());

    int kills = 0, finishedFirst = 0, halfCopied = 0;
    for (int run = 0; kills < 300 && run < 3000; ++run) {
        const pid_t pid = Start([&] { PrepareDataFolder(paths, disk); });
        ASSERT_GT(pid, 0);
        if (!KillAfter(pid, std::chrono::microseconds(delay(random)))) {
            ++finishedFirst;
            fs::remove_all(player);
            continue;
        }
        ++kills;
        const auto left = Tree(player / "Velbrano");
        for (const auto& [name, bytes] : left) {
            if (fs::path(name).filename().string().rfind(".", 0) == 0)
                continue; // the killed copy's temporary file, cleared below
            ASSERT_TRUE(source.count(name)) << name;
            ASSERT_EQ(bytes, source.at(name)) << name << " is torn after kill " << kills;
        }
        halfCopied += left.size() > 0 && left != source;
        if (left.count("Partite.txt")) {
            ASSERT_EQ(left, source) << "an unfinished copy would be taken for the player's folder";
        }
        // The next start completes the copy, and nothing else is left there.
        ASSERT_NO_THROW(PrepareDataFolder(paths, disk));
        ASSERT_EQ(Tree(player / "Velbrano"), source) << "after kill " << kills;
        fs::remove_all(player);
    }
    std::cout << "first run's copy (SIGKILL): " << kills << " kills, " << halfCopied
              << " left a copy half done, 0 torn, 0 lost; " << finishedFirst << " copies ended before their kill\n";
    EXPECT_EQ(kills, 300);
    EXPECT_EQ(Tree(v), source);
}

#else

std::wstring Wide(const std::string& utf8)
{
    return PathFromUtf8(utf8).wstring();
}

// The saving process is tests/faults/save_loop, beside this program: Windows cannot fork.
TEST(KilledSaves, TwoHundredTerminatedSavesLeaveEachFileWhole)
{
    wchar_t self[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    const fs::path driver = fs::path(self).parent_path() / L"save_loop.exe";
    ASSERT_TRUE(fs::exists(driver)) << driver.string();
    int started = 0;
    KillSaves(200, "end of a match (TerminateProcess)",
              [&](const std::string& base, const SavedState&, const SavedState&, std::chrono::microseconds delay) {
        const std::string event = "VelbranoSaveLoop" + std::to_string(::GetCurrentProcessId()) + "." +
                                  std::to_string(started++);
        const HANDLE ready = ::CreateEventA(nullptr, TRUE, FALSE, event.c_str());
        ASSERT_NE(ready, nullptr);
        std::wstring command = L"\"" + driver.wstring() + L"\" \"" + Wide(base) + L"\" " + Wide(event);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                     nullptr, &startup, &process));
        const HANDLE both[2] = {ready, process.hProcess};
        EXPECT_EQ(::WaitForMultipleObjects(2, both, FALSE, 60000), WAIT_OBJECT_0) << "the saving process did not start";
        ::Sleep(static_cast<DWORD>((delay.count() + 500) / 1000));
        ::TerminateProcess(process.hProcess, 9);
        ::WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        ::GetExitCodeProcess(process.hProcess, &status);
        EXPECT_EQ(status, 9u) << "the saving process stopped by itself";
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        ::CloseHandle(ready);
    });
}

#endif

} // namespace
} // namespace velbrano
