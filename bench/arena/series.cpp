/*
 * Plays scripted players against a whole Game with no window and records each match from the
 * computer's side. PlaySeries builds the game over testing ports and a fresh data folder, then
 * loops over clicks and ticks until a side reaches ten, feeding each throw back to the player. For
 * players with fixed odds, PredictionOdds reads the model's counters before every click, so the
 * expected throws won can be set beside the actual ones.
 */
#include "series.h"

#include <random>
#include <string>

#include "app/game.h"
#include "engine/seeded_random.h"
#include "support/stand_ins.h"
#include "storage/saved_files.h"

namespace velbrano::arena {

using velbrano::testing::DesignScreen;
using velbrano::testing::MakeDesignDataFolder;
using velbrano::testing::NoTimers;
using velbrano::testing::PlayClock;
using velbrano::testing::Silence;

namespace {

// The move is the first character's digit, so "3" gives 3; an empty text throws std::out_of_range.
int MoveCode(const std::string& text) { return text.at(0) - '0'; }

Result ResultFor(const std::string& outcome)
{
    // From the player's side "V" is a win and "S" a loss; any other text, such as "P", is a draw.
    return outcome == "V" ? Result::Won : outcome == "S" ? Result::Lost : Result::Draw;
}

} // namespace

std::array<double, 4> PredictionOdds(const OpponentModel& model, const MatchState& state)
{
    std::array<double, 4> odds{};
    const std::string& previous = state.lblEsitoVecchio;
    // With no previous throw the odds are the three lblIniziali counters normalised: counts 2, 1,
    // 1 give 0.5, 0.25 and 0.25.
    if (previous.empty()) {
        double total = 0;
        for (int k = 1; k <= 3; ++k)
            total += static_cast<double>(WholeNumber(model.lblIniziali(k).text));
        for (int k = 1; k <= 3; ++k)
            odds[static_cast<std::size_t>(k)] = static_cast<double>(WholeNumber(model.lblIniziali(k).text)) / total;
        return odds;
    }
    // Outcome V, P or other maps to 0, 1 or 2, and lblVolte "1" or "2" keeps its value while any
    // other text counts as 3.
    const int o = previous == "V" ? 0 : previous == "P" ? 1 : 2;
    const int v = state.lblVolte == "1" ? 1 : state.lblVolte == "2" ? 2 : 3;
    const int c = MoveCode(state.lblGiocoPCVecchio);
    const std::array<int, 4> predictedFor = {0, Beating(c), c, BeatenBy(c)}; // by relation > = <
    double total = 0;
    std::array<double, 4> counts{};
    for (int r = 1; r <= 3; ++r) {
        counts[static_cast<std::size_t>(r)] = static_cast<double>(WholeNumber(model.lblStato(StatoIndex(o, v, r)).text));
        total += counts[static_cast<std::size_t>(r)];
    }
    // Each relation's share goes to the move it predicts: with c = 2 (rock) and counts 3, 1, 0,
    // paper gets 0.75, rock 0.25 and scissors 0.
    for (int r = 1; r <= 3; ++r)
        odds[static_cast<std::size_t>(predictedFor[static_cast<std::size_t>(r)])] += counts[static_cast<std::size_t>(r)] / total;
    return odds;
}

std::vector<MatchRecord> PlaySeries(const PlayerKind& kind, const SeriesPlan& plan, const std::filesystem::path& scratch)
{
    SeededRandom random;
    PlayClock clock;
    Silence sounds;
    NoTimers timers;
    DesignScreen screen;
    Game game({random, clock, sounds, timers, screen});
    const std::string folder = MakeDesignDataFolder(scratch / ("series-" + std::to_string(plan.seed)));
    game.StartUp(plan.seed, [&] { return folder; });

    // The player's generator comes from the plan's seed too, so one seed replays the same series.
    std::mt19937 dice(plan.seed ^ 0x5eed5eedu); // the player's own randomness
    const std::unique_ptr<Player> player = kind.make();
    const bool fixedOdds = !kind.fixedOdds.empty();

    std::vector<MatchRecord> records;
    records.reserve(static_cast<std::size_t>(plan.matches));
    for (int m = 0; m < plan.matches; ++m) {
        // Without keepLearning, the model and the player both start afresh from the second match
        // on, so every match begins from zero.
        if (!plan.keepLearning && m > 0) {
            game.model() = OpponentModel();
            player->forget();
        }
        game.StartMatch();
        MatchRecord record;
        for (;;) {
            // Against uniform random every term is p / 3, so each throw adds one third to both
            // sums whatever the prediction.
            if (fixedOdds) {
                const std::array<double, 4> predicted = PredictionOdds(game.model(), game.state());
                for (int k = 1; k <= 3; ++k) {
                    const double p = predicted[static_cast<std::size_t>(k)];
                    // The computer answers prediction k with the move that beats it: it wins when
                    // the player plays k and loses when the player plays what beats its answer.
                    record.expectedComputerThrows += p * kind.fixedOdds[static_cast<std::size_t>(k)];
                    record.expectedHumanThrows += p * kind.fixedOdds[static_cast<std::size_t>(BeatenBy(k))];
                }
            }
            clock.advance(3);
            const int h = player->move(dice);
            game.ClickSymbol(h);
            const MatchState& s = game.state();
            // The computer's answer and the outcome are read from the state that the click has
            // just updated.
            player->saw({h, MoveCode(s.lblGiocoPC), ResultFor(s.lblEsito)});
            ++record.throws;
            record.computerThrows += s.lblEsito == "S";
            record.humanThrows += s.lblEsito == "V";
            // The match stops when either score reads ten; otherwise the Gioca tick opens the next
            // throw, as the game's timer would.
            if (IsTen(s.lblPuntiH) || IsTen(s.lblPuntiPc))
                break;
            game.Tick(TimerId::Gioca);
        }
        record.computerWon = IsTen(game.state().lblPuntiPc);
        records.push_back(record);
    }
    return records;
}

} // namespace velbrano::arena
