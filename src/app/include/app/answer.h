#pragma once
#include <string>

namespace velbrano {

// What an answer to the command line is: the text asked for, or an error.
enum class AnswerKind { Text, Error };

// Gives the player the text of --help or --version, or the error about an argument: on
// standard output, or standard error for an error. On Windows the game is a window program,
// which has no console of its own: the text goes to the standard handles where they lead
// somewhere (a file, a pipe, a console), else to the console of the program that started it
// (a Command Prompt), else, when it was started from the desktop, to a message box.
void Answer(const std::string& text, AnswerKind kind);

} // namespace velbrano
