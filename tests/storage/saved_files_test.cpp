/*
 * Tests that the match history and the opponent model are saved, loaded and rejected exactly.
 * Round-trip tests save a record under a DataFolder's temporary base and compare the file's bytes
 * with CRLF-joined lines built from the saved_data helpers. Parse tests hand bytes and a file name
 * straight to ParseMatchHistory or ParseOpponentModel. Damage tests pass edited default lines
 * through Apply and ExpectRejected, which check the LoadError's file, line and Italian message,
 * and that both the record and the file are left unchanged. The remaining tests cover a trailing
 * separator on the base, UTF-8 folder names, missing or unreadable files and the shipped default
 * files.
 */
#include "storage/saved_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "saved_data.h"
#include "storage/data_paths.h"
#include "support/temp_folder.h"

namespace velbrano {
namespace {

namespace fs = std::filesystem;
using velbrano::fixture::Names;
using velbrano::fixture::ReadBytes;
using velbrano::fixture::TempFolder;
using velbrano::fixture::WriteBytes;
using testing::Crlf;
using testing::DataFolder;
using testing::DefaultHistoryLines;
using testing::DefaultModelLines;

// Three matches: won 10-4 by the human, 10-7 by the computer, 10-9 by the human.
TEST(SavedFiles, TheExampleHistoryIsWrittenByteForByte)
{
    // A fresh history holds the design values, so every entry after the third stays as
    // DefaultHistoryLines describes it.
    MatchHistory h;
    h.lblPartita = "3";
    // The fields in braces are the visible flag, the score difference as text (10-4 gives "6"),
    // the colour, the match number as text, and top. Top is copied from the entry itself because
    // the file holds no marker placement. As the comment on the three matches has it, 49152 goes
    // with the human's wins and 255 with the computer's.
    h.entries(1) = {true, "6", 49152, "1", h.entries(1).top};
    h.entries(2) = {true, "-3", 255, "2", h.entries(2).top};
    h.entries(3) = {true, "1", 49152, "3", h.entries(3).top};
    h.lblPartiteVintePc = "1";
    h.lblPartiteVinteH = "2";

    DataFolder folder;
    SaveMatchHistory(folder.base, h);

    // The file starts with the match counter, then gives four lines per entry: flag, quoted
    // difference, bare colour and quoted match number.
    std::vector<std::string> lines = {"\"3\"",   "#TRUE#", "\"6\"",  "49152", "\"1\"",
                                      "#TRUE#",  "\"-3\"", "255",    "\"2\"", "#TRUE#",
                                      "\"1\"",   "49152",  "\"3\""};
    const std::vector<std::string> defaults = DefaultHistoryLines();
    // Skipping 13 lines passes the counter and the three entries written above (1 + 3 * 4).
    // Dropping the last 2 removes the default win counters, which are replaced by the saved ones
    // below.
    lines.insert(lines.end(), defaults.begin() + 13, defaults.end() - 2);
    lines.insert(lines.end(), {"\"1\"", "\"2\""});
    // 1 counter line + 20 entries of 4 lines + 2 win counters = 83.
    ASSERT_EQ(lines.size(), 83u);
    const std::string bytes = ReadBytes(folder.history);
    EXPECT_EQ(bytes, Crlf(lines));
    // This checks the exact bytes at both ends, including the CRLF line ends, so a mistake at
    // either edge is reported even if it is also caught by the full comparison.
    EXPECT_EQ(bytes.substr(0, 20), "\"3\"\r\n#TRUE#\r\n\"6\"\r\n49");
    EXPECT_EQ(bytes.substr(bytes.size() - 10), "\"1\"\r\n\"2\"\r\n");
}

TEST(SavedFiles, TheModelIsWrittenAsThirtyQuotedCountersInIndexOrder)
{
    // The file lists the three lblIniziali counters first, then the 27 lblStato counters, so
    // lblStato(k) is on file line k + 3.
    OpponentModel m;
    m.lblIniziali(1).text = "15";
    m.lblStato(1).text = "7";
    m.lblStato(27).text = "100";
    DataFolder folder;
    SaveOpponentModel(folder.base, m);

    std::vector<std::string> lines = DefaultModelLines();
    // lblIniziali(1) is index 0, lblStato(1) is index 3 and lblStato(27) is index 29.
    lines[0] = "\"15\"";
    lines[3] = "\"7\"";
    lines[29] = "\"100\"";
    EXPECT_EQ(ReadBytes(folder.model), Crlf(lines));
}

TEST(SavedFiles, SavingAndLoadingGivesBackEveryTextFlagAndColour)
{
    MatchHistory saved;
    saved.lblPartita = "32767";
    saved.lblPartiteVintePc = "12";
    saved.lblPartiteVinteH = "19";
    // k % 6 cycles through these, so both ends of the int32 range are saved and read back.
    const std::int32_t colours[] = {49152, 255, 0, -1, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max()};
    // Differences are kept as plain quoted text: an empty one, a signed one and a non-numeric one
    // must all load back unchanged.
    const char* const differences[] = {"10", "-10", "+3", "", "abc 1", "-1"};
    for (int k = 1; k <= 20; ++k) {
        HistoryEntry& e = saved.entries(k);
        // Every third entry is hidden, so both flag values are read back.
        e.visible = k % 3 != 0;
        e.colour = colours[k % 6];
        e.lblPosizione = differences[k % 6];
        e.lblGiocate = std::to_string(k + 100);
    }
    OpponentModel model;
    for (int k = 1; k <= 27; ++k)
        model.lblStato(k).text = std::to_string(k * 1000 + 3);
    model.lblIniziali(1).text = "7"; // none of the three is the default "2"
    model.lblIniziali(2).text = "0";
    model.lblIniziali(3).text = "11";

    DataFolder folder;
    SaveMatchHistory(folder.base, saved);
    SaveOpponentModel(folder.base, model);

    MatchHistory loaded;
    for (HistoryEntry& e : loaded.entries)
        e.top = -7; // the reader leaves marker placement to start-up
    LoadMatchHistory(folder.base, loaded);
    OpponentModel loadedModel;
    // The background colour is not in the file, so loading must leave the value set here
    // untouched.
    loadedModel.lblStato(5).back = colors::LightGreen;
    LoadOpponentModel(folder.base, loadedModel);

    for (int k = 1; k <= 20; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(loaded.entries(k).visible, saved.entries(k).visible);
        EXPECT_EQ(loaded.entries(k).colour, saved.entries(k).colour);
        EXPECT_EQ(loaded.entries(k).lblPosizione, saved.entries(k).lblPosizione);
        EXPECT_EQ(loaded.entries(k).lblGiocate, saved.entries(k).lblGiocate);
        EXPECT_EQ(loaded.entries(k).top, -7);
    }
    EXPECT_EQ(loaded.lblPartita, "32767");
    EXPECT_EQ(loaded.lblPartiteVintePc, "12");
    EXPECT_EQ(loaded.lblPartiteVinteH, "19");
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(loadedModel.lblIniziali(k).text, model.lblIniziali(k).text);
    for (int k = 1; k <= 27; ++k)
        EXPECT_EQ(loadedModel.lblStato(k).text, model.lblStato(k).text);
    EXPECT_EQ(loadedModel.lblStato(5).back, colors::LightGreen);
    // A second save of what was loaded gives the same bytes.
    const std::string first = ReadBytes(folder.history);
    SaveMatchHistory(folder.base, loaded);
    EXPECT_EQ(ReadBytes(folder.history), first);
}

TEST(SavedFiles, AHistoryWithEveryFlagFalseLoadsNoMarker)
{
    std::vector<std::string> lines = DefaultHistoryLines();
    for (int k = 1; k <= 20; ++k)
        lines[static_cast<std::size_t>(1 + 4 * (k - 1))] = "#FALSE#";
    MatchHistory h;
    for (HistoryEntry& e : h.entries)
        e.visible = true;
    // Every flag is set to true beforehand, so this passes only if parsing writes false into each
    // entry.
    ParseMatchHistory(Crlf(lines), "Partite.txt", h);
    for (const HistoryEntry& e : h.entries)
        EXPECT_FALSE(e.visible);
}

// Lenient on line ends only: bare LF, a last line without its end, and anything after the
// needed lines are all accepted; the values read are the same.
TEST(SavedFiles, LineEndsAndTrailingLinesDoNotChangeWhatIsRead)
{
    // Unlike Crlf, this takes the line end, so each case can choose bare LF or omit it.
    auto join = [](const std::vector<std::string>& lines, const std::string& end) {
        std::string out;
        for (const std::string& l : lines)
            out += l + end;
        return out;
    };
    const std::vector<std::string> history = DefaultHistoryLines();
    const std::vector<std::string> model = DefaultModelLines();
    const std::string crlf = join(history, "\r\n");
    struct Case {
        const char* name;
        std::string historyBytes;
        std::string modelBytes;
    };
    const Case cases[] = {
        {"bare LF", join(history, "\n"), join(model, "\n")},
        {"mixed", join(history, "\n").replace(0, 4, "\"0\"\r\n"), join(model, "\r\n")},
        {"last line unended", crlf.substr(0, crlf.size() - 2), join(model, "\r\n").substr(0, 148)},
        {"extra lines", crlf + "\"junk\"\r\n#MAYBE#\r\nnot even a value\xff\r\n",
         join(model, "\r\n") + "\"-5\"\r\n\"x\"\r\n"},
        {"extra partial line", crlf + "\"unclosed", join(model, "\r\n") + "garbage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchHistory h;
        // A value that differs from the default shows that the parse overwrote the record rather
        // than leaving it as it was.
        h.lblPartita = "99";
        ASSERT_NO_THROW(ParseMatchHistory(c.historyBytes, "Partite.txt", h));
        EXPECT_EQ(h, MatchHistory());
        OpponentModel m;
        m.lblStato(3).text = "9";
        ASSERT_NO_THROW(ParseOpponentModel(c.modelBytes, "MemoriaVelbrano.txt", m));
        EXPECT_EQ(m, OpponentModel());
    }
}

TEST(SavedFiles, AHistoryOf82LinesNamesTheFileAndLine83)
{
    DataFolder folder;
    std::vector<std::string> lines = DefaultHistoryLines();
    lines.pop_back();
    WriteBytes(folder.history, Crlf(lines));
    MatchHistory h;
    try {
        LoadMatchHistory(folder.base, h);
        FAIL() << "loaded a file of 82 lines";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file, folder.history);
        EXPECT_EQ(e.line, 83);
        EXPECT_STREQ(e.what(), (folder.history + ": riga 83: atteso un testo tra virgolette, ma il file "
                                                 "finisce con la riga 82").c_str());
    }
}

struct Damage {
    const char* name;
    // The field that follows is the file line the error must name, and problem is the message
    // after "riga N: ".
    std::map<int, std::string> lines; // line number -> its new text; "<cut>" ends the file before it
    int line;
    std::string problem;
};

std::string Apply(std::vector<std::string> lines, const std::map<int, std::string>& changes)
{
    // A std::map is walked in ascending line order, so edits on earlier lines are applied before a
    // "<cut>". The break stops further edits, because lines past the cut no longer exist.
    for (const auto& [n, text] : changes) {
        if (text == "<cut>") {
            lines.resize(static_cast<std::size_t>(n - 1));
            break;
        }
        lines[static_cast<std::size_t>(n - 1)] = text;
    }
    return Crlf(lines);
}

// Every kind of damage names the file, the line and what was expected, leaves the record as it
// was and the file as it was.
template <class Record>
void ExpectRejected(const Damage& d, const std::vector<std::string>& good, std::string_view literal,
                    void (*load)(const std::string&, Record&))
{
    SCOPED_TRACE(d.name);
    DataFolder folder;
    // The path is built from the name in the same way the loader builds it, so e.file can be
    // compared exactly.
    const std::string path = UnderBase(folder.base, literal);
    const std::string bytes = Apply(good, d.lines);
    WriteBytes(path, bytes);
    Record record;
    // The copy is taken before loading, so the comparison below shows that a failed load writes
    // nothing into the record.
    const Record before = record;
    try {
        load(folder.base, record);
        ADD_FAILURE() << "accepted";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file, path);
        EXPECT_EQ(e.line, d.line);
        EXPECT_EQ(std::string(e.what()), path + ": riga " + std::to_string(d.line) + ": " + d.problem);
    }
    EXPECT_EQ(record, before);
    // A rejected file must still hold the damaged bytes: loading never rewrites it.
    EXPECT_EQ(ReadBytes(path), bytes);
}

TEST(SavedFiles, EachKindOfDamageInTheHistoryHasItsOwnMessage)
{
    // In the messages, a quote in the found value is shown as \x22 and other bytes outside
    // printable ASCII in hex, so every message stays one printable line. Text values must be
    // quoted printable ASCII, flags must be exactly #TRUE# or #FALSE#, colours must be bare signed
    // 32-bit decimals with no plus sign, and match counters must be quoted integers from 0 to
    // 2147483647.
    const Damage cases[] = {
        {"text without quotes", {{1, "3"}}, 1,
         "atteso un testo tra virgolette, trovato \"3\""},
        {"text quoted on one side", {{3, "\"6"}}, 3,
         "atteso un testo tra virgolette, trovato \"\\x226\""},
        {"empty line", {{5, ""}}, 5, "atteso un testo tra virgolette, trovato \"\""},
        {"a lone quote", {{5, "\""}}, 5, "atteso un testo tra virgolette, trovato \"\\x22\""},
        {"quote inside a text", {{3, "\"a\"b\""}}, 3,
         "atteso un testo di caratteri ASCII stampabili senza virgolette all'interno, "
         "trovato \"\\x22a\\x22b\\x22\""},
        {"control byte in a text", {{81, "\"2\t0\""}}, 81,
         "atteso un testo di caratteri ASCII stampabili senza virgolette all'interno, "
         "trovato \"\\x222\\x090\\x22\""},
        {"DEL in a text", {{3, "\"a\x7F\""}}, 3,
         "atteso un testo di caratteri ASCII stampabili senza virgolette all'interno, "
         "trovato \"\\x22a\\x7F\\x22\""},
        // A damaged value is shown up to its 40th character, and only a longer one is marked cut.
        {"a long damaged value", {{1, std::string(45, 'x')}}, 1,
         "atteso un testo tra virgolette, trovato \"" + std::string(40, 'x') + "...\""},
        {"a damaged value of 40", {{1, std::string(40, 'y')}}, 1,
         "atteso un testo tra virgolette, trovato \"" + std::string(40, 'y') + "\""},
        {"flag in small letters", {{2, "#true#"}}, 2, "atteso #TRUE# o #FALSE#, trovato \"#true#\""},
        {"flag with spaces", {{78, "#FALSE# "}}, 78,
         "atteso #TRUE# o #FALSE#, trovato \"#FALSE# \""},
        {"colour past 32 bits", {{4, "4294967295"}}, 4,
         "atteso un colore, un numero intero a 32 bit (per esempio 49152), trovato \"4294967295\""},
        {"colour in hex", {{8, "0x00C000"}}, 8,
         "atteso un colore, un numero intero a 32 bit (per esempio 49152), trovato \"0x00C000\""},
        {"colour in quotes", {{80, "\"255\""}}, 80,
         "atteso un colore, un numero intero a 32 bit (per esempio 49152), trovato \"\\x22255\\x22\""},
        {"colour with a plus sign", {{4, "+255"}}, 4,
         "atteso un colore, un numero intero a 32 bit (per esempio 49152), trovato \"+255\""},
        {"match counter negative", {{1, "\"-1\""}}, 1,
         "atteso un contatore di partite, un numero intero da 0 a 2147483647 tra virgolette, "
         "trovato \"-1\""},
        {"match counter with a fraction", {{82, "\"1.5\""}}, 82,
         "atteso un contatore di partite, un numero intero da 0 a 2147483647 tra virgolette, "
         "trovato \"1.5\""},
        {"match counter too large", {{83, "\"2147483648\""}}, 83,
         "atteso un contatore di partite, un numero intero da 0 a 2147483647 tra virgolette, "
         "trovato \"2147483648\""},
        {"empty file", {{1, "<cut>"}}, 1,
         "atteso un testo tra virgolette, ma il file è vuoto"},
        {"ends before a flag", {{42, "<cut>"}}, 42,
         "atteso #TRUE# o #FALSE#, ma il file finisce con la riga 41"},
        {"ends before a colour", {{44, "<cut>"}}, 44,
         "atteso un colore (un numero intero), ma il file finisce con la riga 43"},
    };
    // Each case edits a fresh copy of the default lines, so every case has exactly one kind of
    // damage.
    for (const Damage& d : cases)
        ExpectRejected<MatchHistory>(d, DefaultHistoryLines(), kHistoryFile, &LoadMatchHistory);
}

TEST(SavedFiles, EachKindOfDamageInTheModelHasItsOwnMessage)
{
    const Damage cases[] = {
        {"counter without quotes", {{1, "2"}}, 1,
         "atteso un testo tra virgolette, trovato \"2\""},
        {"counter with a fraction", {{5, "\"2.0\""}}, 5,
         "atteso un contatore, un numero intero tra virgolette, trovato \"2.0\""},
        {"counter with a space", {{6, "\" 2\""}}, 6,
         "atteso un contatore, un numero intero tra virgolette, trovato \" 2\""},
        {"empty counter", {{30, "\"\""}}, 30,
         "atteso un contatore, un numero intero tra virgolette, trovato \"\""},
        {"negative counter", {{7, "\"-1\""}}, 7,
         "atteso un contatore da 0 in su, trovato il numero negativo \"-1\""},
        {"group of zeros", {{4, "\"0\""}, {5, "\"0\""}, {6, "\"0\""}}, 4,
         "attesi sulle righe da 4 a 6 contatori che sommati diano da 1 a 2147483647, "
         "ma la somma è 0"},
        {"move counters of zeros", {{1, "\"0\""}, {2, "\"0\""}, {3, "\"0\""}}, 1,
         "attesi sulle righe da 1 a 3 contatori che sommati diano da 1 a 2147483647, "
         "ma la somma è 0"},
        {"group past 32 bits", {{28, "\"2000000000\""}, {29, "\"100000000\""}, {30, "\"47483648\""}},
         28,
         "attesi sulle righe da 28 a 30 contatori che sommati diano da 1 a 2147483647, "
         "ma la somma è di più"},
        {"counter of many digits", {{30, "\"99999999999999999999999999\""}}, 28,
         "attesi sulle righe da 28 a 30 contatori che sommati diano da 1 a 2147483647, "
         "ma la somma è di più"},
        {"29 lines", {{30, "<cut>"}}, 30,
         "atteso un testo tra virgolette, ma il file finisce con la riga 29"},
    };
    // The expected messages differ from the history's, even for the same kind of unquoted text.
    for (const Damage& d : cases)
        ExpectRejected<OpponentModel>(d, DefaultModelLines(), kModelFile, &LoadOpponentModel);
}

TEST(SavedFiles, CountersAtTheEdgesOfTheirRangeAreAccepted)
{
    std::vector<std::string> model = DefaultModelLines();
    model[3] = "\"0\"";
    model[4] = "\"0\"";
    model[5] = "\"1\""; // a group may hold zeros as long as something can be drawn
    // Together with the two 1s below, this sums to 2147483645 + 1 + 1 = 2147483647, exactly the
    // largest sum allowed.
    model[27] = "\"2147483645\"";
    model[28] = "\"1\"";
    model[29] = "\"1\""; // sum exactly 2147483647
    OpponentModel m;
    ASSERT_NO_THROW(ParseOpponentModel(Crlf(model), "MemoriaVelbrano.txt", m));
    EXPECT_EQ(m.lblStato(1).text, "0");
    EXPECT_EQ(m.lblStato(25).text, "2147483645");

    std::vector<std::string> history = DefaultHistoryLines();
    // Index 0 is the match counter at its largest value, and index 3 is entry 1's colour at the
    // int32 minimum.
    history[0] = "\"2147483647\"";
    history[3] = "-2147483648";
    MatchHistory h;
    ASSERT_NO_THROW(ParseMatchHistory(Crlf(history), "Partite.txt", h));
    EXPECT_EQ(h.lblPartita, "2147483647");
    EXPECT_EQ(h.entries(1).colour, std::numeric_limits<std::int32_t>::min());
}

TEST(SavedFiles, AMissingFileIsReportedWithTheSystemsReason)
{
    TempFolder temp;
    MatchHistory h;
    try {
        LoadMatchHistory(temp.str(), h);
        FAIL() << "loaded a missing file";
    } catch (const LoadError& e) {
        const std::string path = UnderBase(temp.str(), kHistoryFile);
        EXPECT_EQ(e.file, path);
        EXPECT_EQ(e.line, 0);
        EXPECT_EQ(std::string(e.what()), path + ": non si può aprire: file o cartella inesistente");
    }
    // A load that fails before reading anything still leaves the record as it was.
    EXPECT_EQ(h, MatchHistory());
}

#ifndef _WIN32
// A file that opens but cannot be read (here a folder in its place) is named without a line.
TEST(SavedFiles, AnUnreadableFileIsReportedWithTheSystemsReason)
{
    TempFolder temp;
    const std::string path = UnderBase(temp.str(), kHistoryFile);
    // A folder in the file's place opens but fails on reading, so the error is "non si può
    // leggere" rather than the open error.
    fs::create_directories(path);
    MatchHistory h;
    try {
        LoadMatchHistory(temp.str(), h);
        FAIL() << "loaded a folder";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.line, 0);
        EXPECT_EQ(std::string(e.what()), path + ": non si può leggere: è una cartella");
    }
    EXPECT_EQ(h, MatchHistory());
}
#endif

TEST(SavedFiles, ABaseWithOrWithoutTrailingSeparatorReachesTheSameFiles)
{
    DataFolder folder;
    const std::string withSeparator = folder.base + kPathSeparator;
    // The trailing separator makes the built path a different string, with a doubled separator,
    // from the one the folder holds.
    EXPECT_NE(UnderBase(withSeparator, kHistoryFile), folder.history);

    MatchHistory h;
    h.lblPartita = "4";
    SaveMatchHistory(withSeparator, h);
    OpponentModel m;
    m.lblStato(2).text = "8";
    SaveOpponentModel(withSeparator, m);
    // Both saves reached the same Velbrano folder, and no other name appeared there.
    EXPECT_EQ(Names(folder.temp.path() / "Velbrano"),
              (std::set<std::string>{"MemoriaVelbrano.txt", "Partite.txt"}));

    MatchHistory loaded;
    LoadMatchHistory(folder.base, loaded);
    EXPECT_EQ(loaded.lblPartita, "4");
    OpponentModel loadedModel;
    LoadOpponentModel(folder.base, loadedModel);
    EXPECT_EQ(loadedModel.lblStato(2).text, "8");
}

// A base ending in a separator doubles it in every path; messages show the path clean, while
// the error still carries the path as it was opened.
TEST(SavedFiles, MessagesShowThePathWithSingleSeparators)
{
    DataFolder folder;
    const std::string withSeparator = folder.base + kPathSeparator;
    WriteBytes(folder.history, "dodici\r\n");
    MatchHistory h;
    try {
        LoadMatchHistory(withSeparator, h);
        FAIL() << "loaded a damaged file";
    } catch (const LoadError& e) {
        // e.file keeps the path as it was opened, doubled separator included, while the message
        // below shows folder.history with single separators.
        EXPECT_EQ(e.file, UnderBase(withSeparator, kHistoryFile));
        EXPECT_EQ(std::string(e.what()),
                  folder.history + ": riga 1: atteso un testo tra virgolette, trovato \"dodici\"");
    }

    OpponentModel m; // no model file was written
    try {
        LoadOpponentModel(withSeparator, m);
        FAIL() << "loaded a missing file";
    } catch (const LoadError& e) {
        EXPECT_EQ(std::string(e.what()), folder.model + ": non si può aprire: file o cartella inesistente");
    }
}

// Paths are UTF-8 text; on Windows they must reach the folder whose name holds the accented
// letter, not one named after its bytes in the ANSI code page.
TEST(SavedFiles, APlayerFolderWithAnAccentedNameLoadsAndSaves)
{
    TempFolder temp;
    const fs::path player = temp.path() / u8"Niccol\u00f2";
    fs::create_directories(player / "Velbrano");
    // The base is a std::string holding the UTF-8 bytes of the name. The cast is needed because u8
    // literals are char8_t.
    const std::string base = temp.str() + kPathSeparator + reinterpret_cast<const char*>(u8"Niccol\u00f2");
    WriteBytes(player / "Velbrano" / "Partite.txt", Crlf(DefaultHistoryLines()));
    WriteBytes(player / "Velbrano" / "MemoriaVelbrano.txt", Crlf(DefaultModelLines()));

    MatchHistory h;
    h.lblPartita = "99";
    LoadMatchHistory(base, h);
    EXPECT_EQ(h, MatchHistory());
    OpponentModel m;
    LoadOpponentModel(base, m);
    EXPECT_EQ(m, OpponentModel());

    h.lblPartita = "1";
    m.lblStato(4).text = "3";
    SaveMatchHistory(base, h);
    SaveOpponentModel(base, m);
    // The saved bytes must equal exactly what the formatters produce for the same records.
    EXPECT_EQ(ReadBytes(player / "Velbrano" / "Partite.txt"), FormatMatchHistory(h));
    EXPECT_EQ(ReadBytes(player / "Velbrano" / "MemoriaVelbrano.txt"), FormatOpponentModel(m));
    // Only the accented folder exists, so no second folder was created under a differently encoded
    // name.
    EXPECT_EQ(Names(temp.path()), std::set<std::string>{reinterpret_cast<const char*>(u8"Niccol\u00f2")});
    EXPECT_EQ(Names(player / "Velbrano"), (std::set<std::string>{"MemoriaVelbrano.txt", "Partite.txt"}));

    // A missing file there is named in UTF-8 too.
    fs::remove(player / "Velbrano" / "Partite.txt");
    try {
        LoadMatchHistory(base, h);
        FAIL() << "loaded a missing file";
    } catch (const LoadError& e) {
        // The error keeps the UTF-8 base in its path.
        EXPECT_EQ(e.file, UnderBase(base, kHistoryFile));
    }
}

// The files of a new installation are the design values as the game itself writes them.
TEST(SavedFiles, TheDefaultFilesAreTheDesignValuesInTheGamesOwnFormat)
{
    // These are the files shipped in the source tree. Comparing them with both the formatters and
    // the helper lines keeps the three in agreement.
    const fs::path data = fs::path(VELBRANO_SOURCE_DIR) / "data" / "Velbrano";
    EXPECT_EQ(ReadBytes(data / "Partite.txt"), FormatMatchHistory(MatchHistory()));
    EXPECT_EQ(ReadBytes(data / "MemoriaVelbrano.txt"), FormatOpponentModel(OpponentModel()));
    EXPECT_EQ(ReadBytes(data / "Partite.txt"), Crlf(DefaultHistoryLines()));
    EXPECT_EQ(ReadBytes(data / "MemoriaVelbrano.txt"), Crlf(DefaultModelLines()));
}

} // namespace
} // namespace velbrano
