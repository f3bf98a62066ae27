#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/ports.h"

namespace velbrano {

// One sound player: the file it plays, under Velbrano/Suoni, and when the game plays it.
struct SoundCue {
    std::string_view file;
    std::string_view use;
};

// The sound players, by index: the one list of the game's sounds. The game names them with
// the constants of `cue` below; the test program `sound_probe --list` prints the files in this
// order for the playback test.
inline constexpr std::array<SoundCue, 26> SoundTable = {{
    {"Ding.wav", "the human's point"},
    {"NO01.wav", "the computer's point, draw of twelve 1"},
    {"NO02.wav", "the computer's point, draw of twelve 2"},
    {"NO03.wav", "the computer's point, draw of twelve 3"},
    {"NO04.wav", "the computer's point, draw of twelve 4"},
    {"NO05.wav", "the computer's point, draw of twelve 5"},
    {"NO06.wav", "the computer's point, draw of twelve 6"},
    {"NO07.wav", "the computer's point, draw of twelve 7"},
    {"NO08.wav", "the computer's point, draw of twelve 8"},
    {"NO09.wav", "the computer's point, draw of twelve 9"},
    {"NO10.wav", "the computer's point, draw of twelve 10"},
    {"NO11.wav", "the computer's point, draw of twelve 11"},
    {"NO12.wav", "the computer's point, draw of twelve 12"},
    {"Tic.wav", "a circle of the countdown goes"},
    {"Gioca.wav", "a throw opens, draw of four 1"},
    {"Sveglia.wav", "the throw ran out"},
    {"Vittoria1.wav", "start-up; the human's tenth point, draw of two 1"},
    {"Vittoria2.wav", "the human's tenth point, draw of two 2"},
    {"Sconfitta1.wav", "the computer's tenth point, draw of twelve 1 to 6"},
    {"Sconfitta2.wav", "the computer's tenth point, draw of twelve 7 to 12"},
    {"Forbice.wav", "a drawn throw on scissors"},
    {"Sasso.wav", "a drawn throw on rock"},
    {"Carta.wav", "a drawn throw on paper"},
    {"Gioca2.wav", "a throw opens, draw of four 2"},
    {"Gioca3.wav", "a throw opens, draw of four 3"},
    {"Click.wav", "a throw opens, draw of four 4"},
}};

// The players by what they are for.
namespace cue {
inline constexpr int Ding = 0;
constexpr int Taunt(int draw) { return draw; } // the draw of twelve, 1..12
inline constexpr int Tic = 13;
inline constexpr int Sveglia = 15;
inline constexpr int Vittoria1 = 16;
inline constexpr int Vittoria2 = 17;
inline constexpr int Sconfitta1 = 18;
inline constexpr int Sconfitta2 = 19;
constexpr int DrawnOn(int move) { return 19 + move; } // Forbice, Sasso, Carta for moves 1..3
inline constexpr std::array<int, 4> Openers = {14, 23, 24, 25}; // by the draw of four
} // namespace cue

static_assert(SoundTable[cue::Ding].file == "Ding.wav" && SoundTable[cue::Taunt(12)].file == "NO12.wav");
static_assert(SoundTable[cue::Tic].file == "Tic.wav" && SoundTable[cue::Sveglia].file == "Sveglia.wav");
static_assert(SoundTable[cue::Vittoria2].file == "Vittoria2.wav" && SoundTable[cue::Sconfitta1].file == "Sconfitta1.wav");
static_assert(SoundTable[cue::DrawnOn(1)].file == "Forbice.wav" && SoundTable[cue::DrawnOn(3)].file == "Carta.wav");
static_assert(SoundTable[cue::Openers[0]].file == "Gioca.wav" && SoundTable[cue::Openers[3]].file == "Click.wav");

std::string SoundPath(const std::string& lblDir, int index);

// Binds every player to its file, then sends each "Open" and "Prev", in index order.
void OpenSounds(SoundPlayers& players, const std::string& lblDir);

// "Prev" then "Play": a sound still playing starts again from its beginning.
void PlaySound(SoundPlayers& players, int index);

} // namespace velbrano
