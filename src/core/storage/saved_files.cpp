#include "storage/saved_files.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "storage/atomic_write.h"
#include "storage/data_paths.h"
#include "storage/read_whole_file.h"

namespace velbrano {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kTrue = "#TRUE#";
constexpr std::string_view kFalse = "#FALSE#";
constexpr int kHistoryLines = 83;
constexpr int kModelLines = 30;

void PutText(std::string& out, const std::string& text)
{
    out += '"';
    out += text;
    out += '"';
    out += kCrLf;
}

// Splits off the first `count` lines. A line ends at LF, with or without a CR before it, so a
// file that passed through an editor that drops the CRs still loads; the last needed line may
// also end at the end of the file. Whatever follows the needed lines is never looked at.
class LineReader {
public:
    LineReader(std::string_view content, const std::string& file) : m_rest(content), m_file(file) {}

    std::string_view next(int lineNo, const char* expected)
    {
        if (m_rest.empty())
            throw LoadError(m_file, lineNo, std::string("atteso ") + expected + ", ma " + Length(lineNo - 1));
        std::string_view line;
        const auto lf = m_rest.find('\n');
        if (lf == std::string_view::npos) {
            line = m_rest;
            m_rest = {};
        } else {
            line = m_rest.substr(0, lf);
            m_rest.remove_prefix(lf + 1);
        }
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }

private:
    static std::string Length(int lines)
    {
        if (lines == 0)
            return "il file è vuoto";
        return "il file finisce con la riga " + std::to_string(lines);
    }

    std::string_view m_rest;
    const std::string& m_file;
};

// Shows a damaged value in a message without letting control bytes or a huge line through.
std::string Shown(std::string_view line)
{
    constexpr std::size_t kMax = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < line.size() && i < kMax; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    if (line.size() > kMax)
        out += "...";
    return out + "\"";
}

// A text value: printable ASCII between double quotes, with no quote inside, so that saving it
// again gives back the same line.
std::string ReadText(LineReader& reader, int lineNo, const std::string& file)
{
    const std::string_view line = reader.next(lineNo, "un testo tra virgolette");
    if (line.size() < 2 || line.front() != '"' || line.back() != '"')
        throw LoadError(file, lineNo,
                        "atteso un testo tra virgolette, trovato " + Shown(line));
    const std::string_view text = line.substr(1, line.size() - 2);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7F || c == '"')
            throw LoadError(file, lineNo,
                            "atteso un testo di caratteri ASCII stampabili senza virgolette "
                            "all'interno, trovato " + Shown(line));
    }
    return std::string(text);
}

bool ReadFlag(LineReader& reader, int lineNo, const std::string& file)
{
    const std::string_view line = reader.next(lineNo, "#TRUE# o #FALSE#");
    if (line == kTrue)
        return true;
    if (line == kFalse)
        return false;
    throw LoadError(file, lineNo, "atteso #TRUE# o #FALSE#, trovato " + Shown(line));
}

// Digits only, so from_chars never sees a sign or a space it would otherwise accept or stop at.
bool AllDigits(std::string_view s)
{
    if (s.empty())
        return false;
    for (const char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::int32_t ReadColour(LineReader& reader, int lineNo, const std::string& file)
{
    const std::string_view line = reader.next(lineNo, "un colore (un numero intero)");
    const std::string_view digits = !line.empty() && line.front() == '-' ? line.substr(1) : line;
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (!AllDigits(digits) || ec != std::errc() || ptr != line.data() + line.size())
        throw LoadError(file, lineNo,
                        "atteso un colore, un numero intero a 32 bit (per esempio 49152), trovato " +
                            Shown(line));
    return value;
}

// The match counters are counted on later, so they must be whole numbers of a sane size: the
// largest the game writes, where its counters stop.
static_assert(kMaxMatchCounter == std::numeric_limits<std::int32_t>::max());
std::string ReadMatchCounter(LineReader& reader, int lineNo, const std::string& file)
{
    const std::string text = ReadText(reader, lineNo, file);
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!AllDigits(text) || ec != std::errc() || ptr != text.data() + text.size())
        throw LoadError(file, lineNo,
                        "atteso un contatore di partite, un numero intero da 0 a 2147483647 tra "
                        "virgolette, trovato " + Shown(text));
    return text;
}

struct ModelCounter {
    std::string text;
    std::uint64_t value; // capped just above the 32-bit range, enough to tell it was exceeded
};

ModelCounter ReadModelCounter(LineReader& reader, int lineNo, const std::string& file)
{
    const std::string text = ReadText(reader, lineNo, file);
    if (!text.empty() && text.front() == '-' && AllDigits(std::string_view(text).substr(1)))
        throw LoadError(file, lineNo,
                        "atteso un contatore da 0 in su, trovato il numero negativo " +
                            Shown(text));
    if (!AllDigits(text))
        throw LoadError(file, lineNo,
                        "atteso un contatore, un numero intero tra virgolette, trovato " +
                            Shown(text));
    constexpr std::uint64_t kCap = std::uint64_t{1} << 32;
    std::uint64_t value = 0;
    for (const char c : text)
        value = std::min(kCap, value * 10 + static_cast<std::uint64_t>(c - '0'));
    return {text, value};
}

// The model draws a number from 1 to the sum of a group, adding the counters as 32-bit numbers.
void CheckGroupSum(const ModelCounter* group, int firstLine, const std::string& file)
{
    constexpr std::uint64_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::uint64_t sum = group[0].value + group[1].value + group[2].value;
    if (sum < 1 || sum > kMax) {
        const std::string shown = sum > kMax ? "di più" : std::to_string(sum);
        throw LoadError(file, firstLine,
                        "attesi sulle righe da " + std::to_string(firstLine) + " a " +
                            std::to_string(firstLine + 2) +
                            " contatori che sommati diano da 1 a 2147483647, ma la somma è " + shown);
    }
}

} // namespace

std::string FormatMatchHistory(const MatchHistory& history)
{
    std::string out;
    PutText(out, history.lblPartita);
    for (const HistoryEntry& e : history.entries) {
        out += e.visible ? kTrue : kFalse;
        out += kCrLf;
        PutText(out, e.lblPosizione);
        out += std::to_string(e.colour);
        out += kCrLf;
        PutText(out, e.lblGiocate);
    }
    PutText(out, history.lblPartiteVintePc);
    PutText(out, history.lblPartiteVinteH);
    return out;
}

std::string FormatOpponentModel(const OpponentModel& model)
{
    std::string out;
    for (const ModelCell& c : model.lblIniziali)
        PutText(out, c.text);
    for (const ModelCell& c : model.lblStato)
        PutText(out, c.text);
    return out;
}

void ParseMatchHistory(std::string_view content, const std::string& file, MatchHistory& into)
{
    // Read into a copy, so a damaged file leaves the record as it was; marker tops are kept.
    MatchHistory parsed = into;
    LineReader reader(content, file);
    int lineNo = 1;
    parsed.lblPartita = ReadMatchCounter(reader, lineNo++, file);
    for (HistoryEntry& e : parsed.entries) {
        e.visible = ReadFlag(reader, lineNo++, file);
        e.lblPosizione = ReadText(reader, lineNo++, file);
        e.colour = ReadColour(reader, lineNo++, file);
        e.lblGiocate = ReadText(reader, lineNo++, file);
    }
    parsed.lblPartiteVintePc = ReadMatchCounter(reader, lineNo++, file);
    parsed.lblPartiteVinteH = ReadMatchCounter(reader, lineNo++, file);
    static_assert(kHistoryLines == 83);
    into = std::move(parsed);
}

void ParseOpponentModel(std::string_view content, const std::string& file, OpponentModel& into)
{
    LineReader reader(content, file);
    ModelCounter counters[kModelLines];
    for (int i = 0; i < kModelLines; ++i)
        counters[i] = ReadModelCounter(reader, i + 1, file);
    // lblIniziali(1..3) on lines 1-3, then the nine groups of lblStato on lines 4-30.
    for (int first = 0; first < kModelLines; first += 3)
        CheckGroupSum(&counters[first], first + 1, file);

    for (int k = 1; k <= 3; ++k)
        into.lblIniziali(k).text = std::move(counters[k - 1].text);
    for (int k = 1; k <= 27; ++k)
        into.lblStato(k).text = std::move(counters[k + 2].text);
}

void LoadMatchHistory(const std::string& lblDir, MatchHistory& into)
{
    const std::string path = UnderBase(lblDir, kHistoryFile);
    ParseMatchHistory(ReadWholeFile(path), path, into);
}

void LoadOpponentModel(const std::string& lblDir, OpponentModel& into)
{
    const std::string path = UnderBase(lblDir, kModelFile);
    ParseOpponentModel(ReadWholeFile(path), path, into);
}

void SaveMatchHistory(const std::string& lblDir, const MatchHistory& history)
{
    WriteFileAtomically(UnderBase(lblDir, kHistoryFile), FormatMatchHistory(history));
}

void SaveOpponentModel(const std::string& lblDir, const OpponentModel& model)
{
    WriteFileAtomically(UnderBase(lblDir, kModelFile), FormatOpponentModel(model));
}

} // namespace velbrano
