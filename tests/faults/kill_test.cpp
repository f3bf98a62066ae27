// Saves killed at random moments, with no chance to clean up: SIGKILL on Linux, TerminateProcess
// on Windows. The saving process logs the phase it is in, so every kill is known to have landed
// somewhere and each file must hold what that phase leaves; every phase is hit, and temporary
// files do not pile up.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "storage/data_folder.h"
#include "storage/data_paths.h"
#include "storage/file_calls.h"
#include "storage/native_path.h"
#include "support/temp_folder.h"
#include "save_phases.h"
#include "saves_fixture.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <csignal>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace velbrano {
namespace {

namespace fs = std::filesystem;
using fixture::Names;
using fixture::Phase;
using fixture::PhaseLog;
using fixture::ReadBytes;
using fixture::SavedState;
using fixture::TempFolder;
using fixture::Tree;

using Clock = std::chrono::steady_clock;

int TemporaryFiles(const fs::path& folder)
{
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        n += e.path().filename().string().rfind(".", 0) == 0;
    return n;
}

// The pair on disk.
struct Pair {
    std::string history;
    std::string model;
};

Pair OnDisk(const std::string& base)
{
    return {ReadBytes(PathFromUtf8(UnderBase(base, kHistoryFile))), ReadBytes(PathFromUtf8(UnderBase(base, kModelFile)))};
}

// What the kills left, over a whole run.
struct Tally {
    int kills = 0;
    std::array<int, fixture::kPhases> landed{};
    unsigned pairsSaved = 0; // by the killed processes before the pair they were killed in
    int torn = 0;            // a file that is neither state
    int lost = 0;            // a file that does not load
    int misplaced = 0;       // a whole file, but not what the phase where the kill landed leaves
    int mostTemporaryFiles = 0;
};

// The pair a kill left under base, landed at `at` in a process that found `before` on disk
// and then saved states[0], states[1], states[0]... Until a file's fsync the old file stands;
// from its fsync to its rename, the rename may have been under way: old or new; after it, new.
void CheckAfterKill(const std::string& base, const Pair& before, const SavedState (&states)[2], unsigned at, Tally& tally)
{
    ++tally.kills;
    ASSERT_GT(at, 0u) << "kill " << tally.kills << " came before the process logged anything";
    const unsigned pair = PhaseLog::Pair(at);
    const Phase phase = PhaseLog::PhaseOf(at);
    ++tally.landed[static_cast<int>(phase)];
    tally.pairsSaved += pair;
    const SavedState& now = states[pair % 2];
    const Pair old = pair == 0 ? before : Pair{states[(pair - 1) % 2].historyBytes(), states[(pair - 1) % 2].modelBytes()};
    const auto allowed = [&](const std::string& oldBytes, const std::string& newBytes, Phase flushed) {
        if (phase < flushed)
            return std::set<std::string>{oldBytes};
        if (phase == flushed)
            return std::set<std::string>{oldBytes, newBytes};
        return std::set<std::string>{newBytes};
    };
    const Pair left = OnDisk(base);
    const SavedState a = fixture::StateA();
    const SavedState b = fixture::StateB();
    const char h = fixture::WhichState(left.history, a.historyBytes(), b.historyBytes());
    const char m = fixture::WhichState(left.model, a.modelBytes(), b.modelBytes());
    tally.torn += (h == '?') + (m == '?');
    const bool historyRight = allowed(old.history, now.historyBytes(), Phase::HistoryFlushed).count(left.history);
    const bool modelRight = allowed(old.model, now.modelBytes(), Phase::ModelFlushed).count(left.model);
    tally.misplaced += (h != '?' && !historyRight) + (m != '?' && !modelRight);
    const std::string where = "kill " + std::to_string(tally.kills) + ", landed at pair " + std::to_string(pair) +
                              ", " + fixture::PhaseName(phase);
    EXPECT_TRUE(historyRight) << where << ": the history is " << (h == '?' ? "torn" : "not what that phase leaves");
    EXPECT_TRUE(modelRight) << where << ": the model is " << (m == '?' ? "torn" : "not what that phase leaves");
    try {
        MatchHistory history;
        OpponentModel model;
        LoadMatchHistory(base, history);
        LoadOpponentModel(base, model);
    } catch (const std::exception& e) {
        ++tally.lost;
        ADD_FAILURE() << where << ": " << e.what();
    }
    tally.mostTemporaryFiles = std::max(tally.mostTemporaryFiles, TemporaryFiles(PathFromUtf8(base) / "Velbrano"));
}

// The figures, for the proof page, each from what was counted.
void Report(const char* what, const Tally& tally)
{
    std::cout << what << ": " << tally.kills << " kills, " << tally.torn << " torn, " << tally.lost << " lost, "
              << tally.misplaced << " not what their phase leaves, " << tally.pairsSaved
              << " pairs saved whole by the killed processes before the one they were killed in, at most "
              << tally.mostTemporaryFiles << " temporary files at once\n"
              << "| Where the kill landed | Kills |\n|---|---|\n";
    for (int p = 0; p < fixture::kPhases; ++p)
        std::cout << "| " << fixture::PhaseName(static_cast<Phase>(p)) << " | " << tally.landed[p] << " |\n";
}

// The longest pause a saving process makes at each phase: long enough for the kills to land in
// every phase, short enough that a thousand kills take seconds. Wine sleeps a millisecond at least.
#ifdef _WIN32
constexpr std::chrono::microseconds kPause(4000);
#else
constexpr std::chrono::microseconds kPause(200);
#endif

// Kills the saving process `kills` times, aimed in turn at each phase of the first or the
// second pair it saves: killOne starts a process that saves states[0], states[1]... through
// logged calls (seeded with `seed`), waits until its log reaches the phase aimed at, then
// `extra` more, kills it, and returns where the log stopped. Checks every kill.
void KillSaves(int kills, int leastPerPhase, const char* what,
               const std::function<unsigned(const std::string& base, const SavedState (&states)[2], unsigned aim,
                                            std::chrono::microseconds extra, unsigned seed)>& killOne)
{
    const SavedState a = fixture::StateA();
    const SavedState b = fixture::StateB();
    TempFolder temp;
    const std::string base = temp.str();
    fs::create_directories(temp.path() / "Velbrano");
    fixture::SavePair(base, a);
    std::mt19937 random(24);

    Tally tally;
    while (tally.kills < kills) {
        const Pair before = OnDisk(base);
        // The first save changes the history, so that each kill shows whether it got that far.
        const SavedState states[2] = {before.history == a.historyBytes() ? b : a, before.history == a.historyBytes() ? a : b};
        const unsigned aim = PhaseLog::Value(random() % 2, static_cast<Phase>(tally.kills % fixture::kPhases));
        const std::chrono::microseconds extra(static_cast<long>(random() % (kPause.count() / 2)));
        const unsigned at = killOne(base, states, aim, extra, static_cast<unsigned>(random()));
        if (::testing::Test::HasFailure())
            break;
        CheckAfterKill(base, before, states, at, tally);
        if (::testing::Test::HasFailure())
            break;
    }
    Report(what, tally);
    EXPECT_EQ(tally.kills, kills);
    for (int p = 0; p < fixture::kPhases; ++p)
        EXPECT_GE(tally.landed[p], leastPerPhase) << "kills that landed " << fixture::PhaseName(static_cast<Phase>(p));
    EXPECT_LE(tally.mostTemporaryFiles, 2);
    fixture::SavePair(base, a); // the next save clears what the killed ones left
    EXPECT_EQ(Names(temp.path() / "Velbrano"), (std::set<std::string>{"MemoriaVelbrano.txt", "Partite.txt"}));
}

#ifndef _WIN32

// The child works until it is killed; it never returns into the tests.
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

// A log that outlives the child: shared memory, not copied by fork.
class SharedLog {
public:
    SharedLog()
    {
        void* memory = ::mmap(nullptr, sizeof(PhaseLog), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::runtime_error("no shared memory for the log");
        m_log = new (memory) PhaseLog;
    }
    ~SharedLog() { ::munmap(m_log, sizeof(PhaseLog)); }
    SharedLog(const SharedLog&) = delete;
    SharedLog& operator=(const SharedLog&) = delete;
    PhaseLog& operator*() { return *m_log; }
    PhaseLog* operator->() { return m_log; }

private:
    PhaseLog* m_log = nullptr;
};

// Waits until the log reaches `aim`, then a random moment up to `extra`, and kills the child.
// A child that ends by itself, or does not get there within ten seconds, fails the test.
void KillWhenReached(pid_t pid, const PhaseLog& log, unsigned aim, std::chrono::microseconds extra)
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (log.at.load() < aim) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ADD_FAILURE() << "the saving process ended by itself (status " << status << ") before it reached what was aimed at";
            return;
        }
        if (Clock::now() > deadline) {
            const unsigned at = log.at.load();
            ADD_FAILURE() << "the saving process did not reach pair " << PhaseLog::Pair(aim) << ", "
                          << fixture::PhaseName(PhaseLog::PhaseOf(aim)) << " within ten seconds; it stayed at "
                          << (at ? fixture::PhaseName(PhaseLog::PhaseOf(at)) : "its start");
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    std::this_thread::sleep_for(extra);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself (status " << status << ")";
}

TEST(KilledSaves, AThousandKillsLandInEveryPhaseOfTheEndOfAMatchAndLeaveWhatEachPhaseMust)
{
    SharedLog log;
    KillSaves(1000, 20, "end of a match (SIGKILL)",
              [&](const std::string& base, const SavedState (&states)[2], unsigned aim,
                  std::chrono::microseconds extra, unsigned seed) {
        log->at.store(0);
        const pid_t pid = Start([&] { fixture::SavePairsLogged(base, states, *log, kPause, seed); });
        EXPECT_GT(pid, 0);
        KillWhenReached(pid, *log, aim, extra);
        return log->at.load();
    });
}

// The calls of the first run's copy, each counted into the log as it returns and followed by
// a random pause, so that kills aimed at any call land all along the copy.
class CountedCalls : public FileCalls {
public:
    CountedCalls(PhaseLog& log, unsigned seed) : m_log(log), m_random(seed) {}
    int open(const char* path, int flags, mode_t mode) override { return step(FileCalls::open(path, flags, mode)); }
    ssize_t read(int fd, void* buffer, size_t size) override { return step(FileCalls::read(fd, buffer, size)); }
    ssize_t write(int fd, const void* buffer, size_t size) override { return step(FileCalls::write(fd, buffer, size)); }
    int fsync(int fd) override { return step(FileCalls::fsync(fd)); }
    int close(int fd) override { return step(FileCalls::close(fd)); }
    int rename(const char* from, const char* to) override { return step(FileCalls::rename(from, to)); }
    int syncfs(int fd) override { return step(FileCalls::syncfs(fd)); }

private:
    template <typename Result>
    Result step(Result result)
    {
        m_log.at.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::microseconds(m_pause(m_random)));
        return result;
    }
    PhaseLog& m_log;
    std::mt19937 m_random;
    std::uniform_int_distribution<long> m_pause{0, kPause.count()};
};

TEST(KilledSaves, ThreeHundredKillsDuringTheFirstRunsCopyLeaveNothingHalfDone)
{
    TempFolder temp;
    const fixture::FirstRun f(temp.path());
    f.Ship({{"Suoni/Vittoria1.wav", 20000}, {"Suoni/Sconfitta1.wav", 20000}, {"Suoni/Pareggio.wav", 20000},
            {"Immagini/1.jpg", 8000}, {"Immagini/2.jpg", 8000}});
    DiskFileLookup disk;
    const auto source = Tree(f.install / "Velbrano");

    // How many calls a whole copy makes.
    SharedLog log;
    {
        CountedCalls counted(*log, 0);
        SetFileCalls(&counted);
        PrepareDataFolder(f.paths, disk);
        SetFileCalls(nullptr);
        fs::remove_all(f.player);
    }
    const unsigned calls = log->at.exchange(0);
    ASSERT_GT(calls, 20u);
    std::mt19937 random(24);

    int kills = 0, halfDone = 0, torn = 0, incomplete = 0;
    for (; kills < 300; ++kills) {
        log->at.store(0);
        const unsigned seed = static_cast<unsigned>(random());
        const pid_t pid = Start([&] {
            CountedCalls counted(*log, seed);
            SetFileCalls(&counted);
            log->at.store(1);
            PrepareDataFolder(f.paths, disk);
            ::pause();
        });
        ASSERT_GT(pid, 0);
        const unsigned aim = 1 + static_cast<unsigned>(random() % calls);
        KillWhenReached(pid, *log, aim, std::chrono::microseconds(static_cast<long>(random() % kPause.count())));
        ASSERT_FALSE(::testing::Test::HasFailure());
        const auto left = Tree(f.player / "Velbrano");
        bool someFile = false;
        for (const auto& [name, bytes] : left) {
            if (fs::path(name).filename().string().rfind(".", 0) == 0 || bytes == "<dir>")
                continue; // the killed copy's temporary file, cleared below; the folders
            someFile = true;
            const auto it = source.find(name);
            torn += it == source.end() || it->second != bytes;
            EXPECT_TRUE(it != source.end() && it->second == bytes) << name << " is torn after kill " << kills + 1;
        }
        halfDone += someFile && left != source;
        if (left.count("Partite.txt") && left != source) {
            ++incomplete;
            ADD_FAILURE() << "after kill " << kills + 1 << " an unfinished copy would be taken for the player's folder";
        }
        // The next start completes the copy, and nothing else is left there.
        try {
            PrepareDataFolder(f.paths, disk);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "after kill " << kills + 1 << ": " << e.what();
        }
        const bool completed = Tree(f.player / "Velbrano") == source;
        incomplete += !completed;
        EXPECT_TRUE(completed) << "after kill " << kills + 1 << " the next start did not complete the copy";
        fs::remove_all(f.player);
        if (::testing::Test::HasFailure())
            break;
    }
    std::cout << "first run's copy (SIGKILL): " << kills << " kills aimed along its " << calls << " calls, "
              << halfDone << " left some files of an unfinished copy, " << torn << " torn files, " << incomplete
              << " copies left unfinished for good\n";
    EXPECT_EQ(kills, 300);
    EXPECT_GT(halfDone, 0) << "no kill landed while the files were being copied";
    EXPECT_EQ(Tree(f.install / "Velbrano"), source);
}

#else

std::wstring Wide(const std::string& utf8)
{
    return PathFromUtf8(utf8).wstring();
}

// The saving process is tests/faults/save_loop, beside this program: Windows cannot fork. Its
// log is a named shared memory.
TEST(KilledSaves, TwoHundredKillsLandInEveryPhaseOfTheEndOfAMatchAndLeaveWhatEachPhaseMust)
{
    wchar_t self[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    const fs::path driver = fs::path(self).parent_path() / L"save_loop.exe";
    ASSERT_TRUE(fs::exists(driver)) << driver.string();
    const std::string name = "VelbranoKillLog" + std::to_string(::GetCurrentProcessId());
    const HANDLE mapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(PhaseLog), name.c_str());
    ASSERT_NE(mapping, nullptr);
    void* view = ::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(PhaseLog));
    ASSERT_NE(view, nullptr);
    PhaseLog& log = *new (view) PhaseLog;

    KillSaves(200, 10, "end of a match (TerminateProcess)",
              [&](const std::string& base, const SavedState (&states)[2], unsigned aim,
                  std::chrono::microseconds extra, unsigned seed) -> unsigned {
        log.at.store(0);
        const char first = states[0].historyBytes() == fixture::StateA().historyBytes() ? 'A' : 'B';
        std::wstring command = L"\"" + driver.wstring() + L"\" \"" + Wide(base) + L"\" " + Wide(name) + L" " +
                               std::wstring(1, first) + L" " + std::to_wstring(seed) + L" " + std::to_wstring(kPause.count());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
            ADD_FAILURE() << "save_loop.exe does not start: " << ::GetLastError();
            return 0;
        }
        // Wine starts a process in a tenth of a second or so; a busy machine may take much longer.
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (log.at.load() < aim) {
            if (::WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) {
                ADD_FAILURE() << "the saving process ended by itself before it reached what was aimed at";
                break;
            }
            if (Clock::now() > deadline) {
                const unsigned at = log.at.load();
                ADD_FAILURE() << "the saving process did not reach pair " << PhaseLog::Pair(aim) << ", "
                              << fixture::PhaseName(PhaseLog::PhaseOf(aim)) << " within a minute; it stayed at "
                              << (at ? fixture::PhaseName(PhaseLog::PhaseOf(at)) : "its start");
                break;
            }
        }
        ::Sleep(static_cast<DWORD>(extra.count() / 1000));
        ::TerminateProcess(process.hProcess, 9);
        ::WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        ::GetExitCodeProcess(process.hProcess, &status);
        EXPECT_EQ(status, 9u) << "the saving process stopped by itself";
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        return log.at.load();
    });
    ::UnmapViewOfFile(view);
    ::CloseHandle(mapping);
}

#endif

} // namespace
} // namespace velbrano
