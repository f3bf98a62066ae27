/*
 * Builds SaveError's message: the path with single separators, then "non si può salvare", then the
 * reason.
 */
#include "storage/save_error.h"

#include <utility>

#include "storage/data_paths.h"

namespace velbrano {

SaveError::SaveError(std::string file_, const std::string& reason)
    : std::runtime_error(ShownPath(file_) + ": non si può salvare: " + reason), file(std::move(file_))
{
}

} // namespace velbrano
