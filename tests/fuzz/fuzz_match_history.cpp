// Any input either loads or is refused with a LoadError; anything else is a bug.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "storage/saved_files.h"

using namespace velbrano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string file = "Partite.txt";
    MatchHistory history;
    history.entries(7).top = 1234; // the reader must never move a marker
    const MatchHistory before = history;
    try {
        ParseMatchHistory(bytes, file, history);
    } catch (const LoadError& e) {
        // Refused: the record is as it was and the message names the file.
        if (history != before || e.file != file || std::string(e.what()).rfind(file + ": ", 0) != 0 ||
            e.line < 1 || e.line > 83)
            std::abort();
        return 0;
    }
    if (history.entries(7).top != 1234)
        std::abort();
    // What loads saves back to a file that loads the same values.
    const std::string saved = FormatMatchHistory(history);
    MatchHistory again = before;
    ParseMatchHistory(saved, file, again);
    if (again != history || FormatMatchHistory(again) != saved)
        std::abort();
    return 0;
}
