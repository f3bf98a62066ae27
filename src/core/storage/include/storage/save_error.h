#pragma once
#include <stdexcept>
#include <string>

namespace velbrano {

// A save that failed; the old file is left as it was.
class SaveError : public std::runtime_error {
public:
    SaveError(std::string file, const std::string& reason);
    std::string file;
};

} // namespace velbrano
