#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "qt/move_pictures.h"
#include "support/temp_folder.h"

namespace velbrano {
namespace {

// A copy of the shipped pictures with one emptied and one missing: a warning for each of the
// two, naming the file and what is wrong with it, and none for the seven others.
TEST(MovePictureWarnings, NameEachUnreadablePictureAndItsProblem)
{
    fixture::TempFolder base;
    const std::filesystem::path pictures = base.path() / "Velbrano" / "Immagini";
    std::filesystem::create_directories(pictures.parent_path());
    std::filesystem::copy(VELBRANO_SOURCE_DIR "/data/Velbrano/Immagini", pictures);
    std::ofstream(pictures / "2H.jpg", std::ios::trunc) << "not a picture";
    std::filesystem::remove(pictures / "3Pc.jpg");

    const std::vector<std::string> expected = {
        (pictures / "2H.jpg").string() + ": l'immagine non si legge: non è un'immagine in un formato conosciuto",
        (pictures / "3Pc.jpg").string() + ": l'immagine non si legge: file inesistente",
    };
    EXPECT_EQ(MovePictureWarnings(base.str()), expected);
    EXPECT_TRUE(MovePictureWarnings(VELBRANO_SOURCE_DIR "/data").empty());
}

} // namespace
} // namespace velbrano
