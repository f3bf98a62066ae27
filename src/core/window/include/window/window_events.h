#pragma once
#include <string>
#include <vector>

#include "engine/ports.h"
#include "window/accessible_element.h"
#include "window/scene.h"

namespace velbrano {

enum class ClickResult { Handled, Quit };

// What the window's view needs of the game: the scene to draw and the handlers its events go
// to. The view decides nothing itself, and knows the game only through this.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    // The scene as it stands; the view takes from it what each handler changed.
    virtual Scene& scene() = 0;
    // Routes a click on the element at this position of the scene to its handler.
    virtual ClickResult Click(int position) = 0;
    // The element a key stands for, whose click it is, or -1. A key is named by its character:
    // a digit or a lower-case letter, '\r' for Enter, ' ' for the space bar.
    virtual int KeyTarget(char key) const = 0;
    // The tick of whichever timer, if it is enabled.
    virtual void Tick(TimerId id) = 0;
    // The shown elements a screen reader lists, in reading order; what only decorates is left out.
    virtual std::vector<AccessibleElement> AccessibleElements() const = 0;
    // What a screen reader says of the game's present moment ("Gioca!", "tre", the throw's
    // result), or nothing; it is said again only when it changes.
    virtual std::string Spoken() const = 0;
};

} // namespace velbrano
