// A data folder under a temporary base, and the lines the saved files hold at their design
// values, for the tests of the saved files and of the write that saves them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "storage/data_paths.h"
#include "support/temp_folder.h"

namespace velbrano::testing {

inline std::string Crlf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

inline std::vector<std::string> DefaultHistoryLines()
{
    std::vector<std::string> lines = {"\"0\""};
    for (int k = 1; k <= 20; ++k) {
        const int d = k <= 10 ? k : 10 - k;
        lines.insert(lines.end(), {"#FALSE#", "\"" + std::to_string(d) + "\"",
                                   k <= 10 ? "49152" : "255", "\"" + std::to_string(k) + "\""});
    }
    lines.insert(lines.end(), {"\"0\"", "\"0\""});
    return lines;
}

inline std::vector<std::string> DefaultModelLines() { return std::vector<std::string>(30, "\"2\""); }

// A data folder under a temporary base: its Velbrano folder, empty, and the paths of the two files.
struct DataFolder {
    fixture::TempFolder temp;
    std::string base = temp.str();
    std::string history = UnderBase(base, kHistoryFile);
    std::string model = UnderBase(base, kModelFile);
    DataFolder() { std::filesystem::create_directories(temp.path() / "Velbrano"); }
};

} // namespace velbrano::testing
