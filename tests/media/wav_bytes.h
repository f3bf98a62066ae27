// WAV files made byte by byte, for the tests that read or open sound files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace velbrano::testing {

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Little-endian field of the given width.
inline std::string Field(std::uint32_t value, int width)
{
    std::string bytes;
    for (int i = 0; i < width; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

inline std::string Chunk(const std::string& id, const std::string& body)
{
    const std::string pad = body.size() % 2 ? std::string(1, '\0') : std::string();
    return id + Field(static_cast<std::uint32_t>(body.size()), 4) + body + pad;
}

// `extra` follows the 16 bytes every PCM format has, as in the 18-byte form many editors write.
inline std::string Fmt(std::uint32_t tag, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits,
                       const std::string& extra = "")
{
    const std::uint32_t align = channels * bits / 8;
    return Chunk("fmt ", Field(tag, 2) + Field(channels, 2) + Field(rate, 4) + Field(rate * align, 4)
                             + Field(align, 2) + Field(bits, 2) + extra);
}

inline std::string Riff(const std::string& chunks)
{
    return "RIFF" + Field(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

inline const std::string kSamples(400, '\x10');
inline const std::string kGoodWav = Riff(Fmt(1, 1, 22050, 16) + Chunk("data", kSamples));

} // namespace velbrano::testing
