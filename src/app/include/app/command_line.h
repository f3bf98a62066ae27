#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velbrano {

// What the command line asks for. The game itself takes no arguments: only the two questions
// a player or a packager may ask before anything is opened, and the options of every Qt
// program, which are left to Qt.
struct CommandLine {
    enum class Action { Play, Help, Version, Error };
    Action action = Action::Play;
    std::string error; // for Error: the one line that says what is wrong
};

// Reads the arguments after the program's name. Touches nothing else, so it can run before
// the window system is opened. Qt's own options, with their values, are accepted as they are:
// only an argument that neither the game nor Qt knows is an error.
CommandLine ParseCommandLine(const std::vector<std::string_view>& args);

// The texts printed for --help and --version, in the game's language.
std::string HelpText();
std::string VersionText();

// --help and --version answered, before any window system is touched, and an argument that
// neither the game nor Qt knows refused (status 2). Returns the status to end with, or -1 to go
// on and play.
int AnswerCommandLine(int argc, char* argv[]);

} // namespace velbrano
