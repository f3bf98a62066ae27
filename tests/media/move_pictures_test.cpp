#include "media/move_pictures.h"

#include <gtest/gtest.h>

#include <string>

namespace velbrano {
namespace {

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

} // namespace
} // namespace velbrano
