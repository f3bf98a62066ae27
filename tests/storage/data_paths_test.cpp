#include "storage/data_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace velbrano {
namespace {

TEST(ShownPath, MakesEveryRunOfSeparatorsOne)
{
    const std::pair<std::string, std::string> cases[] = {
        {"/usr/share//Velbrano/Partite.txt", "/usr/share/Velbrano/Partite.txt"},
        {"/a///b/", "/a/b/"},
#ifdef _WIN32
        {"//a", "//a"}, // a network path's leading pair is part of its name
        {"\\\\server\\\\share", "\\\\server\\share"},
#else
        {"//a", "/a"},
#endif
        {"/", "/"},
        {"", ""},
        {"a/./b", "a/./b"}, // only separators change: what the path means stays as written
    };
    for (const auto& [raw, shown] : cases)
        EXPECT_EQ(ShownPath(raw), shown) << raw;
}

} // namespace
} // namespace velbrano
