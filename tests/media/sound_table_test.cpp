#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "media/move_pictures.h"
#include "media/sound_table.h"
#include "storage/data_paths.h"
#include "support/fakes.h"
#include "support/temp_folder.h"
#include "wav_bytes.h"

namespace velbrano {
namespace {

namespace fs = std::filesystem;
using namespace testing;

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

} // namespace
} // namespace velbrano
