#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/game.h"
#include "support/fake_screen.h"
#include "support/fakes.h"
#include "storage/data_paths.h"
#include "storage/saved_files.h"
#include "support/temp_folder.h"

namespace velbrano::testing {

// The strict fakes a game is made with: a clock at 0 minutes 0 seconds, the generator, the
// sound players, the timers and a screen of the design's size, 1024 x 768.
struct FakePorts {
    FakeRandom random;
    FakeClock clock;
    RecordingSounds sounds;
    FakeTimers timers;
    FakeScreen screen;
    GamePorts ports() { return {random, clock, sounds, timers, screen}; }
};

// A game started on a fresh data folder holding the files of a new installation, with fake
// clock (0 minutes 0 seconds), generator, sound players, timers and a 1024 x 768 screen.
// Like the fakes, the folder is strict: a save the test did not look at (savedFiles()) fails it.
class GameTest : public ::testing::Test, public FakePorts {
public:
    fixture::TempFolder folder;
    std::unique_ptr<Game> game;

    std::string base() const { return folder.str() + "/"; }

    void SetUp() override
    {
        std::filesystem::create_directories(folder.path() / "Velbrano");
        write("Partite.txt", FormatMatchHistory(MatchHistory()));
        write("MemoriaVelbrano.txt", FormatOpponentModel(OpponentModel()));
    }

    void TearDown() override
    {
        if (read("Partite.txt") != m_seen.history)
            ADD_FAILURE() << "Partite.txt was saved, but the test never looked at it";
        if (read("MemoriaVelbrano.txt") != m_seen.model)
            ADD_FAILURE() << "MemoriaVelbrano.txt was saved, but the test never looked at it";
    }

    void write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder.path() / "Velbrano" / name, std::ios::binary) << bytes;
        savedFiles();
    }

    // The bytes of the two saved files as they are now; the test has seen them.
    struct SavedFiles {
        std::string history;
        std::string model;
    };
    SavedFiles savedFiles()
    {
        m_seen = {read("Partite.txt"), read("MemoriaVelbrano.txt")};
        return m_seen;
    }

    // The first `count` lines of a saved file, each with its CR LF.
    static std::string FirstLines(const std::string& bytes, int count)
    {
        std::size_t end = 0;
        for (int line = 0; line < count && end != std::string::npos; ++line) {
            end = bytes.find('\n', end);
            if (end != std::string::npos)
                ++end;
        }
        return bytes.substr(0, end);
    }

    std::string read(const std::string& name) const
    {
        std::ifstream in(folder.path() / "Velbrano" / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    void startUp()
    {
        game = std::make_unique<Game>(ports());
        game->StartUp(1234, [this] { return base(); });
        sounds.clear();
    }

    MatchState& state() { return game->state(); }
    const Scene& scene() { return game->scene(); }
    const WindowElements& w() const { return game->elements(); }
    bool shown(ElementId id) { return scene()[id].visible; }

    // Fires a timer the way the real one would: only while it is enabled.
    void fire(TimerId id)
    {
        ASSERT_TRUE(state().timer(id).enabled) << "timer not running";
        game->Tick(id);
    }

    // Queues the model's draw so that the computer plays `computer` on the next click.
    void computerWillPlay(const std::string& computer)
    {
        for (int draw = 1;; ++draw) {
            OpponentModel m = game->model();
            MatchState s = state();
            int total = 0;
            ChooseComputerMove(m, s, [&](int n) { total = n; return draw; });
            ASSERT_LE(draw, total) << "no draw plays " << computer;
            if (s.lblGiocoPC == computer) {
                random.pick(draw, total);
                return;
            }
        }
    }

    // One accepted click with the computer's move fixed; `pick` feeds a later draw of the throw.
    void throwMoves(int human, const std::string& computer, int pick = 0, int n = 0)
    {
        computerWillPlay(computer);
        if (pick)
            random.pick(pick, n);
        game->ClickSymbol(human);
    }

    int enabledTimers()
    {
        return state().TmrGioca.enabled + state().TmrTempo.enabled + state().TmrRiprendi.enabled;
    }

    // The tick that opens the next throw, with the draw of four that chooses its sound.
    void nextThrow(int opening = 1)
    {
        random.pick(opening, 4);
        fire(TimerId::Gioca);
    }
    void resume(int opening = 1)
    {
        random.pick(opening, 4);
        fire(TimerId::Riprendi);
    }
    // Lets the open throw run out: three ticks, then the timeout with its draw (of two for the
    // message, or of twelve for the sound when the penalty ends the match).
    void runOut(int pick = 1)
    {
        for (int t = 0; t < 3; ++t)
            fire(TimerId::Tempo);
        random.pick(pick, state().lblPuntiPc == "9" ? 12 : 2);
        fire(TimerId::Tempo);
    }

private:
    SavedFiles m_seen;
};

} // namespace velbrano::testing
