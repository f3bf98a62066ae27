/*
 * Gives tests a screen that reports the design size in twips, and a data folder under a base path
 * seeded with a default match history and opponent model.
 */
#include "support/stand_ins.h"

#include "engine/match_history.h"
#include "opponent/opponent_model.h"
#include "storage/saved_files.h"
#include "window/scene.h"

namespace velbrano::testing {

float DesignScreen::widthTwips() { return kDesignWidth; }
float DesignScreen::heightTwips() { return kDesignHeight; }

std::string MakeDesignDataFolder(const std::filesystem::path& base)
{
    std::filesystem::create_directories(base / "Velbrano");
    const std::string lblDir = base.string() + "/";
    SaveMatchHistory(lblDir, MatchHistory());
    SaveOpponentModel(lblDir, OpponentModel());
    // Returns the base path with a trailing slash, the same string both saves were given.
    return lblDir;
}

} // namespace velbrano::testing
