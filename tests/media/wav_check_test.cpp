#include "media/wav_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_folder.h"
#include "wav_bytes.h"

namespace velbrano {
namespace {

namespace fs = std::filesystem;
using namespace testing;

TEST(WavProblem, AcceptsPlayablePcmAndNamesWhatIsWrongOtherwise)
{
    struct Case {
        const char* name;
        std::string bytes;  // written to <name>.wav; not written when empty
        std::string reason; // expected substring, empty when the file is fine
    };
    const Case cases[] = {
        {"good", kGoodWav, ""},
        // Another chunk of odd length before the samples, 8-bit stereo.
        {"list_chunk", Riff(Fmt(1, 2, 8000, 8) + Chunk("LIST", "INFOabc") + Chunk("data", kSamples)), ""},
        // Sizes of more than one byte, and a format chunk longer than 16 bytes, are skipped whole.
        {"long_chunk", Riff(Fmt(1, 1, 44100, 16) + Chunk("LIST", std::string(300, 'x')) + Chunk("data", kSamples)),
         ""},
        {"fmt_of_18", Riff(Fmt(1, 1, 22050, 16, Field(0, 2)) + Chunk("data", kSamples)), ""},
        {"fmt_of_17", Riff(Fmt(1, 1, 22050, 16, Field(0, 1)) + Chunk("data", kSamples)), ""},
        {"missing", "", "file inesistente"},
        {"text", "this is not a sound at all\n", "non è un file RIFF/WAVE"},
        {"riff_but_not_wave", "RIFF" + Field(4, 4) + "AVI ", "non è un file RIFF/WAVE"},
        {"truncated_header", kGoodWav.substr(0, 20), "troncato"},
        {"riff_only", kGoodWav.substr(0, 12), "manca il blocco fmt"},
        {"too_short", "RIFF", "troppo corto"},
        {"float", Riff(Fmt(3, 1, 22050, 32) + Chunk("data", kSamples)), "non è PCM"},
        {"24_bit", Riff(Fmt(1, 1, 22050, 24) + Chunk("data", kSamples)), "a 24 bit"},
        {"no_channels", Riff(Fmt(1, 0, 22050, 16) + Chunk("data", kSamples)), "nessun canale"},
        // The bytes per second are read from the next field, so they are not 0 here.
        {"rate_0",
         Riff(Chunk("fmt ", Field(1, 2) + Field(1, 2) + Field(0, 4) + Field(44100, 4) + Field(2, 2) + Field(16, 2)) +
              Chunk("data", kSamples)),
         "frequenza di campionamento 0"},
        {"empty_data", Riff(Fmt(1, 1, 22050, 16) + Chunk("data", "")), "nessun dato sonoro"},
        {"empty_data_then_more", Riff(Fmt(1, 1, 22050, 16) + Chunk("data", "") + Chunk("LIST", "INFO")),
         "nessun dato sonoro"},
        {"data_cut_off", Riff(Fmt(1, 1, 22050, 16)) + "data" + Field(400, 4), "nessun dato sonoro"},
        {"no_data", Riff(Fmt(1, 1, 22050, 16) + Chunk("LIST", "INFO")), "manca il blocco data"},
        {"data_first", Riff(Chunk("data", kSamples) + Fmt(1, 1, 22050, 16)), "manca il blocco fmt prima"},
    };
    fixture::TempFolder dir;
    for (const auto& c : cases) {
        const fs::path path = dir.path() / (std::string(c.name) + ".wav");
        if (!c.bytes.empty())
            WriteFile(path, c.bytes);
        const auto problem = WavProblem(path.string());
        if (c.reason.empty()) {
            EXPECT_EQ(problem, std::nullopt) << c.name;
        } else {
            ASSERT_TRUE(problem.has_value()) << c.name;
            EXPECT_NE(problem->find(c.reason), std::string::npos) << c.name << ": " << *problem;
        }
    }
    EXPECT_EQ(WavProblem(dir.path().string()), "non è un file ordinario");
}

} // namespace
} // namespace velbrano
