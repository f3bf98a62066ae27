#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/ports.h"

namespace velbrano {

// Sound player index to file name.
inline constexpr std::array<std::string_view, 26> SoundTable = {
    "Ding.wav", "NO01.wav", "NO02.wav", "NO03.wav", "NO04.wav", "NO05.wav", "NO06.wav",
    "NO07.wav", "NO08.wav", "NO09.wav", "NO10.wav", "NO11.wav", "NO12.wav", "Tic.wav",
    "Gioca.wav", "Sveglia.wav", "Vittoria1.wav", "Vittoria2.wav", "Sconfitta1.wav",
    "Sconfitta2.wav", "Forbice.wav", "Sasso.wav", "Carta.wav", "Gioca2.wav", "Gioca3.wav",
    "Click.wav"};

// The nine move pictures.
inline constexpr std::array<std::string_view, 9> MovePictureFiles = {
    "1.jpg", "2.jpg", "3.jpg", "1H.jpg", "2H.jpg", "3H.jpg", "1Pc.jpg", "2Pc.jpg", "3Pc.jpg"};

std::string SoundPath(const std::string& lblDir, int index);
std::string PicturePath(const std::string& lblDir, std::string_view name);

// Binds every player to its file, then sends each "Open" and "Prev", in index order.
void OpenSounds(SoundPlayers& players, const std::string& lblDir);

// "Prev" then "Play": a sound still playing starts again from its beginning.
void PlaySound(SoundPlayers& players, int index);

// Which picture each side shows for a throw: the winner's move with its side's suffix.
struct PictureCue {
    std::string human;    // for ImgH: "2H.jpg", "2.jpg"
    std::string computer; // for ImgPC: "1Pc.jpg", "1.jpg"
    bool operator==(const PictureCue&) const = default;
};
PictureCue PictureCueOf(const std::string& human, const std::string& computer);

} // namespace velbrano
