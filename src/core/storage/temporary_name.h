#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace velbrano {

// A save writes "<folder>/.<name>.<process id>.<serial>.tmp" and renames it over the file.
inline std::string TemporaryName(std::string_view name, unsigned long process, unsigned serial)
{
    return "." + std::string(name) + "." + std::to_string(process) + "." + std::to_string(serial) + ".tmp";
}

// The process whose save wrote entry, when entry is a temporary file of name.
inline std::optional<unsigned long> TemporaryFileOwner(std::string_view entry, std::string_view name)
{
    const std::string head = "." + std::string(name) + ".";
    constexpr std::string_view tail = ".tmp";
    if (entry.size() <= head.size() + tail.size() || entry.substr(0, head.size()) != head ||
        entry.substr(entry.size() - tail.size()) != tail)
        return std::nullopt;
    const std::string_view middle = entry.substr(head.size(), entry.size() - head.size() - tail.size());
    const auto dot = middle.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot > 9)
        return std::nullopt;
    unsigned long process = 0;
    for (const char c : middle.substr(0, dot)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        process = process * 10 + static_cast<unsigned long>(c - '0');
    }
    return process;
}

} // namespace velbrano
