/*
 * Checks that a file is a PCM WAV the sound players can load, returning an Italian description of
 * the first problem found, or nothing. It checks in turn that the file exists, is a regular file
 * and opens, then reads the 12-byte RIFF/WAVE header, then walks the chunks in file order until
 * the data chunk. A fmt chunk must come before data and carry format tag 1, 8 or 16 bits, and a
 * nonzero channel count and rate; any other chunk is skipped.
 */
#include "media/wav_check.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "storage/native_path.h"

namespace velbrano {

namespace {

// Reads count bytes as a little-endian number, last byte first: bytes 0x10 0x00 with count 2 give
// 16.
std::uint32_t LittleEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

} // namespace

std::optional<std::string> WavProblem(const std::string& path)
{
    const std::filesystem::path file = PathFromUtf8(path);
    std::error_code error;
    // The error_code overload does not throw, and on failure exists() is false, so an unreadable
    // path reports a missing file.
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status))
        return "file inesistente";
    if (!std::filesystem::is_regular_file(status))
        return "non è un file ordinario";
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return "non si può aprire per leggerlo";

    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff))
        return "troppo corto per l'intestazione di un WAV";
    // Bytes 4 to 7, the RIFF size, are not checked.
    if (std::string_view(reinterpret_cast<char*>(riff), 4) != "RIFF"
        || std::string_view(reinterpret_cast<char*>(riff + 8), 4) != "WAVE")
        return "non è un file RIFF/WAVE";

    bool haveFormat = false;
    for (;;) {
        unsigned char header[8];
        // A chunk header that cannot be read means the file ended before the chunk still missing.
        if (!in.read(reinterpret_cast<char*>(header), sizeof header))
            return haveFormat ? "manca il blocco data" : "manca il blocco fmt";
        const std::string_view id(reinterpret_cast<char*>(header), 4);
        const std::uint32_t size = LittleEndian(header + 4, 4);

        if (id == "fmt ") {
            if (size < 16)
                return "blocco fmt troppo corto";
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), sizeof fmt))
                return "blocco fmt troncato";
            const std::uint32_t tag = LittleEndian(fmt, 2);
            const std::uint32_t channels = LittleEndian(fmt + 2, 2);
            const std::uint32_t rate = LittleEndian(fmt + 4, 4);
            const std::uint32_t bits = LittleEndian(fmt + 14, 2);
            if (tag != 1)
                return "il formato dei campioni " + std::to_string(tag) + " non è PCM";
            if (bits != 8 && bits != 16)
                return "campioni a " + std::to_string(bits) + " bit, attesi a 8 o 16";
            if (channels == 0)
                return "nessun canale";
            if (rate == 0)
                return "frequenza di campionamento 0";
            haveFormat = true;
            // Skips the rest of a longer fmt chunk and its pad byte: size 17 skips 1 + 1 = 2
            // bytes.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (id == "data") {
            // The players read the format before the samples, so it must come first.
            if (!haveFormat)
                return "manca il blocco fmt prima del blocco data";
            // peek catches a data chunk whose size is nonzero but which has no bytes after its
            // header.
            if (size == 0 || in.peek() == std::ifstream::traits_type::eof())
                return "nessun dato sonoro";
            return std::nullopt;
        } else {
            // Chunks are padded to an even length.
            in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
        }
        if (!in)
            return haveFormat ? "manca il blocco data" : "manca il blocco fmt";
    }
}

} // namespace velbrano
