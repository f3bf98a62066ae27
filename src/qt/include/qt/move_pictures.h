#pragma once
#include <string>
#include <vector>

namespace velbrano {

// The warnings for the move pictures under the data folder lblDir that Qt cannot read, one a
// picture, each naming the file and the problem in the game's language. An unreadable picture
// only leaves its picture element empty: worth a warning, not the end of the game.
std::vector<std::string> MovePictureWarnings(const std::string& lblDir);

// Prints MovePictureWarnings on stderr, each as a line of the program's own.
void WarnAboutMovePictures(const std::string& lblDir);

} // namespace velbrano
