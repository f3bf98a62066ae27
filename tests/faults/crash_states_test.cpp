// Every state a crash (a power cut, a kernel panic) could leave on disk during the end of a
// match and during the first run's copy, built from their own recorded file operations under
// ext4's ordered mode and under a weak model, and what the next start makes of each: the old
// files whole or the new ones whole, never the model ahead of the history, the new files once
// the save has returned, and a copy that the next start completes.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "storage/data_folder.h"
#include "storage/data_paths.h"
#include "storage/file_calls.h"
#include "storage/saved_files.h"
#include "crash_explorer.h"
#include "saves_fixture.h"

namespace velbrano {
namespace {

namespace fs = std::filesystem;
using crash::Disk;
using crash::Model;
using crash::Op;
using fixture::ReadBytes;
using fixture::TempFolder;

// A path run once under the recorder: its folder before, and what it did to it.
struct Recording {
    std::unique_ptr<TempFolder> root = std::make_unique<TempFolder>();
    Disk before;
    std::vector<Op> ops;
};

struct Scenario {
    const char* name;
    std::function<void(const fs::path& root)> setUp;
    std::function<void(const fs::path& root)> run;
    crash::Check check;
};

Recording Record(const Scenario& scenario)
{
    Recording r;
    scenario.setUp(r.root->path());
    r.before = crash::Snapshot(r.root->path());
    crash::Recorder recorder(r.root->path(), r.before);
    SetFileCalls(&recorder);
    try {
        scenario.run(r.root->path());
    } catch (...) {
        SetFileCalls(nullptr);
        throw;
    }
    SetFileCalls(nullptr);
    EXPECT_EQ(recorder.unmodelled, std::vector<std::string>{}) << scenario.name;
    // Nothing escaped the recording: its operations, replayed, give the folder as it is now.
    EXPECT_EQ(crash::Replay(r.before, recorder.ops).Visible(), crash::Snapshot(r.root->path()).Visible())
        << scenario.name;
    r.ops = recorder.ops;
    return r;
}

// The end of a match saves state B over state A.
std::string AfterAMatchEnd(const Disk& state, bool saveReturned)
{
    TempFolder t;
    crash::Materialize(state, t.path());
    const fixture::SavedState a = fixture::StateA();
    const fixture::SavedState b = fixture::StateB();
    const std::string history = ReadBytes(UnderBase(t.str(), kHistoryFile));
    const std::string model = ReadBytes(UnderBase(t.str(), kModelFile));
    const char h = fixture::WhichState(history, a.historyBytes(), b.historyBytes());
    const char m = fixture::WhichState(model, a.modelBytes(), b.modelBytes());
    if (h == '?')
        return "the history is neither the old one nor the new one (" + std::to_string(history.size()) + " bytes)";
    if (m == '?')
        return "the model is neither the old one nor the new one (" + std::to_string(model.size()) + " bytes)";
    if (h == 'A' && m == 'B')
        return "the model is the new one, the history the old one";
    if (saveReturned && (h != 'B' || m != 'B'))
        return std::string("the save had returned, yet the ") + (h != 'B' ? "history" : "model") + " is the old one";
    try {
        MatchHistory loadedHistory;
        OpponentModel loadedModel;
        LoadMatchHistory(t.str(), loadedHistory);
        LoadOpponentModel(t.str(), loadedModel);
    } catch (const std::exception& e) {
        return std::string("the next start cannot load: ") + e.what();
    }
    return "";
}

const std::map<std::string, std::size_t> kMedia = {{"Suoni/Vittoria1.wav", 10000}, {"Immagini/1.jpg", 2000}};

// The next start after a crash during the first run's copy completes it, and leaves nothing
// else there. It runs in this process, so the crashed run's temporary files carry the number of
// the process that opens the folder again, as after a restart that was given the same number.
std::string AfterTheFirstRunsCopy(const Disk& state, bool)
{
    TempFolder t;
    crash::Materialize(state, t.path());
    const fixture::FirstRun f(t.path());
    DiskFileLookup disk;
    try {
        PrepareDataFolder(f.paths, disk);
        MatchHistory loadedHistory;
        OpponentModel loadedModel;
        LoadMatchHistory(f.paths.playerBase, loadedHistory);
        LoadOpponentModel(f.paths.playerBase, loadedModel);
    } catch (const std::exception& e) {
        return std::string("the next start fails: ") + e.what();
    }
    const auto copy = fixture::Tree(f.player / "Velbrano");
    const auto source = fixture::Tree(f.install / "Velbrano");
    for (const auto& [name, bytes] : source) {
        const auto it = copy.find(name);
        if (it == copy.end() || it->second != bytes)
            return "after the next start the copy's " + name + " is " +
                   (it == copy.end() ? std::string("missing") : it->second) + ", not " + bytes;
    }
    for (const auto& [name, bytes] : copy)
        if (!source.count(name))
            return "after the next start the copy also holds " + name;
    return "";
}

const Scenario kMatchEnd{
    "end of a match",
    [](const fs::path& root) {
        fs::create_directories(root / "Velbrano");
        fixture::SavePair(root.string(), fixture::StateA());
    },
    [](const fs::path& root) { fixture::SavePair(root.string(), fixture::StateB()); },
    AfterAMatchEnd,
};

const Scenario kFirstRunsCopy{
    "first run's copy",
    [](const fs::path& root) { fixture::FirstRun(root).Ship(kMedia); },
    [](const fs::path& root) {
        DiskFileLookup disk;
        PrepareDataFolder(fixture::FirstRun(root).paths, disk);
    },
    AfterTheFirstRunsCopy,
};

void Print(const Scenario& scenario, Model model, const crash::Exploration& e, const std::string& lead = "")
{
    std::cout << "crash states, " << lead << scenario.name << ", " << crash::ModelName(model) << ": "
              << e.crashPoints << " crash points, " << e.built << " states built, " << e.distinct
              << " distinct, " << e.broken << " broken\n";
    if (!e.firstBroken.empty())
        std::cout << "  first broken: " << e.firstBroken << "\n";
}

TEST(CrashStates, EveryCrashLeavesWholeFilesThatTheNextStartTakesUp)
{
    for (const Scenario* scenario : {&kMatchEnd, &kFirstRunsCopy}) {
        const Recording r = Record(*scenario);
        for (const Model model : {Model::Ext4Ordered, Model::Weak}) {
            const crash::Exploration e = crash::Explore(r.before, r.ops, model, scenario->check);
            Print(*scenario, model, e);
            EXPECT_EQ(e.broken, 0u) << scenario->name << ", " << crash::ModelName(model) << ": " << e.firstBroken;
        }
    }
}

// The explorer is not blind: with a flush taken out of the recorded operations, it finds the
// state that a crash would break, and none where the file system makes up for it.
TEST(CrashStates, WithAFlushTakenOutTheBrokenStateIsFound)
{
    struct Row {
        const Scenario* scenario;
        Op::Kind dropped;
        const char* droppedName;
        Model model;
        bool broken;
    };
    const Row rows[] = {
        {&kMatchEnd, Op::Kind::Fsync, "the temporary files' fsync", Model::Weak, true},
        // ext4 forces the bytes of a file renamed over another (auto_da_alloc).
        {&kMatchEnd, Op::Kind::Fsync, "the temporary files' fsync", Model::Ext4Ordered, false},
        {&kMatchEnd, Op::Kind::FsyncFolder, "the folder's fsync", Model::Weak, true},
        {&kMatchEnd, Op::Kind::FsyncFolder, "the folder's fsync", Model::Ext4Ordered, true},
        // No rename over an existing file here: ext4 forces nothing.
        {&kFirstRunsCopy, Op::Kind::Fsync, "the temporary files' fsync", Model::Ext4Ordered, true},
        {&kFirstRunsCopy, Op::Kind::Syncfs, "the syncfs", Model::Ext4Ordered, true},
    };
    for (const Row& row : rows) {
        Recording r = Record(*row.scenario);
        const auto before = r.ops.size();
        std::erase_if(r.ops, [&](const Op& op) { return op.kind == row.dropped; });
        ASSERT_LT(r.ops.size(), before) << row.scenario->name << " makes no " << row.droppedName;
        const crash::Exploration e = crash::Explore(r.before, r.ops, row.model, row.scenario->check);
        Print(*row.scenario, row.model, e, std::string("without ") + row.droppedName + ", ");
        EXPECT_EQ(e.broken > 0, row.broken) << row.scenario->name << " without " << row.droppedName << ", "
                                            << crash::ModelName(row.model) << ": " << e.firstBroken;
    }
}

} // namespace
} // namespace velbrano

#endif
