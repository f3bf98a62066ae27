// How long the core takes for what a player does: a throw, a match end with its two saves,
// start-up's reading of the saved files, and the layout's description and scaling.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/clock_pick.h"
#include "app/game.h"
#include "engine/seeded_random.h"
#include "engine/system_clock.h"
#include "support/fake_screen.h"
#include "support/fakes.h"
#include "support/stand_ins.h"
#include "storage/saved_files.h"
#include "window/design_scene.h"
#include "window/scale_to_screen.h"

using namespace velbrano;
using namespace velbrano::testing;

namespace {

struct Ports {
    SeededRandom random;
    FakeClock clock;
    Silence sounds; // the strict fakes fail on a sound nobody checked, which means nothing here
    FakeTimers timers;
    FakeScreen screen;
    GamePorts get() { return {random, clock, sounds, timers, screen}; }
};

void BM_ClockPick(benchmark::State& st)
{
    SeededRandom random;
    SystemClock clock;
    for (auto _ : st)
        benchmark::DoNotOptimize(ClockPick(12, random, clock));
}
BENCHMARK(BM_ClockPick);

// The model's three steps and the throw's bookkeeping, as one accepted click runs them.
void BM_ModelStepsOfAClick(benchmark::State& st)
{
    OpponentModel model;
    MatchState state;
    SeededRandom random;
    FakeClock clock;
    const Picker pick = [&](int n) { return ClockPick(n, random, clock); };
    int h = 1;
    for (auto _ : st) {
        PlayModel(model, state, h, pick);
        RecordThrow(state, h);
        h = h % 3 + 1;
        if (model.lblIniziali(1).text.size() > 6) // keep the counters from growing without end
            model = OpponentModel();
    }
}
BENCHMARK(BM_ModelStepsOfAClick);

// Throws per second of the core alone, as one core plays them: the model chooses and learns,
// the throw is resolved and scored, and a match restarts when a side reaches ten. The clock is
// the real one, read twice per draw as in play.
template <class ClockType>
void BM_CoreThrows(benchmark::State& st)
{
    OpponentModel model;
    MatchState state;
    SeededRandom random;
    ClockType clock;
    const Picker pick = [&](int n) { return ClockPick(n, random, clock); };
    std::uint32_t moves = 0x9E3779B9u; // a cheap fixed stream of human moves
    for (auto _ : st) {
        moves = moves * 1664525u + 1013904223u;
        const int h = static_cast<int>(moves >> 30) % 3 + 1;
        PlayModel(model, state, h, pick);
        RecordThrow(state, h);
        if (state.lblEsito != "P")
            AddPoint(state.lblEsito == "V" ? state.lblPuntiH : state.lblPuntiPc);
        if (IsTen(state.lblPuntiH) || IsTen(state.lblPuntiPc)) {
            state.lblPuntiH = "0";
            state.lblPuntiPc = "0";
            state.lblEsitoVecchio.clear();
            state.lblGiocoPCVecchio.clear();
        }
    }
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_CoreThrows<SystemClock>)->Name("CoreThrows/SystemClock");
BENCHMARK(BM_CoreThrows<FakeClock>)->Name("CoreThrows/FixedClock");

// A whole throw through the game: the click and the tick that opens the next throw.
void BM_ThrowThroughTheGame(benchmark::State& st)
{
    const std::string base = MakeDesignDataFolder(std::filesystem::temp_directory_path() / "velbrano-bench");
    Ports ports;
    Game game(ports.get());
    game.StartUp(1, [&] { return base; });
    game.StartMatch();
    int h = 1;
    for (auto _ : st) {
        game.state().lblPuntiH = "0"; // never let the match end inside the loop
        game.state().lblPuntiPc = "0";
        game.ClickSymbol(h);
        game.Tick(TimerId::Gioca);
        h = h % 3 + 1;
        ports.timers.changes.clear();
    }
}
BENCHMARK(BM_ThrowThroughTheGame);

// The end of a match, with both files written, flushed and renamed into place.
void BM_EndMatchWithSaves(benchmark::State& st)
{
    const std::string base = MakeDesignDataFolder(std::filesystem::temp_directory_path() / "velbrano-bench");
    Ports ports;
    Game game(ports.get());
    game.StartUp(1, [&] { return base; });
    game.history().lblPartita = "21"; // every match end scrolls the chart, the longest path
    for (auto _ : st) {
        game.state().lblPuntiH = "10";
        game.state().lblPuntiPc = "3";
        game.state().lblVittoria = "H";
        game.EndMatch();
    }
}
BENCHMARK(BM_EndMatchWithSaves)->Unit(benchmark::kMicrosecond);

void BM_ParseBothFiles(benchmark::State& st)
{
    const std::string history = FormatMatchHistory(MatchHistory());
    const std::string model = FormatOpponentModel(OpponentModel());
    MatchHistory h;
    OpponentModel m;
    for (auto _ : st) {
        ParseMatchHistory(history, "Partite.txt", h);
        ParseOpponentModel(model, "MemoriaVelbrano.txt", m);
    }
}
BENCHMARK(BM_ParseBothFiles);

void BM_DesignSceneAndScale(benchmark::State& st)
{
    for (auto _ : st) {
        Scene scene = DesignScene();
        ScaleToScreen(scene, 28800, 16200);
        benchmark::DoNotOptimize(scene.elements.data());
    }
}
BENCHMARK(BM_DesignSceneAndScale)->Unit(benchmark::kMicrosecond);

} // namespace
