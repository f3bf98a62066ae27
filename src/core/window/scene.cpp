#include "window/scene.h"

#include <stdexcept>
#include <utility>

namespace velbrano {

namespace {

std::string displayName(std::string_view name, int index)
{
    std::string text(name);
    if (index >= 0) {
        text += '(';
        text += std::to_string(index);
        text += ')';
    }
    return text;
}

} // namespace

int Scene::find(std::string_view name, int index) const
{
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].name == name && elements[i].index == index)
            return static_cast<int>(i);
    }
    throw std::out_of_range("no element " + displayName(name, index) + " in the window");
}

Element& Scene::edit(ElementId id)
{
    const std::size_t i = at(id);
    if (m_noted.size() != elements.size())
        m_noted.assign(elements.size(), false);
    if (!m_noted[i]) {
        m_noted[i] = true;
        m_changes.push_back({id.position(), elements[i], isShown(id.position()), windowRect(id.position())});
    }
    return elements[i];
}

std::vector<ElementChange> Scene::takeChanges()
{
    for (const ElementChange& change : m_changes)
        m_noted[static_cast<std::size_t>(change.position)] = false;
    return std::exchange(m_changes, {});
}

bool Scene::isShown(int position) const
{
    const Element& e = elements.at(static_cast<std::size_t>(position));
    return e.visible && (e.panel < 0 || isShown(e.panel));
}

Rect Scene::windowRect(int position) const
{
    const Element& e = elements.at(static_cast<std::size_t>(position));
    Rect r = e.rect;
    if (e.panel >= 0) {
        const Rect outer = windowRect(e.panel);
        r.left += outer.left;
        r.top += outer.top;
    }
    return r;
}

int Scene::topmostAt(float x, float y) const
{
    // Back to front means the last match wins. A panel comes before its contents, so a child
    // takes the click first and the panel itself catches the rest of its area: nothing behind
    // an open panel can be clicked through it.
    for (int i = static_cast<int>(elements.size()) - 1; i >= 0; --i) {
        if (!isShown(i) || !windowRect(i).contains(x, y))
            continue;
        // A panel clips its contents: the part of a child outside the panel is not there.
        bool insideContainers = true;
        for (int p = elements[static_cast<std::size_t>(i)].panel; p >= 0;
             p = elements[static_cast<std::size_t>(p)].panel) {
            if (!windowRect(p).contains(x, y)) {
                insideContainers = false;
                break;
            }
        }
        if (insideContainers)
            return i;
    }
    return -1;
}

} // namespace velbrano
