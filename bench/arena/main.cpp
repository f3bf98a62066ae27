// The arena: the game's own opponent, unchanged, against scripted players, in whole matches to
// ten points. Prints Markdown tables of who wins, and writes the learning curve's data.
//
//   arena [--out FOLDER] [--matches N] [--curve-series N]
//
// Seeds are fixed: the same command prints the same figures.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "players.h"
#include "series.h"
#include "stats.h"

using namespace velbrano::arena;
namespace fs = std::filesystem;

namespace {

// The length of each learning-curve series, and so the number of curve points per player.
constexpr int kCurveMatches = 50;

// Defaults used when an option is not given; Parse overwrites them from the command line.
struct Options {
    fs::path out = "arena-out";
    int matches = 1000;
    int curveSeries = 200;
};

struct PlayerResults {
    std::vector<MatchRecord> fresh; // a fresh model for every match
    std::vector<MatchRecord> kept;  // one model learning across all matches
    // For each match number of a series: throws the computer won, and throws, over all series.
    std::vector<std::pair<long long, long long>> curve = std::vector<std::pair<long long, long long>>(kCurveMatches);
};

PlayerResults Play(std::size_t p, const Options& options, const fs::path& scratch)
{
    const PlayerKind& kind = AllPlayers()[p];
    // Player p's seeds are base + 1 for the fresh series, base + 2 for the kept one and base +
    // 1000 + s for curve series s. Player 0 uses 100001, 100002 and 101000 upward, and players'
    // ranges stay apart while curveSeries is below 99000.
    const auto base = static_cast<std::uint32_t>(100000 * (p + 1));
    PlayerResults results;
    results.fresh = PlaySeries(kind, {options.matches, false, base + 1}, scratch);
    results.kept = PlaySeries(kind, {options.matches, true, base + 2}, scratch);
    for (int s = 0; s < options.curveSeries; ++s) {
        // Each curve series starts a new model that keeps learning, so entry m of every series is
        // that model's match m + 1; the sums pool throws over the series rather than averaging
        // shares.
        const auto records = PlaySeries(kind, {kCurveMatches, true, base + 1000 + static_cast<std::uint32_t>(s)}, scratch);
        for (int m = 0; m < kCurveMatches; ++m) {
            // Reads records 0 to kCurveMatches - 1, one record per match of the series.
            results.curve[static_cast<std::size_t>(m)].first += records[static_cast<std::size_t>(m)].computerThrows;
            results.curve[static_cast<std::size_t>(m)].second += records[static_cast<std::size_t>(m)].throws;
        }
    }
    return results;
}

std::string Percent(double share)
{
    char text[32];
    // A share becomes a percent with one decimal: 0.5234 prints as "52.3 %".
    std::snprintf(text, sizeof text, "%.1f %%", 100 * share);
    return text;
}

std::string WithInterval(const Estimate& e)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %% (%.1f to %.1f)", 100 * e.value, 100 * e.low, 100 * e.high);
    return text;
}

std::string SignedWithInterval(const Estimate& e)
{
    char text[64];
    // Signed points per 100 throws: an edge of -0.021 prints as "-2.1".
    std::snprintf(text, sizeof text, "%+.1f (%+.1f to %+.1f)", 100 * e.value, 100 * e.low, 100 * e.high);
    return text;
}

// Intervals for one set of matches, plus the total throw count and the computer share and edge
// that the counters predicted.
struct Summary {
    Estimate matches, computerThrows, humanThrows, edge;
    long long throws = 0;
    double expectedEdge = 0, expectedComputer = 0;
};

// Match wins get a Wilson interval over matches; throw shares and the edge get ratio intervals
// with one part per match, so each match is one unit.
Summary Summarise(const std::vector<MatchRecord>& records)
{
    Summary s;
    long long won = 0;
    double expectedComputer = 0, expectedHuman = 0;
    std::vector<MatchPart> computer, human, edge;
    for (const MatchRecord& r : records) {
        won += r.computerWon;
        s.throws += r.throws;
        computer.push_back({static_cast<double>(r.computerThrows), static_cast<double>(r.throws)});
        human.push_back({static_cast<double>(r.humanThrows), static_cast<double>(r.throws)});
        edge.push_back({static_cast<double>(r.computerThrows - r.humanThrows), static_cast<double>(r.throws)});
        expectedComputer += r.expectedComputerThrows;
        expectedHuman += r.expectedHumanThrows;
    }
    s.matches = WilsonInterval(won, static_cast<long long>(records.size()));
    s.computerThrows = RatioInterval(computer);
    s.humanThrows = RatioInterval(human);
    s.edge = RatioInterval(edge);
    // The predictions pool the per-match expectations and divide by all throws, giving shares that
    // compare directly with the measured ones.
    s.expectedComputer = expectedComputer / static_cast<double>(s.throws);
    s.expectedEdge = (expectedComputer - expectedHuman) / static_cast<double>(s.throws);
    return s;
}

// kept picks the series whose one model learned across all matches instead of the series with a
// fresh model per match.
void ResultsTable(std::ostream& out, const std::vector<PlayerResults>& results, bool kept)
{
    out << "| Player | Matches the computer wins | Throws the computer wins | Throws the player wins | "
           "Computer's edge, points per 100 throws |\n|---|---|---|---|---|\n";
    for (std::size_t p = 0; p < results.size(); ++p) {
        const Summary s = Summarise(kept ? results[p].kept : results[p].fresh);
        out << "| " << AllPlayers()[p].name << " | " << WithInterval(s.matches) << " | " << WithInterval(s.computerThrows)
            << " | " << WithInterval(s.humanThrows) << " | " << SignedWithInterval(s.edge) << " |\n";
    }
}

void PredictionTable(std::ostream& out, const std::vector<PlayerResults>& results)
{
    out << "| Player | Model | Throws the computer wins: measured | predicted by the counts | "
           "Edge: measured | predicted by the counts |\n|---|---|---|---|---|---|\n";
    for (std::size_t p = 0; p < results.size(); ++p) {
        // Only players with fixed odds have a prediction from the counts; each gets a fresh row
        // and a kept row.
        if (AllPlayers()[p].fixedOdds.empty())
            continue;
        for (const bool kept : {false, true}) {
            const Summary s = Summarise(kept ? results[p].kept : results[p].fresh);
            char predictedEdge[32];
            std::snprintf(predictedEdge, sizeof predictedEdge, "%+.1f", 100 * s.expectedEdge);
            out << "| " << AllPlayers()[p].name << " | " << (kept ? "kept" : "fresh") << " | "
                << WithInterval(s.computerThrows) << " | " << Percent(s.expectedComputer) << " | "
                << SignedWithInterval(s.edge) << " | " << predictedEdge << " |\n";
        }
    }
}

void PlayersList(std::ostream& out)
{
    for (const PlayerKind& kind : AllPlayers())
        out << "- **" << kind.name << "**: " << kind.description << ".\n";
}

// The header is "match" followed by each player's quoted name. Each following line holds a match
// number from 1 to 50 and, per player, the computer's share of throws won at that match, pooled
// over all series.
void WriteCurve(const fs::path& file, const std::vector<PlayerResults>& results)
{
    std::ofstream out(file);
    out << "match";
    for (const PlayerKind& kind : AllPlayers())
        out << " \"" << kind.name << "\"";
    out << "\n";
    for (int m = 0; m < kCurveMatches; ++m) {
        out << m + 1;
        for (const PlayerResults& r : results) {
            const auto [won, throws] = r.curve[static_cast<std::size_t>(m)];
            out << " " << static_cast<double>(won) / static_cast<double>(throws);
        }
        out << "\n";
    }
}

Options Parse(int argc, char** argv)
{
    Options options;
    // Reads option-value pairs and leaves a lone final argument for the argc check below. For
    // example, "arena --out x --matches" has argc 4; the loop stops after --out x, and argc % 2 ==
    // 0 rejects the rest.
    for (int i = 1; i + 1 < argc; i += 2) {
        // std::stoi throws on text that is not a number, and main reports that as a usage error.
        if (std::strcmp(argv[i], "--out") == 0)
            options.out = argv[i + 1];
        else if (std::strcmp(argv[i], "--matches") == 0)
            options.matches = std::stoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--curve-series") == 0)
            options.curveSeries = std::stoi(argv[i + 1]);
        else
            throw std::invalid_argument(std::string("unknown option ") + argv[i]);
    }
    if (argc % 2 == 0)
        throw std::invalid_argument("every option needs a value");
    if (options.matches < 2 || options.curveSeries < 1)
        throw std::invalid_argument("--matches needs at least 2 and --curve-series at least 1");
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    try {
        options = Parse(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "arena: %s\nusage: arena [--out FOLDER] [--matches N] [--curve-series N]\n", e.what());
        return 2;
    }
    // Every match end saves both files; a memory-backed folder keeps that from timing the disk.
    const fs::path shm = "/dev/shm";
    // One folder per process id, so two arenas running at once keep their saved files apart; it is
    // removed once the workers finish.
    const fs::path scratch = (fs::is_directory(shm) ? shm : fs::temp_directory_path()) /
                             ("velbrano-arena-" + std::to_string(::getpid()));
    fs::create_directories(options.out);

    const auto started = std::chrono::steady_clock::now();
    const std::size_t n = AllPlayers().size();
    std::vector<PlayerResults> results(n);
    // A work queue: each worker takes the next player index until all are taken. Each result slot
    // is written by one thread only, so results needs no lock.
    std::atomic<std::size_t> next = 0;
    std::vector<std::jthread> workers;
    // At least one worker is started even when hardware_concurrency() reports 0.
    for (unsigned w = 0; w < std::max(1u, std::thread::hardware_concurrency()); ++w)
        workers.emplace_back([&] {
            for (std::size_t p; (p = next++) < n;)
                results[p] = Play(p, options, scratch);
        });
    // Destroying the jthreads joins them, so every result is in place before timing stops, the
    // scratch folder is removed and the tables are built.
    workers.clear();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    fs::remove_all(scratch);

    // Counts every match and throw played: both table series per player, plus the curve's.
    long long throws = 0, matches = 0;
    for (const PlayerResults& r : results)
        for (const auto* records : {&r.fresh, &r.kept})
            for (const MatchRecord& m : *records)
                throws += m.throws, ++matches;
    for (const PlayerResults& r : results)
        for (const auto& [won, t] : r.curve)
            throws += t;
    // The curve keeps only sums, so its matches are counted from the options: players × series ×
    // 50.
    matches += static_cast<long long>(n) * options.curveSeries * kCurveMatches;

    std::ostringstream tables;
    tables << "Players:\n\n";
    PlayersList(tables);
    tables << "\nA fresh model for every match (" << options.matches << " matches each):\n\n";
    ResultsTable(tables, results, false);
    tables << "\nOne model that keeps learning across " << options.matches << " matches, as the game's does:\n\n";
    ResultsTable(tables, results, true);
    tables << "\nPlayers whose moves depend on nothing, measured against what the counters predict:\n\n";
    PredictionTable(tables, results);
    char footer[200];
    std::snprintf(footer, sizeof footer,
                  "\n%lld matches, %lld throws (`bench/arena/run.sh`; %d matches per table row, "
                  "%d series of %d for the curve).\n",
                  matches, throws, options.matches, options.curveSeries, kCurveMatches);
    tables << footer;

    // The tables are built once as a string, then written both to tables.md and to stdout.
    std::ofstream(options.out / "tables.md") << tables.str();
    WriteCurve(options.out / "curve.dat", results);
    std::cout << tables.str();
    // The time stays out of the page, which a rerun must reproduce byte for byte.
    std::fprintf(stderr, "arena: %lld matches, %lld throws, in %.1f s\n", matches, throws, seconds);
    return 0;
}
