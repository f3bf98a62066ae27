#pragma once
#include <array>
#include <string>
#include <string_view>

namespace velbrano {

// The nine move pictures, under Velbrano/Immagini.
inline constexpr std::array<std::string_view, 9> MovePictureFiles = {
    "1.jpg", "2.jpg", "3.jpg", "1H.jpg", "2H.jpg", "3H.jpg", "1Pc.jpg", "2Pc.jpg", "3Pc.jpg"};

std::string PicturePath(const std::string& lblDir, std::string_view name);

// Which picture each side shows for a throw: the winner's move with its side's suffix.
struct PictureCue {
    std::string human;    // for ImgH: "2H.jpg", "2.jpg"
    std::string computer; // for ImgPC: "1Pc.jpg", "1.jpg"
    bool operator==(const PictureCue&) const = default;
};
PictureCue PictureCueOf(const std::string& human, const std::string& computer);

} // namespace velbrano
