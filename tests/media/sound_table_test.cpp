#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "media/move_pictures.h"
#include "media/sound_table.h"
#include "media/wav_check.h"
#include "storage/data_paths.h"
#include "support/fakes.h"
#include "support/temp_folder.h"

namespace velbrano {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::RecordingSounds;

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Little-endian field of the given width.
std::string Field(std::uint32_t value, int width)
{
    std::string bytes;
    for (int i = 0; i < width; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string Chunk(const std::string& id, const std::string& body)
{
    return id + Field(static_cast<std::uint32_t>(body.size()), 4) + body + (body.size() % 2 ? "\0"s : ""s);
}

// `extra` follows the 16 bytes every PCM format has, as in the 18-byte form many editors write.
std::string Fmt(std::uint32_t tag, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits,
                const std::string& extra = "")
{
    const std::uint32_t align = channels * bits / 8;
    return Chunk("fmt ", Field(tag, 2) + Field(channels, 2) + Field(rate, 4) + Field(rate * align, 4)
                             + Field(align, 2) + Field(bits, 2) + extra);
}

std::string Riff(const std::string& chunks)
{
    return "RIFF" + Field(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

// The sound players' files by index, written out here rather than taken from the game's own
// table, so that two files swapped there cannot go unseen.
const char* const kSoundFiles[26] = {
    "Ding.wav",       // 0: the human's point
    "NO01.wav",       // 1 to 12: the computer's point, by the draw of twelve
    "NO02.wav",
    "NO03.wav",
    "NO04.wav",
    "NO05.wav",
    "NO06.wav",
    "NO07.wav",
    "NO08.wav",
    "NO09.wav",
    "NO10.wav",
    "NO11.wav",
    "NO12.wav",
    "Tic.wav",        // 13: a circle of the countdown goes
    "Gioca.wav",      // 14: a throw opens, draw of four 1
    "Sveglia.wav",    // 15: the throw ran out
    "Vittoria1.wav",  // 16: start-up, and the human's tenth point
    "Vittoria2.wav",  // 17: the human's tenth point
    "Sconfitta1.wav", // 18: the computer's tenth point, draw 1 to 6
    "Sconfitta2.wav", // 19: the computer's tenth point, draw 7 to 12
    "Forbice.wav",    // 20: a draw on scissors
    "Sasso.wav",      // 21: a draw on rock
    "Carta.wav",      // 22: a draw on paper
    "Gioca2.wav",     // 23: a throw opens, draw of four 2
    "Gioca3.wav",     // 24: a throw opens, draw of four 3
    "Click.wav",      // 25: a throw opens, draw of four 4
};

TEST(SoundTable, EveryPlayerHasItsOwnFile)
{
    ASSERT_EQ(SoundTable.size(), 26u);
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(SoundTable[static_cast<std::size_t>(i)].file, kSoundFiles[i]) << "player " << i;
        EXPECT_EQ(SoundPath("/base", i), UnderBase("/base", "/Velbrano/Suoni/") + kSoundFiles[i]) << "player " << i;
    }
}

const std::string kSamples(400, '\x10');
const std::string kGoodWav = Riff(Fmt(1, 1, 22050, 16) + Chunk("data", kSamples));

TEST(OpenSounds, BindsAllThenOpensAndRewindsEachInIndexOrder)
{
    RecordingSounds players;
    OpenSounds(players, "/base");

    ASSERT_EQ(players.calls.size(), 26u * 3);
    for (int i = 0; i < 26; ++i) {
        const std::string bind = "bind " + UnderBase("/base", "/Velbrano/Suoni/") + kSoundFiles[i];
        EXPECT_EQ(players.calls[i], (RecordingSounds::Call{i, bind}));
        EXPECT_EQ(players.calls[26 + 2 * i], (RecordingSounds::Call{i, "Open"}));
        EXPECT_EQ(players.calls[26 + 2 * i + 1], (RecordingSounds::Call{i, "Prev"}));
    }
}

// The base is used as written: a trailing separator doubles the one of the literal, and the
// file system still finds the same file.
TEST(OpenSounds, PathIsBaseTextThenSoundFolderWithOrWithoutTrailingSeparator)
{
    fixture::TempFolder dir;
    const fs::path sounds = dir.path() / "Velbrano" / "Suoni";
    fs::create_directories(sounds);
    for (const char* name : kSoundFiles)
        WriteFile(sounds / name, kGoodWav);

    for (const std::string& base : {dir.path().string(), dir.path().string() + "/"}) {
        SCOPED_TRACE(base);
        RecordingSounds players;
        OpenSounds(players, base);
        for (int i = 0; i < 26; ++i) {
            const std::string path = players.calls.at(i).what.substr(5);
            EXPECT_EQ(path, UnderBase(base, "/Velbrano/Suoni/") + kSoundFiles[i]);
            EXPECT_TRUE(fs::equivalent(path, sounds / kSoundFiles[i])) << path;
        }
    }
    EXPECT_EQ(SoundPath("/opt/", 13), "/opt/" + UnderBase("", "/Velbrano/Suoni/Tic.wav"));
    EXPECT_EQ(PicturePath("/opt/", "2H.jpg"), "/opt/" + UnderBase("", "/Velbrano/Immagini/2H.jpg"));
    EXPECT_EQ(PicturePath("/opt", "3.jpg"), "/opt" + UnderBase("", "/Velbrano/Immagini/3.jpg"));
}

TEST(PlaySound, RewindsThenPlaysOnlyThatPlayer)
{
    RecordingSounds players;
    PlaySound(players, 0);
    PlaySound(players, 0);
    PlaySound(players, 25);
    const std::vector<RecordingSounds::Call> expected = {
        {0, "Prev"}, {0, "Play"}, {0, "Prev"}, {0, "Play"}, {25, "Prev"}, {25, "Play"}};
    EXPECT_EQ(players.calls, expected);
    EXPECT_EQ(players.played(), (std::vector<int>{0, 0, 25}));
}

// Only the winner's picture carries its side's suffix; a draw shows both plain pictures.
TEST(PictureCue, AllNineThrows)
{
    struct Case {
        const char* human;
        const char* computer;
        PictureCue cue;
    };
    const Case cases[] = {
        {"1", "1", {"1.jpg", "1.jpg"}},  {"1", "2", {"1.jpg", "2Pc.jpg"}}, {"1", "3", {"1H.jpg", "3.jpg"}},
        {"2", "1", {"2H.jpg", "1.jpg"}}, {"2", "2", {"2.jpg", "2.jpg"}},   {"2", "3", {"2.jpg", "3Pc.jpg"}},
        {"3", "1", {"3.jpg", "1Pc.jpg"}}, {"3", "2", {"3H.jpg", "2.jpg"}}, {"3", "3", {"3.jpg", "3.jpg"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureCueOf(c.human, c.computer), c.cue) << c.human << " against " << c.computer;
}

TEST(WavProblem, AcceptsPlayablePcmAndNamesWhatIsWrongOtherwise)
{
    struct Case {
        const char* name;
        std::string bytes;  // written to <name>.wav; not written when empty
        std::string reason; // expected substring, empty when the file is fine
    };
    const Case cases[] = {
        {"good", kGoodWav, ""},
        // Another chunk of odd length before the samples, 8-bit stereo.
        {"list_chunk", Riff(Fmt(1, 2, 8000, 8) + Chunk("LIST", "INFOabc") + Chunk("data", kSamples)), ""},
        // Sizes of more than one byte, and a format chunk longer than 16 bytes, are skipped whole.
        {"long_chunk", Riff(Fmt(1, 1, 44100, 16) + Chunk("LIST", std::string(300, 'x')) + Chunk("data", kSamples)),
         ""},
        {"fmt_of_18", Riff(Fmt(1, 1, 22050, 16, Field(0, 2)) + Chunk("data", kSamples)), ""},
        {"fmt_of_17", Riff(Fmt(1, 1, 22050, 16, Field(0, 1)) + Chunk("data", kSamples)), ""},
        {"missing", "", "file inesistente"},
        {"text", "this is not a sound at all\n", "non è un file RIFF/WAVE"},
        {"riff_but_not_wave", "RIFF" + Field(4, 4) + "AVI ", "non è un file RIFF/WAVE"},
        {"truncated_header", kGoodWav.substr(0, 20), "troncato"},
        {"riff_only", kGoodWav.substr(0, 12), "manca il blocco fmt"},
        {"too_short", "RIFF", "troppo corto"},
        {"float", Riff(Fmt(3, 1, 22050, 32) + Chunk("data", kSamples)), "non è PCM"},
        {"24_bit", Riff(Fmt(1, 1, 22050, 24) + Chunk("data", kSamples)), "a 24 bit"},
        {"no_channels", Riff(Fmt(1, 0, 22050, 16) + Chunk("data", kSamples)), "nessun canale"},
        // The bytes per second are read from the next field, so they are not 0 here.
        {"rate_0",
         Riff(Chunk("fmt ", Field(1, 2) + Field(1, 2) + Field(0, 4) + Field(44100, 4) + Field(2, 2) + Field(16, 2)) +
              Chunk("data", kSamples)),
         "frequenza di campionamento 0"},
        {"empty_data", Riff(Fmt(1, 1, 22050, 16) + Chunk("data", "")), "nessun dato sonoro"},
        {"empty_data_then_more", Riff(Fmt(1, 1, 22050, 16) + Chunk("data", "") + Chunk("LIST", "INFO")),
         "nessun dato sonoro"},
        {"data_cut_off", Riff(Fmt(1, 1, 22050, 16)) + "data" + Field(400, 4), "nessun dato sonoro"},
        {"no_data", Riff(Fmt(1, 1, 22050, 16) + Chunk("LIST", "INFO")), "manca il blocco data"},
        {"data_first", Riff(Chunk("data", kSamples) + Fmt(1, 1, 22050, 16)), "manca il blocco fmt prima"},
    };
    fixture::TempFolder dir;
    for (const auto& c : cases) {
        const fs::path path = dir.path() / (std::string(c.name) + ".wav");
        if (!c.bytes.empty())
            WriteFile(path, c.bytes);
        const auto problem = WavProblem(path.string());
        if (c.reason.empty()) {
            EXPECT_EQ(problem, std::nullopt) << c.name;
        } else {
            ASSERT_TRUE(problem.has_value()) << c.name;
            EXPECT_NE(problem->find(c.reason), std::string::npos) << c.name << ": " << *problem;
        }
    }
    EXPECT_EQ(WavProblem(dir.path().string()), "non è un file ordinario");
}

} // namespace
} // namespace velbrano
