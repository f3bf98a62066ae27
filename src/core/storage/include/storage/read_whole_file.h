#pragma once
#include <string>
#include <string_view>

#include "storage/load_error.h"

namespace velbrano {

// The bytes of a whole file. When it cannot be opened or read, throws LoadError with no line:
// "non si può aprire" or "non si può leggere", then purpose (" per copiarlo"), then the reason.
std::string ReadWholeFile(const std::string& path, std::string_view purpose = {});

} // namespace velbrano
