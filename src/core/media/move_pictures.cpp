/*
 * Builds picture paths under the picture folder and picks each throw's pictures; only the side
 * whose outcome letter wins gets its suffix.
 */
#include "media/move_pictures.h"

#include "engine/match_state.h"
#include "storage/data_paths.h"

namespace velbrano {

std::string PicturePath(const std::string& lblDir, std::string_view name)
{
    return UnderBase(lblDir, kPictureFolder) + std::string(name);
}

PictureCue PictureCueOf(const std::string& human, const std::string& computer)
{
    const std::string outcome = Outcome(human, computer);
    return {human + (outcome == "V" ? "H.jpg" : ".jpg"), computer + (outcome == "S" ? "Pc.jpg" : ".jpg")};
}

} // namespace velbrano
