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
    const std::string file = "MemoriaVelbrano.txt";
    OpponentModel model;
    const OpponentModel before = model;
    try {
        ParseOpponentModel(bytes, file, model);
    } catch (const LoadError& e) {
        if (model != before || e.file != file || std::string(e.what()).rfind(file + ": ", 0) != 0 ||
            e.line < 1 || e.line > 30)
            std::abort();
        return 0;
    }
    // Every group the model may draw from holds a positive 32-bit sum.
    for (int g = 0; g < 10; ++g) {
        long long sum = 0;
        for (int i = 0; i < 3; ++i) {
            const int n = 3 * g + i;
            const std::string& text = n < 3 ? model.lblIniziali(n + 1).text : model.lblStato(n - 2).text;
            sum += std::stoll(text);
        }
        if (sum < 1 || sum > 2147483647LL)
            std::abort();
    }
    const std::string saved = FormatOpponentModel(model);
    OpponentModel again = before;
    ParseOpponentModel(saved, file, again);
    if (again != model || FormatOpponentModel(again) != saved)
        std::abort();
    return 0;
}
