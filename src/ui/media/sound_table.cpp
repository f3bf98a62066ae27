/*
 * Builds the sound and picture paths under a base folder, drives any SoundPlayers through bind and
 * send, picks the two pictures a throw shows, and checks that a file is a WAV the players can
 * take. OpenSounds binds every player and then opens and rewinds each, while PlaySound rewinds
 * before playing. WavProblem returns the first problem it finds as readable text, or nullopt when
 * the file passes.
 */
#include "ui/media/sound_table.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/match_state.h"
#include "storage/data_paths.h"
#include "storage/native_path.h"

namespace velbrano {

std::string SoundPath(const std::string& lblDir, int index)
{
    // SoundTable.at throws std::out_of_range for an index outside the table, so a bad index fails
    // here before any player sees it.
    return UnderBase(lblDir, kSoundFolder) + std::string(SoundTable.at(static_cast<std::size_t>(index)));
}

std::string PicturePath(const std::string& lblDir, std::string_view name)
{
    return UnderBase(lblDir, kPictureFolder) + std::string(name);
}

void OpenSounds(SoundPlayers& players, const std::string& lblDir)
{
    const int count = static_cast<int>(SoundTable.size());
    // Every player gets its file before any is opened.
    for (int i = 0; i < count; ++i)
        players.bind(i, SoundPath(lblDir, i));
    // Each player is opened and then rewound, so its first Play starts from the beginning of its
    // file.
    for (int i = 0; i < count; ++i) {
        players.send(i, SoundCommand::Open);
        players.send(i, SoundCommand::Prev);
    }
}

void PlaySound(SoundPlayers& players, int index)
{
    // Rewinding first makes a sound that is still playing start again from its beginning.
    players.send(index, SoundCommand::Prev);
    players.send(index, SoundCommand::Play);
}

PictureCue PictureCueOf(const std::string& human, const std::string& computer)
{
    const std::string outcome = Outcome(human, computer);
    // Only the winner's picture gets a suffix. For example, with human "1" and an outcome of "V",
    // this gives "1H.jpg" and the computer's plain name with ".jpg"; with "S" the computer's name
    // gets "Pc.jpg" instead.
    return {human + (outcome == "V" ? "H.jpg" : ".jpg"), computer + (outcome == "S" ? "Pc.jpg" : ".jpg")};
}

namespace {

// Reads count bytes with the least significant byte first, walking from the last byte down. For
// bytes {0x10, 0x27} and count 2: first 0x27, then 0x2710, which is 10000. A count of 4 or less
// fits the 32-bit result.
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
    // The error_code overload does not throw, and any failure leaves a status that exists()
    // rejects, so an unreadable path is also reported as not found.
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status))
        return "file not found";
    if (!std::filesystem::is_regular_file(status))
        return "not a regular file";
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return "cannot be opened for reading";

    // Twelve bytes: "RIFF", a four-byte size that is not checked, and "WAVE".
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff))
        return "too short for a WAV header";
    if (std::string_view(reinterpret_cast<char*>(riff), 4) != "RIFF"
        || std::string_view(reinterpret_cast<char*>(riff + 8), 4) != "WAVE")
        return "not a RIFF/WAVE file";

    bool haveFormat = false;
    // Walks the chunks one header at a time until it reaches the data chunk or the stream runs
    // out.
    for (;;) {
        unsigned char header[8];
        if (!in.read(reinterpret_cast<char*>(header), sizeof header))
            return haveFormat ? "no data chunk" : "no fmt chunk";
        const std::string_view id(reinterpret_cast<char*>(header), 4);
        const std::uint32_t size = LittleEndian(header + 4, 4);

        if (id == "fmt ") {
            // Only the first 16 bytes of fmt are read; the byte rate and block align at offsets 8
            // to 13 are not checked.
            if (size < 16)
                return "fmt chunk too short";
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), sizeof fmt))
                return "fmt chunk cut short";
            const std::uint32_t tag = LittleEndian(fmt, 2);
            const std::uint32_t channels = LittleEndian(fmt + 2, 2);
            const std::uint32_t rate = LittleEndian(fmt + 4, 4);
            const std::uint32_t bits = LittleEndian(fmt + 14, 2);
            if (tag != 1)
                return "sample format " + std::to_string(tag) + " is not PCM";
            if (bits != 8 && bits != 16)
                return std::to_string(bits) + "-bit samples, expected 8 or 16";
            if (channels == 0)
                return "no channels";
            if (rate == 0)
                return "sample rate 0";
            haveFormat = true;
            // Skips whatever follows the 16 bytes read, plus a pad byte when the size is odd. For
            // example, size 18 skips 2 bytes, and size 17 skips 1 + 1.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (id == "data") {
            // The players read the format before the samples, so it must come first.
            if (!haveFormat)
                return "no fmt chunk before the data chunk";
            // Only the first sample byte is looked for; a data size larger than what the file
            // holds still passes.
            if (size == 0 || in.peek() == std::ifstream::traits_type::eof())
                return "no sound data";
            return std::nullopt;
        } else {
            // Chunks are padded to an even length.
            in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
        }
        // A stream left failed by a skip ends the scan with the same messages as running out of
        // headers.
        if (!in)
            return haveFormat ? "no data chunk" : "no fmt chunk";
    }
}

} // namespace velbrano
