#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include <QSoundEffect>
#include <QUrl>

#include "storage/data_paths.h"
#include "support/temp_folder.h"
#include "qt/sound_players.h"
#include "media/sound_table.h"

namespace velbrano {
namespace {

// Standard error, caught for the length of a test.
class CaughtStderr {
public:
    CaughtStderr() : m_old(std::cerr.rdbuf(m_text.rdbuf())) {}
    ~CaughtStderr() { std::cerr.rdbuf(m_old); }
    std::string text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
    std::streambuf* m_old;
};

// The shipped sounds, with Tic.wav replaced by something that is not a WAV.
class HeldSoundPlayersTest : public ::testing::Test {
protected:
    fixture::TempFolder folder;
    std::string base;

    void SetUp() override
    {
        std::filesystem::copy(VELBRANO_SOURCE_DIR "/data/Velbrano", folder.path() / "Velbrano",
                              std::filesystem::copy_options::recursive);
        std::ofstream(folder.path() / "Velbrano/Suoni/Tic.wav") << "not a sound";
        base = folder.str();
    }
};

constexpr int kTic = 13;
constexpr int kVittoria1 = 16;

// The answer to "is there a sound output?", which the players may ask once and only once.
class OutputAnswer {
public:
    explicit OutputAnswer(bool exists) : m_exists(exists) {}
    ~OutputAnswer() { EXPECT_LE(m_asked, 1) << "the sound output was looked for more than once"; }
    std::function<bool()> question()
    {
        return [this] {
            ++m_asked;
            return m_exists;
        };
    }
    int asked() const { return m_asked; }

private:
    bool m_exists;
    int m_asked = 0;
};

// Held, the players open nothing and say nothing; released, they bind every file as noted,
// name the broken one once, and carry out the commands noted meanwhile: the start-up sound
// sent while they were held is played.
TEST_F(HeldSoundPlayersTest, ReleaseCarriesOutWhatWasNotedInOrder)
{
    CaughtStderr err;
    OutputAnswer output(true);
    QtSoundPlayers players(output.question());
    players.hold();
    OpenSounds(players, base);
    PlaySound(players, kVittoria1);
    for (int i = 0; i < static_cast<int>(SoundTable.size()); ++i)
        EXPECT_EQ(players.effect(i), nullptr) << "sound " << i << " opened while held";
    EXPECT_EQ(err.text(), "");

    players.release();
    for (int i = 0; i < static_cast<int>(SoundTable.size()); ++i) {
        const QSoundEffect* effect = players.effect(i);
        if (i == kTic) {
            EXPECT_EQ(effect, nullptr);
            continue;
        }
        ASSERT_NE(effect, nullptr) << "sound " << i;
        EXPECT_EQ(effect->source(), QUrl::fromLocalFile(QString::fromStdString(SoundPath(base, i))));
        // A play asked for sets the loops left to one; a rewound but unplayed effect has none.
        EXPECT_EQ(effect->loopsRemaining(), i == kVittoria1 ? 1 : 0) << "sound " << i;
    }
    const std::string warnings = err.text();
    EXPECT_EQ(warnings, "velbrano: suono 13 \"" + ShownPath(SoundPath(base, kTic)) +
                            "\": troppo corto per l'intestazione di un WAV; resterà muto\n");
    EXPECT_EQ(warnings.find("velbrano:", 1), std::string::npos) << "more than one warning: " << warnings;

    // Released, the players act at once again.
    players.send(kTic + 1, SoundCommand::Play);
    EXPECT_EQ(players.effect(kTic + 1)->loopsRemaining(), 1);
}

// Players that were never held open each file as it is bound.
TEST_F(HeldSoundPlayersTest, PlayersNotHeldOpenAtOnce)
{
    OutputAnswer output(true);
    QtSoundPlayers players(output.question());
    players.bind(kVittoria1, SoundPath(base, kVittoria1));
    ASSERT_NE(players.effect(kVittoria1), nullptr);
    EXPECT_EQ(players.effect(kVittoria1)->source(), QUrl::fromLocalFile(QString::fromStdString(SoundPath(base, kVittoria1))));
}

// A bad index is refused when it is given, held or not.
TEST_F(HeldSoundPlayersTest, BadIndexFailsAtOnce)
{
    QtSoundPlayers players;
    players.hold();
    EXPECT_THROW(players.bind(26, SoundPath(base, 0)), std::out_of_range);
    EXPECT_THROW(players.send(-1, SoundCommand::Play), std::out_of_range);
}

// Closed, the players let every effect go at once and open none again: not for a bind, a play
// or a release after it, nor for what was noted while they were held.
TEST_F(HeldSoundPlayersTest, CloseLetsEveryEffectGoForGood)
{
    CaughtStderr err;
    OutputAnswer output(true);
    QtSoundPlayers open(output.question());
    OpenSounds(open, base);
    PlaySound(open, kVittoria1);
    ASSERT_NE(open.effect(kVittoria1), nullptr);
    QtSoundPlayers held(output.question());
    held.hold();
    OpenSounds(held, base);

    for (QtSoundPlayers* players : {&open, &held}) {
        players->close();
        players->bind(kVittoria1, SoundPath(base, kVittoria1));
        PlaySound(*players, kVittoria1);
        players->release();
        for (int i = 0; i < static_cast<int>(SoundTable.size()); ++i)
            EXPECT_EQ(players->effect(i), nullptr) << "sound " << i << (players == &open ? " of the open players" : " of the held players");
    }
}

// With no sound output the players open nothing and say so in one line, asked after the
// release and not before; a broken file is still named.
TEST_F(HeldSoundPlayersTest, NoOutputIsOneLineAndSilence)
{
    CaughtStderr err;
    OutputAnswer output(false);
    QtSoundPlayers players(output.question());
    players.hold();
    OpenSounds(players, base);
    PlaySound(players, kVittoria1);
    EXPECT_EQ(output.asked(), 0) << "the sound system was started before the release";

    players.release();
    for (int i = 0; i < static_cast<int>(SoundTable.size()); ++i)
        EXPECT_EQ(players.effect(i), nullptr) << "sound " << i;
    PlaySound(players, kVittoria1);
    const std::string tic = ShownPath(SoundPath(base, kTic));
    EXPECT_EQ(err.text(), "velbrano: nessun dispositivo audio: si gioca senza suono\n"
                          "velbrano: suono 13 \"" + tic + "\": troppo corto per l'intestazione di un WAV; resterà muto\n");
}

} // namespace
} // namespace velbrano
