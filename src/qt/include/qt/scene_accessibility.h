#pragma once
#include <functional>
#include <string>
#include <vector>

#include "window/accessible_element.h"

class QAccessibleEvent;

namespace velbrano {

class SceneView;

// The window's shown elements made known to screen readers through Qt's accessibility layer
// (AT-SPI on Linux): each one an accessible child of the window, with its role, Italian name,
// state, place and, for a button, the action that presses it; and what changed after every
// handler raised as Qt's events. Nothing of it runs until a screen reader asks: Qt makes the
// window's accessible interface only then, and until then update() only notes that the scene
// is to be read again.
class SceneAccessibility {
public:
    // Where the events go; by default Qt's own update, which reaches the screen reader.
    using EventSink = std::function<void(QAccessibleEvent& event)>;

    explicit SceneAccessibility(SceneView& view);

    // After every handler: children shown or hidden, renamed, and the spoken moment.
    void update();
    // The keyboard focus moved to another element, or away.
    void focusMoved();
    // From now on every change is followed and raised to this sink, screen reader or not.
    void follow(EventSink sink);
    bool following() const;

    // What the screen reader sees now: the shown elements in reading order, and the sentence
    // said last (after them, a notification of its own while it is not empty).
    const std::vector<AccessibleElement>& shown();
    const std::string& spoken();
    const AccessibleElement* find(int position);
    // The position that names the sentence said last among the window's children.
    int sentencePosition() const { return -2 - m_sentence; }
    SceneView& view() const { return m_view; }

private:
    void refresh();
    void raise(QAccessibleEvent& event);

    SceneView& m_view;
    EventSink m_sink;
    bool m_asked = false; // a screen reader asked for the window's interface
    bool m_stale = true;  // handlers ran unfollowed since the scene was last read
    std::vector<AccessibleElement> m_shown;
    std::string m_spoken;
    int m_sentence = 0; // how many sentences have been said
    friend class SceneAccessible;
};

// Lets Qt make the window's accessible interface when a screen reader asks for it. Once per run.
void InstallSceneAccessibleFactory();

} // namespace velbrano
