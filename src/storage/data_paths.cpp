/*
 * Joins a base folder with a slash-written literal, turning each slash into the system's
 * separator.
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

} // namespace velbrano
