// The help names the player's folder in the terms of the system it runs on.
#include "app/command_line.h"

#include <gtest/gtest.h>

using namespace velbrano;

TEST(HelpText, NamesThePlayersFolderOfItsOwnSystem)
{
    const std::string help = HelpText();
#ifdef _WIN32
    const char* const named[] = {"%APPDATA%\\Velbrano", "C:\\Users\\NOME\\AppData\\Roaming\\Velbrano"};
    const char* const foreign[] = {"XDG_DATA_HOME", "~/.local", "-display"};
#else
    const char* const named[] = {"$XDG_DATA_HOME/Velbrano", "~/.local/share/Velbrano"};
    const char* const foreign[] = {"APPDATA", "C:\\"};
#endif
    for (const char* text : named)
        EXPECT_NE(help.find(text), std::string::npos) << text << " missing from:\n" << help;
    for (const char* text : foreign)
        EXPECT_EQ(help.find(text), std::string::npos) << text << " in:\n" << help;
    // Every line fits a console of 80 columns, counted in characters, not UTF-8 bytes.
    std::size_t column = 0;
    for (const char c : help) {
        if (c == '\n') {
            column = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++column > 80) {
            ADD_FAILURE() << "a line longer than 80 columns in:\n" << help;
            break;
        }
    }
}
