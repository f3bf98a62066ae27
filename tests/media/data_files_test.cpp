#include <gtest/gtest.h>

#include "media/sound_table.h"
#include "media/wav_check.h"

namespace velbrano {
namespace {

// Every sound the game ships is a WAV its players accept, found where the game looks for it.
TEST(ShippedData, EverySoundOfTheTableIsAPlayableWav)
{
    const std::string base = VELBRANO_SOURCE_DIR "/data";
    for (int i = 0; i < static_cast<int>(SoundTable.size()); ++i) {
        const std::string path = SoundPath(base, i);
        const auto problem = WavProblem(path);
        EXPECT_EQ(problem, std::nullopt) << path << ": " << problem.value_or("");
    }
}

} // namespace
} // namespace velbrano
