/*
 * Builds paths under the base folder with native separators, and turns them into the
 * single-separator form shown to the player.
 */
#include "storage/data_paths.h"

#include <algorithm>

namespace velbrano {

std::string UnderBase(const std::string& lblDir, std::string_view literal)
{
    std::string tail(literal);
    std::replace(tail.begin(), tail.end(), '/', kPathSeparator);
    return lblDir + tail;
}

std::string ShownPath(std::string_view path)
{
#ifdef _WIN32
    auto separator = [](char c) { return c == '\\' || c == '/'; };
    const std::size_t kept = path.size() >= 2 && separator(path[0]) && separator(path[1]) ? 2 : 0;
#else
    auto separator = [](char c) { return c == '/'; };
    const std::size_t kept = 0;
#endif
    std::string shown(path.substr(0, kept));
    for (const char c : path.substr(kept)) {
        // A separator is dropped only when the text built past the kept prefix already ends in
        // one, so "a//b" becomes "a/b".
        if (separator(c) && shown.size() > kept && separator(shown.back()))
            continue;
        shown += c;
    }
    return shown;
}

} // namespace velbrano
