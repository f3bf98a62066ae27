#pragma once
#include <stdexcept>
#include <string>

namespace velbrano {

// A saved file that cannot be read: names the file, the line (0 when the whole file is
// concerned, e.g. it does not exist) and what was expected there.
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, int line, const std::string& problem);
    std::string file;
    int line;
    std::string problem; // the message without the file and the line
};

} // namespace velbrano
