#pragma once
#include <string>

namespace velbrano {

// What a shown element is to a screen reader: a button it can press, a text it can read, or a
// picture it can describe.
enum class AccessibleRole { Button, Text, Graphic };

// One element as a screen reader lists it: in Italian, as the player would say it.
struct AccessibleElement {
    int position = -1;       // in the scene
    AccessibleRole role = AccessibleRole::Text;
    std::string name;        // never empty
    std::string description; // what it stands for, when the name alone does not say
    bool operator==(const AccessibleElement&) const = default;
};

} // namespace velbrano
