// Real people against the game's opponent: replays recorded 300-round streams through the
// game's own model, next to a uniform random player and a plain frequency bot, and prints
// Markdown tables of who wins, with the people as the units of every interval.
//
//   arena_humans --out FOLDER FILE.csv...
//
// Seeds are fixed: the same files give the same figures, byte for byte.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "humans.h"
#include "stats.h"

using namespace velbrano::arena;
namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kReplaySeed = 170000; // each person takes three seeds from here on
// One seed for every bootstrap, so every interval, and with it the whole output, repeats exactly
// across runs.
constexpr std::uint32_t kBootstrapSeed = 2024;
constexpr std::size_t kSummaryGroups = 3; // all people, then each experiment; each bot's people follow

// Pairs a person with its three scores. person points into main's people vector, which is filled
// completely before any Replayed is made and is not changed afterwards.
struct Replayed {
    const Person* person = nullptr;
    PersonResult result;
};

// A named set of people for one table row; the pointers point into main's replayed vector, which
// must not grow while groups are in use.
struct Group {
    std::string name;
    std::vector<const Replayed*> people;
};

// What the research bots did, in plain words (the names are the researchers').
const std::map<std::string, std::string>& BotWords()
{
    // A bot name missing from this map is printed as "no description" by Tables.
    static const std::map<std::string, std::string> words = {
        {"prev_move_positive", "moves up from its own last move: rock, then paper, then scissors"},
        {"prev_move_negative", "moves down from its own last move: rock, then scissors, then paper"},
        {"opponent_prev_move_positive", "plays what beats the person's last move"},
        {"opponent_prev_move_nil", "copies the person's last move"},
        {"win_nil_lose_positive", "keeps its move after a win, moves up after a loss"},
        {"win_positive_lose_negative", "moves up after a win, down after a loss"},
        {"outcome_transition_dual_dependency", "moves by a rule of the last outcome and its own last move change"},
        {"opponent_prev_move", "counts the person's move after each of the person's moves"},
        {"bot_prev_move", "counts the person's move after each of the bot's moves"},
        {"opponent_bot_prev_move", "counts the person's move after each pair of last moves"},
        {"opponent_prev_two_moves", "counts the person's move after the person's last two moves"},
        {"opponent_transitions", "counts how the person changes move: up, same, down"},
        {"opponent_courn_transitions", "counts the person's move relative to the bot's last move"},
        {"opponent_outcome_transitions", "counts how the person changes move after a win, draw or loss"},
        {"opponent_outcome_prev_transition_dual", "counts how the person changes move after each outcome and last change"},
    };
    return words;
}

// One part per person: the computer's net wins (won minus lost) over the rounds with a move. These
// come from the total when third is negative, or from the one third asked for. Keeping people
// separate makes each person one unit of the interval.
std::vector<MatchPart> EdgeParts(const Group& group, const Tally PersonResult::*computer, int third)
{
    std::vector<MatchPart> parts;
    for (const Replayed* r : group.people) {
        const Tally& tally = r->result.*computer;
        const Score s = third < 0 ? tally.total() : tally.thirds[static_cast<std::size_t>(third)];
        parts.push_back({static_cast<double>(s.won - s.lost), static_cast<double>(s.played())});
    }
    return parts;
}

// third defaults to -1, the whole stream. Each call reruns the bootstrap from kBootstrapSeed, so
// repeated calls for the same group give the same estimate.
Estimate Edge(const Group& group, const Tally PersonResult::*computer, int third = -1)
{
    return BootstrapRatioInterval(EdgeParts(group, computer, third), kBootstrapSeed);
}

std::string EdgeText(const Estimate& e)
{
    char text[64];
    // Shares become signed points per 100 rounds: a value of 0.123 prints as "+12.3".
    std::snprintf(text, sizeof text, "%+.1f (%+.1f to %+.1f)", 100 * e.value, 100 * e.low, 100 * e.high);
    return text;
}

std::string WonDrawnLost(const Group& group, const Tally PersonResult::*computer)
{
    Score sum;
    for (const Replayed* r : group.people)
        sum += (r->result.*computer).total();
    // Pools the group's rounds before dividing, so people with more rounds weigh more here than in
    // the edge. For example, 600 won, 300 drawn and 300 lost make 1200 played, n = 12, and the
    // text "50.0 / 25.0 / 25.0".
    const double n = sum.played() / 100.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f / %.1f / %.1f", sum.won / n, sum.drawn / n, sum.lost / n);
    return text;
}

std::vector<Group> Groups(const std::vector<Replayed>& replayed)
{
    // The first kSummaryGroups entries are fixed: all people, experiment 1 and experiment 2.
    // Tables and WritePlotData rely on this order.
    std::vector<Group> groups(kSummaryGroups);
    groups[0].name = "**All people**";
    groups[1].name = "**Experiment 1**: stable bots";
    groups[2].name = "**Experiment 2**: adaptive bots";
    std::map<std::pair<int, std::string>, Group> byBot;
    for (const Replayed& r : replayed) {
        groups[0].people.push_back(&r);
        // People of any other experiment count in "All people" only; their per-bot groups are
        // built below but never appended.
        if (r.person->experiment == 1 || r.person->experiment == 2)
            groups[static_cast<std::size_t>(r.person->experiment)].people.push_back(&r);
        // Keyed by experiment and bot together, so a bot name used in both experiments gives two
        // groups. Every group made here gets at least one person, which the front() calls in
        // Tables and WritePlotData need.
        Group& g = byBot[{r.person->experiment, r.person->bot}];
        g.name = "`" + r.person->bot + "`";
        g.people.push_back(&r);
    }
    // Within each experiment, the bots' people from the best beaten to the least.
    for (int experiment : {1, 2}) {
        std::vector<Group> bots;
        for (const auto& [key, g] : byBot)
            if (key.first == experiment)
                bots.push_back(g);
        // Velbrano's edge pooled over the group's rounds, used only for ordering; the tables'
        // edges come from the bootstrap instead.
        const auto edge = [](const Group& g) {
            Score sum;
            for (const Replayed* r : g.people)
                sum += r->result.velbrano.total();
            return static_cast<double>(sum.won - sum.lost) / sum.played();
        };
        // stable_sort keeps the map's order, by bot name, among bots with equal edges, so the
        // order is the same on every run.
        std::stable_sort(bots.begin(), bots.end(), [&](const Group& a, const Group& b) { return edge(a) > edge(b); });
        groups.insert(groups.end(), bots.begin(), bots.end());
    }
    return groups;
}

void Tables(std::ostream& out, const std::vector<Group>& groups, long long rounds)
{
    // rounds is the count of rounds with a move over everyone, as summed by main.
    out << "People: " << groups[0].people.size() << ", rounds with a move: " << rounds
        << ". Figures per 100 rounds with a move, from the computer's side; edges with their 95 % "
           "interval, the people as the units.\n\n";
    out << "| People | n | Velbrano: won / drawn / lost | Velbrano's edge | Uniform random: won / drawn / lost | "
           "edge | Frequency bot: won / drawn / lost | edge |\n|---|---|---|---|---|---|---|---|\n";
    // Each row runs three bootstraps, one per computer, all from the same seed.
    for (const Group& g : groups)
        out << "| " << g.name << " | " << g.people.size() << " | " << WonDrawnLost(g, &PersonResult::velbrano) << " | "
            << EdgeText(Edge(g, &PersonResult::velbrano)) << " | " << WonDrawnLost(g, &PersonResult::uniform) << " | "
            << EdgeText(Edge(g, &PersonResult::uniform)) << " | " << WonDrawnLost(g, &PersonResult::frequency) << " | "
            << EdgeText(Edge(g, &PersonResult::frequency)) << " |\n";

    out << "\nVelbrano's edge by third of the 300 rounds:\n\n"
           "| People | Rounds 1-100 | Rounds 101-200 | Rounds 201-300 |\n|---|---|---|---|\n";
    for (const Group& g : groups) {
        out << "| " << g.name;
        // third 0, 1 and 2 select thirds[0] to thirds[2] in EdgeParts.
        for (int third = 0; third < 3; ++third)
            out << " | " << EdgeText(Edge(g, &PersonResult::velbrano, third));
        out << " |\n";
    }

    out << "\nThe research bots:\n\n";
    // Only the per-bot groups, which start at kSummaryGroups. All of a group's people share its
    // bot and experiment, so the first person stands for the group.
    for (std::size_t i = kSummaryGroups; i < groups.size(); ++i) {
        const std::string& bot = groups[i].people.front()->person->bot;
        const auto words = BotWords().find(bot);
        out << "- `" << bot << "` (experiment " << groups[i].people.front()->person->experiment << "): "
            << (words == BotWords().end() ? "no description" : words->second) << ".\n";
    }
}

// One line per group of people: its label and the three computers' edges with their intervals.
void WritePlotData(const fs::path& file, const std::vector<Group>& groups)
{
    std::ofstream out(file);
    out << "# label velbrano low high frequency low high uniform low high\n";
    // i-- > 0 walks the groups from last to first, so the line for all people comes last in the
    // file.
    for (std::size_t i = groups.size(); i-- > 0;) {
        if (i > 0 && i < kSummaryGroups)
            continue; // the plot shows all people and each bot's people, not the experiments
        const Group& g = groups[i];
        const Person& first = *g.people.front()->person;
        // A bot group of 12 people in experiment 2 is labelled, for example, "exp. 2,
        // opponent_transitions (12)".
        std::string label = i == 0 ? "all people" : "exp. " + std::to_string(first.experiment) + ", " + first.bot;
        label += " (" + std::to_string(g.people.size()) + ")";
        out << '"' << label << '"';
        // The order velbrano, frequency, uniform matches the comment line written above.
        for (const auto computer : {&PersonResult::velbrano, &PersonResult::frequency, &PersonResult::uniform}) {
            const Estimate e = Edge(g, computer);
            char text[64];
            std::snprintf(text, sizeof text, " %.2f %.2f %.2f", 100 * e.value, 100 * e.low, 100 * e.high);
            out << text;
        }
        out << "\n";
    }
}

} // namespace

int main(int argc, char** argv)
{
    fs::path out;
    std::vector<std::string> files;
    // --out takes the next argument as the folder; every other argument, including a final --out
    // with no value, is taken as a file name.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            out = argv[++i];
        else
            files.emplace_back(argv[i]);
    }
    // Exit status 2 marks a usage error and 1 a file that cannot be opened or read.
    if (out.empty() || files.empty()) {
        std::fprintf(stderr, "usage: arena_humans --out FOLDER FILE.csv...\n");
        return 2;
    }

    const auto started = std::chrono::steady_clock::now();
    std::vector<Person> people;
    try {
        for (const std::string& file : files) {
            std::ifstream in(file, std::ios::binary);
            if (!in)
                throw std::runtime_error(file + ": cannot be opened");
            // Only the file's name goes into messages, not its folder.
            std::vector<Person> read = ReadPeople(in, fs::path(file).filename().string());
            // Files are appended in command-line order. Seeds follow each person's index, so
            // listing the files in another order gives people other seeds.
            std::move(read.begin(), read.end(), std::back_inserter(people));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "arena_humans: %s\n", e.what());
        return 1;
    }

    std::vector<Replayed> replayed;
    replayed.reserve(people.size());
    long long rounds = 0;
    for (std::size_t i = 0; i < people.size(); ++i) {
        // Person i takes seeds kReplaySeed + 3i through kReplaySeed + 3i + 2; person 2, for
        // example, uses 170006, 170007 and 170008.
        replayed.push_back({&people[i], ReplayPerson(people[i], kReplaySeed + 3 * static_cast<std::uint32_t>(i))});
        // played() counts only rounds with a move, so this sums the rounds the tables describe.
        rounds += replayed.back().result.velbrano.total().played();
    }

    const std::vector<Group> groups = Groups(replayed);
    std::ostringstream tables;
    Tables(tables, groups, rounds);
    // The folder is created only after every file has been read, so a bad file leaves no output
    // behind.
    fs::create_directories(out);
    std::ofstream(out / "humans.md") << tables.str();
    WritePlotData(out / "humans.dat", groups);
    std::cout << tables.str();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The time goes to stderr only, so humans.md stays the same on every run.
    std::fprintf(stderr, "arena_humans: %zu people, %lld rounds, in %.2f s\n", people.size(), rounds, seconds);
    return 0;
}
