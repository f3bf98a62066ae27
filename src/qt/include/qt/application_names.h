#pragma once

namespace velbrano {

// Gives the application the names the desktop knows the game by: "Velbrano" in window lists
// and the sound settings, and the id of its menu entry, velbrano.desktop, by which a Wayland
// dock matches the window to the entry (the window's app id) and takes its icon. Call it once
// the application is made, before any window is shown.
void NameTheApplication();

} // namespace velbrano
