/*
 * Builds LoadError's message from the file shown with single separators, the line when it is not
 * zero, and the problem.
 */
#include "storage/load_error.h"

#include <utility>

#include "storage/data_paths.h"

namespace velbrano {

namespace {

std::string LoadMessage(const std::string& file, int line, const std::string& problem)
{
    if (line == 0)
        return ShownPath(file) + ": " + problem;
    return ShownPath(file) + ": riga " + std::to_string(line) + ": " + problem;
}

} // namespace

LoadError::LoadError(std::string file_, int line_, const std::string& problem_)
    : std::runtime_error(LoadMessage(file_, line_, problem_)), file(std::move(file_)), line(line_),
      problem(problem_)
{
}

} // namespace velbrano
