/*
 * Parses recorded rock-paper-scissors CSV streams into people with their rounds in order, then
 * turns each stream into three sequences of computer moves and scores them against the person's
 * real moves. ReadPeople checks every row and groups rows by player_id. ReplayStream,
 * UniformChoices and FrequencyChoices each return one choice per round, with 0 where the person
 * had no move. ScoreChoices turns a choice vector of the same length into won, drawn and lost
 * counts per hundred-round third. ReplayPerson joins them, giving each of the three players its
 * own seeded generator while all three share one PlayClock that every draw sets to the round's
 * click second.
 */
#include "humans.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "engine/clock_pick.h"
#include "engine/match_state.h"
#include "engine/seeded_random.h"
#include "players.h"
#include "support/stand_ins.h"

namespace velbrano::arena {

using velbrano::testing::PlayClock;

namespace {

// These are the names the header must contain, in the same order as Column, so kColumns[c] is the
// header name of column c; the file's own column order is free.
const char* const kColumns[] = {"experiment", "player_id", "bot_strategy", "round",
                                "human_move", "bot_move", "human_outcome", "click_ms"};
// ColumnCount stays last, so it counts the columns and sizes the position table in ReadPeople.
enum Column { Experiment, PlayerId, BotStrategy, Round, HumanMove, BotMove, HumanOutcome, ClickMs, ColumnCount };

// Cuts at every comma with no quoting, so a field cannot hold a comma: "a,,b" gives {"a", "",
// "b"}, an empty line gives one empty field, and a trailing comma gives a trailing empty field.
// The views point into the caller's string and last only as long as it does.
std::vector<std::string_view> Split(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t comma = line.find(',');
        fields.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos)
            return fields;
        line.remove_prefix(comma + 1);
    }
}

// Holds the "file, line N: " prefix so each check can throw with one call; calling it always
// throws std::runtime_error, which is why the helpers below need no return after it.
class LineError {
public:
    LineError(const std::string& file, long long line) : m_where(file + ", line " + std::to_string(line) + ": ") {}
    [[noreturn]] void operator()(const std::string& problem) const { throw std::runtime_error(m_where + problem); }

private:
    std::string m_where;
};

// Accepts only text that std::from_chars consumes completely: "12x", " 12", "+12" and values
// beyond Number's range all fail, while "-5" parses, so callers check signs themselves.
template <typename Number>
Number ReadNumber(std::string_view text, const char* column, const LineError& fail)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        fail(std::string(column) + " is not a whole number: \"" + std::string(text) + "\"");
    return value;
}

// The game's code of a move; 0 for none when `noneAllowed`.
int ReadMove(std::string_view text, const char* column, bool noneAllowed, const LineError& fail)
{
    // Exact, case-sensitive comparison with the three words; any other spelling fails below.
    if (text == "scissors")
        return kScissors;
    if (text == "rock")
        return kRock;
    if (text == "paper")
        return kPaper;
    // A timed-out round is "none"; a round the recording lost is "missing". Neither has a move.
    if (noneAllowed && (text == "none" || text == "missing"))
        return 0;
    // fail never returns, so no path leaves this function without a value.
    fail(std::string(column) + " is not a move: \"" + std::string(text) + "\"");
}

// The result is from the human's side: "win" when the human's move is the one Beating gives for
// the bot's move, the same rule ScoreChoices applies from the computer's side.
const char* OutcomeWord(int human, int bot)
{
    return human == bot ? "tie" : human == Beating(bot) ? "win" : "loss";
}

// Turns a move code into the one-character text the game's state holds; index 0 gives the empty
// string, and only 0..3 are valid indexes.
const std::string& MoveText(int move)
{
    static const std::string texts[4] = {"", "1", "2", "3"};
    return texts[move];
}

} // namespace

// Rows of one player may lie anywhere in the file, but their round numbers must rise. The id index
// is local to one call, so an id that appears in two files becomes two people.
std::vector<Person> ReadPeople(std::istream& in, const std::string& fileName)
{
    std::string line;
    if (!std::getline(in, line))
        throw std::runtime_error(fileName + ": the file is empty");
    // Strips one trailing carriage return, so files with CRLF line ends parse the same; main opens
    // them in binary mode.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // These views point into `line`, which the row loop overwrites, so after the column search
    // only header.size() may be used.
    const std::vector<std::string_view> header = Split(line);
    std::array<std::size_t, ColumnCount> at{};
    // Finds each required column by name; with a duplicated name the first one wins, and extra
    // columns are allowed but ignored.
    for (int c = 0; c < ColumnCount; ++c) {
        std::size_t i = 0;
        while (i < header.size() && header[i] != kColumns[c])
            ++i;
        if (i == header.size())
            throw std::runtime_error(fileName + ", line 1: no column \"" + kColumns[c] + "\" in the header");
        at[static_cast<std::size_t>(c)] = i;
    }

    std::vector<Person> people;
    std::unordered_map<std::string, std::size_t> index;
    for (long long number = 2; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const LineError fail(fileName, number);
        const std::vector<std::string_view> fields = Split(line);
        // Every row must have exactly as many fields as the header, checked before `field` indexes
        // into it.
        if (fields.size() != header.size())
            fail(std::to_string(fields.size()) + " fields where the header has " + std::to_string(header.size()));
        const auto field = [&](Column c) { return fields[at[static_cast<std::size_t>(c)]]; };

        const std::string id(field(PlayerId));
        if (id.empty())
            fail("player_id is empty");
        const int experiment = ReadNumber<int>(field(Experiment), "experiment", fail);
        // try_emplace inserts only the first time an id is seen, storing the index it will have in
        // people. Later rows reuse that Person. The reference below is taken after the push_back,
        // because people can reallocate.
        const auto [found, isNew] = index.try_emplace(id, people.size());
        if (isNew)
            people.push_back({experiment, id, std::string(field(BotStrategy)), {}});
        Person& person = people[found->second];
        // A repeated id must keep its first row's experiment and bot strategy, so one person's
        // rounds never mix two games.
        if (person.experiment != experiment || person.bot != field(BotStrategy))
            fail("player " + id + " changes experiment or bot");

        RecordedRound r;
        r.round = ReadNumber<int>(field(Round), "round", fail);
        // Rounds outside 1..kStreamRounds would fall outside ScoreChoices' three thirds.
        if (r.round < 1 || r.round > kStreamRounds)
            fail("round " + std::to_string(r.round) + " is not between 1 and " + std::to_string(kStreamRounds));
        // Round numbers must rise strictly for each player: a repeated number fails as well, while
        // gaps are allowed.
        if (!person.rounds.empty() && r.round <= person.rounds.back().round)
            fail("round " + std::to_string(r.round) + " of player " + id + " comes after round " +
                 std::to_string(person.rounds.back().round));
        r.human = ReadMove(field(HumanMove), "human_move", true, fail);
        // The bot always moved, so "none" and "missing" are accepted only in human_move.
        r.bot = ReadMove(field(BotMove), "bot_move", false, fail);
        r.clickMs = ReadNumber<std::int64_t>(field(ClickMs), "click_ms", fail);
        if (r.clickMs < 0)
            fail("click_ms is negative");
        // The outcome is worked out from the moves; a recorded one that disagrees means the
        // columns are not what they claim to be.
        if (r.human != 0 && field(HumanOutcome) != OutcomeWord(r.human, r.bot))
            fail("human_outcome \"" + std::string(field(HumanOutcome)) + "\" does not follow from the moves");
        person.rounds.push_back(r);
    }
    // getline stops on end of file or on error; only bad() marks a real read failure, since
    // failbit is also set at the normal end.
    if (in.bad())
        throw std::runtime_error(fileName + ": could not be read");
    return people;
}

std::vector<int> ReplayStream(const std::vector<RecordedRound>& rounds, const RoundDraw& draw, OpponentModel& model)
{
    MatchState state; // a match start: no previous throw
    std::vector<int> choices;
    choices.reserve(rounds.size());
    // Rounds without a move leave the state untouched, so the model takes the next move as
    // directly following the last one with a move.
    for (const RecordedRound& r : rounds) {
        if (r.human == 0) {
            choices.push_back(0);
            continue;
        }
        // The draw is bound to this round, so each random pick inside PlayModel uses this round's
        // click time.
        PlayModel(model, state, r.human, [&](int n) { return draw(n, r); });
        RecordThrow(state, r.human);
        // The model's choice must be read here, before the next line overwrites lblGiocoPC with
        // the bot's move; lblGiocoPC[0] - '0' turns the text "2" into move code 2.
        choices.push_back(state.lblGiocoPC[0] - '0');
        // The person answered the bot's move, not the model's: that is the throw to remember.
        state.lblGiocoPC = state.lblGiocoPCVecchio = MoveText(r.bot);
        // Both outcome fields take the outcome of the person's move against the bot's, consistent
        // with the previous throw just written.
        state.lblEsito = state.lblEsitoVecchio = Outcome(state.lblGiocoH, state.lblGiocoPC);
    }
    return choices;
}

std::vector<int> UniformChoices(const std::vector<RecordedRound>& rounds, const RoundDraw& draw)
{
    std::vector<int> choices;
    // Exactly one draw of 1..3 per round with a move; timeout rounds take no draw.
    choices.reserve(rounds.size());
    for (const RecordedRound& r : rounds)
        choices.push_back(r.human == 0 ? 0 : draw(3, r));
    return choices;
}

std::vector<int> FrequencyChoices(const std::vector<RecordedRound>& rounds, const RoundDraw& draw)
{
    // Counts of the person's moves so far, indexed by move code; index 0 is unused.
    std::array<int, 4> seen{};
    std::vector<int> choices;
    choices.reserve(rounds.size());
    std::vector<int> favourites;
    for (const RecordedRound& r : rounds) {
        if (r.human == 0) {
            choices.push_back(0);
            continue;
        }
        // Before the first move all counts are 0, so all three moves tie. With counts 2, 2 and 1
        // for moves 1, 2 and 3, the favourites are {1, 2}, and draw(2, r) returns 1 or 2, which
        // minus 1 is the index picked.
        const int most = std::max({seen[1], seen[2], seen[3]});
        favourites.clear();
        for (int m = 1; m <= 3; ++m)
            if (seen[static_cast<std::size_t>(m)] == most)
                favourites.push_back(m);
        const int tied = static_cast<int>(favourites.size());
        // A draw is taken only on a tie, so how many generator calls a stream uses depends on its
        // moves.
        const int favourite = favourites[static_cast<std::size_t>(tied == 1 ? 0 : draw(tied, r) - 1)];
        choices.push_back(Beating(favourite));
        // The count rises after the choice, so a round's own move never informs that round.
        ++seen[static_cast<std::size_t>(r.human)];
    }
    return choices;
}

Score& Score::operator+=(const Score& other)
{
    won += other.won;
    drawn += other.drawn;
    lost += other.lost;
    return *this;
}

Score Tally::total() const
{
    Score sum;
    for (const Score& third : thirds)
        sum += third;
    return sum;
}

Tally ScoreChoices(const std::vector<RecordedRound>& rounds, const std::vector<int>& choices)
{
    // Throws on a length mismatch rather than scoring only part of the stream.
    if (choices.size() != rounds.size())
        throw std::invalid_argument("one choice is needed for every round");
    Tally tally;
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        const RecordedRound& r = rounds[i];
        // Timeout rounds count in no third, so played() counts only rounds with a move.
        if (r.human == 0)
            continue;
        if (r.round < 1 || r.round > kStreamRounds)
            throw std::invalid_argument("round " + std::to_string(r.round) + " is out of the stream");
        // (round - 1) / 100 maps rounds 1-100 to 0, 101-200 to 1 and 201-300 to 2; round 100 gives
        // 99 / 100 = 0.
        Score& third = tally.thirds[static_cast<std::size_t>((r.round - 1) / 100)];
        const int c = choices[i];
        // Equal moves are a draw; a choice equal to Beating(human) beats the person and is a win
        // for the computer; any other choice counts as a loss.
        if (c == r.human)
            ++third.drawn;
        else if (c == Beating(r.human))
            ++third.won;
        else
            ++third.lost;
    }
    return tally;
}

PersonResult ReplayPerson(const Person& person, std::uint32_t seed)
{
    // Each player draws from a generator of its own, so that one player's draws never shift
    // another's.
    PlayClock clock;
    // Builds one RoundDraw per generator. The returned lambda holds references to clock and to
    // that generator, so it must not outlive this call.
    const auto drawFrom = [&clock](SeededRandom& random) {
        return [&clock, &random](int n, const RecordedRound& r) {
            // clickMs / 1000 gives whole seconds: 12345 ms sets the clock to 12.
            clock.set(r.clickMs / 1000);
            return ClockPick(n, random, clock);
        };
    };
    // Seeds are seed, seed + 1 and seed + 2, one each for the model, the uniform player and the
    // frequency bot; main spaces people three apart, so no two people share a seed.
    std::array<SeededRandom, 3> random;
    for (std::uint32_t k = 0; k < 3; ++k)
        random[k].seed(seed + k);

    PersonResult result;
    OpponentModel model; // the design values, as in a new game's saved file
    result.velbrano = ScoreChoices(person.rounds, ReplayStream(person.rounds, drawFrom(random[0]), model));
    result.uniform = ScoreChoices(person.rounds, UniformChoices(person.rounds, drawFrom(random[1])));
    result.frequency = ScoreChoices(person.rounds, FrequencyChoices(person.rounds, drawFrom(random[2])));
    return result;
}

} // namespace velbrano::arena
