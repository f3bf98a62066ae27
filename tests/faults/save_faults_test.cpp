// Every system call of a save, a load and the first run's copy made to fail in turn: its first
// call, its second, and so on, with each error a disk gives and, for writes, a short write.
// After each fault: every file is its old bytes or its new ones, no temporary file is left,
// the message names the file and the step in Italian, and the next start loads cleanly.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "storage/data_folder.h"
#include "storage/data_paths.h"
#include "storage/file_calls.h"
#include "storage/saved_files.h"
#include "storage/system_error_text.h"
#include "support/temp_folder.h"
#include "saves_fixture.h"

namespace velbrano {
namespace {

namespace fs = std::filesystem;
using fixture::Names;
using fixture::ReadBytes;
using fixture::SavedState;
using fixture::TempFolder;
using fixture::Tree;
using fixture::WriteBytes;

enum class Call { Open, Read, Write, Fsync, Close, Rename, Syncfs };

const char* CallName(Call call)
{
    switch (call) {
    case Call::Open: return "open";
    case Call::Read: return "read";
    case Call::Write: return "write";
    case Call::Fsync: return "fsync";
    case Call::Close: return "close";
    case Call::Rename: return "rename";
    case Call::Syncfs: return "syncfs";
    }
    return "?";
}

constexpr int kShortWrite = 0; // not an error: the write takes half of its bytes

struct Fault {
    int err;
    const char* name;
};
const Fault kFaults[] = {{EIO, "EIO"},     {ENOSPC, "ENOSPC"}, {EDQUOT, "EDQUOT"},          {EACCES, "EACCES"},
                         {EROFS, "EROFS"}, {EINTR, "EINTR"},   {kShortWrite, "short write"}};

// Fails the nth call of one kind; every other call is the real one.
class FaultyCalls : public FileCalls {
public:
    FaultyCalls(Call call, int nth, int err) : m_call(call), m_nth(nth), m_err(err) {}
    bool fired() const { return m_fired; }

    int open(const char* path, int flags, mode_t mode) override
    {
        return hit(Call::Open) ? -1 : FileCalls::open(path, flags, mode);
    }
    ssize_t read(int fd, void* buffer, size_t size) override
    {
        return hit(Call::Read) ? -1 : FileCalls::read(fd, buffer, size);
    }
    ssize_t write(int fd, const void* buffer, size_t size) override
    {
        if (!hit(Call::Write))
            return FileCalls::write(fd, buffer, size);
        if (m_err == kShortWrite)
            return FileCalls::write(fd, buffer, size > 1 ? size / 2 : size);
        return -1;
    }
    int fsync(int fd) override { return hit(Call::Fsync) ? -1 : FileCalls::fsync(fd); }
    int close(int fd) override
    {
        // A failed close still releases the descriptor, as on Linux.
        if (hit(Call::Close)) {
            FileCalls::close(fd);
            errno = m_err;
            return -1;
        }
        return FileCalls::close(fd);
    }
    int rename(const char* from, const char* to) override
    {
        return hit(Call::Rename) ? -1 : FileCalls::rename(from, to);
    }
    int syncfs(int fd) override { return hit(Call::Syncfs) ? -1 : FileCalls::syncfs(fd); }

private:
    bool hit(Call call)
    {
        if (call != m_call || ++m_seen != m_nth)
            return false;
        m_fired = true;
        errno = m_err;
        return true;
    }

    Call m_call;
    int m_nth;
    int m_err;
    int m_seen = 0;
    bool m_fired = false;
};

class InjectedCalls {
public:
    explicit InjectedCalls(FileCalls& calls) { SetFileCalls(&calls); }
    ~InjectedCalls() { SetFileCalls(nullptr); }
    InjectedCalls(const InjectedCalls&) = delete;
    InjectedCalls& operator=(const InjectedCalls&) = delete;
};

// The steps a failed call may name, by the call that failed.
const std::map<Call, std::vector<std::string>> kSteps = {
    {Call::Open,
     {"non si può creare un file temporaneo in ", "scritto, ma la sua cartella non si può aprire per fissarla sul disco",
      "non si può aprire per copiarlo", "non si può aprire per fissarla sul disco", "non si può aprire"}},
    {Call::Read, {"non si può leggere per copiarlo", "non si può leggere"}},
    {Call::Write, {"non si può scrivere il file temporaneo"}},
    {Call::Fsync, {"il file temporaneo non si può scrivere sul disco", "scritto, ma la sua cartella non si può fissare sul disco"}},
    {Call::Close, {"non si può chiudere il file temporaneo"}},
    {Call::Rename, {"non si può sostituire il file"}},
    {Call::Syncfs, {"non si può fissare sul disco"}},
};

// The step a message names, checked to be "<file>: <lead><step>: <reason in Italian>".
std::string StepOf(const std::string& message, const std::string& file, const std::string& lead, Call call, int err)
{
    const std::string head = ShownPath(file) + ": " + lead;
    const std::string tail = ": " + SystemErrorText(err);
    if (message.rfind(head, 0) != 0 || message.size() < head.size() + tail.size() ||
        message.compare(message.size() - tail.size(), tail.size(), tail) != 0) {
        ADD_FAILURE() << "not \"" << head << "<step>" << tail << "\": " << message;
        return message;
    }
    const std::string step = message.substr(head.size(), message.size() - head.size() - tail.size());
    bool known = false;
    for (const std::string& s : kSteps.at(call))
        known = known || (step.rfind(s, 0) == 0 && (s.back() == ' ' || step == s));
    EXPECT_TRUE(known) << CallName(call) << " named the step \"" << step << "\"";
    EXPECT_EQ(SystemErrorText(err).find("errore di sistema"), std::string::npos) << "no Italian words for " << err;
    return step;
}

// What each fault did, gathered for the table of the proof page (VELBRANO_FAULT_TABLE=<file>):
// for each path and call, the faults that had the same outcomes, with how often each was tried.
struct Row {
    std::vector<std::string> faults;
    int runs = 0;
};
using Outcomes = std::set<std::string>;
std::map<std::string, std::map<std::string, std::pair<int, Outcomes>>>& Seen()
{
    static std::map<std::string, std::map<std::string, std::pair<int, Outcomes>>> seen;
    return seen;
}
void Record(const char* path, Call call, const Fault& fault, std::string outcome)
{
    // The temporary folders differ from run to run.
    if (const auto in = outcome.find("file temporaneo in "); in != std::string::npos)
        outcome = outcome.substr(0, in) + "file temporaneo in …\"";
    auto& [runs, outcomes] = Seen()[std::string(path) + " | `" + CallName(call) + "`"][fault.name];
    ++runs;
    outcomes.insert(outcome);
}

class TableWriter : public ::testing::Environment {
public:
    void TearDown() override
    {
        const char* file = std::getenv("VELBRANO_FAULT_TABLE");
        if (!file || !*file)
            return;
        std::ofstream out(file);
        out << "| Path | Call | Faults | Runs | What the player saw |\n|---|---|---|---|---|\n";
        for (const auto& [key, byFault] : Seen()) {
            std::map<Outcomes, Row> rows;
            for (const auto& [fault, seen] : byFault) {
                rows[seen.second].faults.push_back(fault);
                rows[seen.second].runs += seen.first;
            }
            for (const auto& [outcomes, row] : rows) {
                out << "| " << key << " | ";
                const char* sep = "";
                for (const std::string& f : row.faults) {
                    out << sep << f;
                    sep = ", ";
                }
                out << " | " << row.runs << " | ";
                sep = "";
                for (const std::string& o : outcomes) {
                    out << sep << o;
                    sep = "; ";
                }
                out << " |\n";
            }
        }
    }
};
[[maybe_unused]] ::testing::Environment* const kTableWriter = ::testing::AddGlobalTestEnvironment(new TableWriter);

// Runs one scenario under every fault of the given calls, the nth call for n = 1, 2, ... until
// the scenario makes fewer calls of that kind. Returns how many faults were injected.
template <typename Scenario>
int EveryFault(std::initializer_list<Call> calls, Scenario&& scenario)
{
    int injected = 0;
    for (const Call call : calls) {
        for (const Fault& fault : kFaults) {
            if (fault.err == kShortWrite && call != Call::Write)
                continue;
            for (int nth = 1;; ++nth) {
                SCOPED_TRACE(std::string(CallName(call)) + " number " + std::to_string(nth) + " fails with " + fault.name);
                FaultyCalls faulty(call, nth, fault.err);
                scenario(faulty, call, fault);
                if (!faulty.fired())
                    break;
                ++injected;
                if (::testing::Test::HasFatalFailure() || nth > 50)
                    return injected;
            }
        }
    }
    return injected;
}

TEST(SaveFaults, AFaultAtTheEndOfAMatchLosesNothingAndIsNamed)
{
    const SavedState a = fixture::StateA();
    const SavedState b = fixture::StateB();
    const int injected = EveryFault({Call::Open, Call::Write, Call::Fsync, Call::Close, Call::Rename},
                                    [&](FaultyCalls& faulty, Call call, const Fault& fault) {
        TempFolder temp;
        const std::string base = temp.str();
        fs::create_directories(temp.path() / "Velbrano");
        fixture::SavePair(base, a);
        const std::string history = UnderBase(base, kHistoryFile);
        const std::string model = UnderBase(base, kModelFile);

        std::string outcome = "saved";
        {
            InjectedCalls injected(faulty);
            try {
                fixture::SavePair(base, b);
            } catch (const SaveError& e) {
                const std::string step = StepOf(e.what(), e.file, "non si può salvare: ", call, fault.err);
                outcome = "\"" + step + "\"";
                // Until the rename the old file stands; after it, the new one.
                const std::string& named = e.file == history ? b.historyBytes() : b.modelBytes();
                const std::string& old = e.file == history ? a.historyBytes() : a.modelBytes();
                ASSERT_TRUE(e.file == history || e.file == model) << e.file;
                EXPECT_EQ(ReadBytes(e.file), step.rfind("scritto, ma", 0) == 0 ? named : old);
                if (e.file == history) { // the model's save never started
                    EXPECT_EQ(ReadBytes(model), a.modelBytes());
                }
            }
        }
        if (!faulty.fired())
            return;
        Record("end of a match", call, fault, outcome);
        const char h = fixture::WhichState(ReadBytes(history), a.historyBytes(), b.historyBytes());
        const char m = fixture::WhichState(ReadBytes(model), a.modelBytes(), b.modelBytes());
        EXPECT_NE(h, '?') << "the history is torn";
        EXPECT_NE(m, '?') << "the model is torn";
        if (outcome == "saved") {
            EXPECT_EQ(std::string() + h + m, "BB") << "a save reported as done was not";
        }
        EXPECT_EQ(Names(temp.path() / "Velbrano"), (std::set<std::string>{"MemoriaVelbrano.txt", "Partite.txt"}));

        // The next start.
        MatchHistory loadedHistory;
        OpponentModel loadedModel;
        ASSERT_NO_THROW(LoadMatchHistory(base, loadedHistory));
        ASSERT_NO_THROW(LoadOpponentModel(base, loadedModel));
        EXPECT_EQ(loadedHistory, h == 'A' ? a.history : b.history);
        EXPECT_EQ(loadedModel, m == 'A' ? a.model : b.model);
    });
    // Two files, each: the temporary file's open, write, fsync, close, rename; the folder's
    // open, fsync and close. Six errors each, and a short write.
    EXPECT_GE(injected, 90);
    std::cout << "end of a match: " << injected << " faults injected\n";
}

TEST(SaveFaults, AFaultWhileLoadingNamesTheFileAndChangesNothing)
{
    const SavedState b = fixture::StateB();
    TempFolder temp;
    const std::string base = temp.str();
    fs::create_directories(temp.path() / "Velbrano");
    fixture::SavePair(base, b);
    const std::string history = UnderBase(base, kHistoryFile);
    const std::string model = UnderBase(base, kModelFile);

    const int injected = EveryFault({Call::Open, Call::Read, Call::Close}, [&](FaultyCalls& faulty, Call call, const Fault& fault) {
        MatchHistory loadedHistory;
        OpponentModel loadedModel;
        std::string outcome = "loaded";
        {
            InjectedCalls injected(faulty);
            try {
                LoadMatchHistory(base, loadedHistory);
                LoadOpponentModel(base, loadedModel);
            } catch (const LoadError& e) {
                EXPECT_EQ(e.line, 0);
                outcome = "\"" + StepOf(e.what(), e.file, "", call, fault.err) + "\"";
            }
        }
        if (!faulty.fired())
            return;
        Record("start-up load", call, fault, outcome);
        if (outcome == "loaded") {
            EXPECT_EQ(loadedHistory, b.history);
            EXPECT_EQ(loadedModel, b.model);
        }
        EXPECT_EQ(ReadBytes(history), b.historyBytes());
        EXPECT_EQ(ReadBytes(model), b.modelBytes());
        EXPECT_EQ(Names(temp.path() / "Velbrano"), (std::set<std::string>{"MemoriaVelbrano.txt", "Partite.txt"}));
        MatchHistory again;
        ASSERT_NO_THROW(LoadMatchHistory(base, again));
        EXPECT_EQ(again, b.history);
    });
    EXPECT_GE(injected, 40);
    std::cout << "start-up load: " << injected << " faults injected\n";
}

// An installed data folder and a player's folder that has none yet.
struct FirstRun {
    TempFolder temp;
    fs::path install = temp.path() / "usr" / "share";
    fs::path player = temp.path() / "home" / ".local" / "share";
    LinuxFolders paths;
    DiskFileLookup disk;

    FirstRun()
    {
        const fs::path v = install / "Velbrano";
        WriteBytes(v / "Partite.txt", fixture::StateB().historyBytes());
        WriteBytes(v / "MemoriaVelbrano.txt", fixture::StateB().modelBytes());
        WriteBytes(v / "Suoni" / "Vittoria1.wav", std::string(3000, 's'));
        WriteBytes(v / "Immagini" / "1.jpg", std::string(2000, 'p'));
        paths.candidates.push_back({install.string() + "/Velbrano/Partite.txt", install.string() + "/"});
        paths.playerBase = player.string() + "/";
        paths.candidates.push_back({paths.playerBase + "Velbrano/Partite.txt", paths.playerBase});
    }
};

// Every file of the copy is absent or whole, and nothing else is there.
void ExpectWholeOrAbsent(const std::map<std::string, std::string>& copy, const std::map<std::string, std::string>& source)
{
    for (const auto& [name, bytes] : copy) {
        const auto it = source.find(name);
        ASSERT_NE(it, source.end()) << "left behind: " << name;
        EXPECT_EQ(bytes, it->second) << name << " is torn";
    }
}

TEST(SaveFaults, AFaultInTheFirstRunsCopyIsCompletedByTheNextStart)
{
    const int injected = EveryFault({Call::Open, Call::Read, Call::Write, Call::Fsync, Call::Close, Call::Rename, Call::Syncfs},
                                    [&](FaultyCalls& faulty, Call call, const Fault& fault) {
        FirstRun f;
        const auto source = Tree(f.install);
        std::string outcome = "copied";
        {
            InjectedCalls injected(faulty);
            try {
                PrepareDataFolder(f.paths, f.disk);
            } catch (const SaveError& e) {
                outcome = "\"" + StepOf(e.what(), e.file, "non si può salvare: ", call, fault.err) + "\"";
            }
        }
        if (!faulty.fired())
            return;
        Record("first run's copy", call, fault, outcome);
        const auto copy = Tree(f.player / "Velbrano");
        ExpectWholeOrAbsent(copy, Tree(f.install / "Velbrano"));
        // The next start takes a folder holding Partite.txt for the player's own: it must be whole.
        if (outcome == "copied" || copy.count("Partite.txt")) {
            EXPECT_EQ(copy, Tree(f.install / "Velbrano")) << "an unfinished copy taken for the player's folder";
        }
        EXPECT_EQ(Tree(f.install), source) << "the installed folder was written";

        // The next start completes the copy, and the files load.
        ASSERT_NO_THROW(PrepareDataFolder(f.paths, f.disk));
        EXPECT_EQ(Tree(f.player / "Velbrano"), Tree(f.install / "Velbrano"));
        MatchHistory h;
        ASSERT_NO_THROW(LoadMatchHistory(f.paths.playerBase, h));
        EXPECT_EQ(h, fixture::StateB().history);
    });
    EXPECT_GE(injected, 150);
    std::cout << "first run's copy: " << injected << " faults injected\n";
}

#ifdef __linux__
int OpenDescriptors()
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// A descriptor left open at each save would stop the saves after a few hundred matches.
TEST(SaveFaults, AThousandSavesAndLoadsLeaveNoDescriptorOpen)
{
    TempFolder temp;
    const std::string base = temp.str();
    fs::create_directories(temp.path() / "Velbrano");
    fixture::SavePair(base, fixture::StateA());
    const int before = OpenDescriptors();
    MatchHistory h;
    OpponentModel m;
    for (int i = 0; i < 1000; ++i) {
        fixture::SavePair(base, i % 2 ? fixture::StateA() : fixture::StateB());
        LoadMatchHistory(base, h);
        LoadOpponentModel(base, m);
        ASSERT_EQ(OpenDescriptors(), before) << "after " << i + 1 << " saves";
    }
}
#endif

} // namespace
} // namespace velbrano

#endif
