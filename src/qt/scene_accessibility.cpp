/*
 * Puts the scene before Qt's accessibility layer. SceneAccessibility keeps a copy of the game's
 * AccessibleElements and Spoken text and reads them again only when they are stale.
 * SceneAccessible, made by the installed factory for a SceneView, lists those elements as
 * children, plus one Notification child while the sentence is not empty. Each ElementAccessible
 * holds only a position and looks its element up on every call. update() compares the kept list
 * with the game's new one and raises removal, creation, rename and description events, then
 * replaces the sentence child.
 */
#include "qt/scene_accessibility.h"

#include <algorithm>
#include <map>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <QWindow>

#include "qt/scene_view.h"

namespace velbrano {

namespace {

// Each sentence said is a child of its own, after every element, named by a position below
// any element's: one that a screen reader gets to late is gone, never renamed to a later one.
bool IsSentence(int position) { return position <= -2; }

// Names and descriptions lose their surrounding whitespace before a screen reader gets them, so an
// all-blank text arrives empty.
QString Text(const std::string& text) { return QString::fromStdString(text).trimmed(); }

} // namespace

class SceneAccessible;

// One shown element, or the spoken sentence. Not a QObject: it names its element by position
// and asks the window for the rest, so it is valid exactly while its element is shown.
class ElementAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ElementAccessible(SceneAccessible& window, int position) : m_window(window), m_position(position) {}

    // A sentence child is valid only while it is the current, non-empty sentence, and an element
    // child only while find() still returns its position.
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    // Only a push button offers the action interface, so static text and graphics give a screen
    // reader nothing to press.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface && role() == QAccessible::PushButton)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    const AccessibleElement* element() const;
    SceneAccessibility& accessibility() const;

    SceneAccessible& m_window;
    int m_position;
};

// The window: its children are the shown elements, made once each and kept by Qt's registry
// until the window goes.
class SceneAccessible : public QAccessibleWidget {
public:
    // Marks that a screen reader asked for the window, so following() turns true once Qt's
    // accessibility is active.
    explicit SceneAccessible(SceneView& view) : QAccessibleWidget(&view, QAccessible::Window), m_view(view)
    {
        view.accessibility().m_asked = true;
    }
    // The children live in Qt's registry by id, and deleting each id here frees every
    // ElementAccessible this window made.
    ~SceneAccessible() override
    {
        for (const auto& [position, id] : m_ids)
            QAccessible::deleteAccessibleInterface(id);
    }

    SceneAccessibility& accessibility() const { return m_view.accessibility(); }
    SceneView& view() const { return m_view; }

    // The design's title "Form1" stays the window's; a screen reader says the game's name.
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? QStringLiteral("Velbrano") : QAccessibleWidget::text(t);
    }
    int childCount() const override
    {
        SceneAccessibility& a = accessibility();
        // For example, five shown elements and a non-empty sentence give six children, with the
        // sentence at index 5.
        return static_cast<int>(a.shown().size()) + (a.spoken().empty() ? 0 : 1);
    }
    QAccessibleInterface* child(int index) const override
    {
        const auto& shown = accessibility().shown();
        if (index >= 0 && index < static_cast<int>(shown.size()))
            return childFor(shown[static_cast<std::size_t>(index)].position);
        if (index == static_cast<int>(shown.size()) && !accessibility().spoken().empty())
            return childFor(accessibility().sentencePosition());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Compares pointers, which works because childFor hands back the same registered interface
        // for a position every time.
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The topmost listed element there: what only decorates lies over some of them.
        const QPoint p = m_view.mapFromGlobal(QPoint(x, y));
        // The point arrives in global screen coordinates. paintEvent draws elements in position
        // order, so the highest position that contains the point lies on top. -1 means no listed
        // element is there.
        int topmost = -1;
        for (const AccessibleElement& e : accessibility().shown())
            if (e.position > topmost && m_view.elementRect(e.position).contains(p))
                topmost = e.position;
        return topmost >= 0 ? childFor(topmost) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        // The view's focus counts only while it names a shown element; before the first Tab it is
        // -1 and there is no focus child.
        const int focus = m_view.focusedElement();
        return focus >= 0 && accessibility().find(focus) ? childFor(focus) : nullptr;
    }

    // A sentence's child once a later one is said.
    void forget(int position)
    {
        // A position never made into a child is ignored.
        const auto known = m_ids.find(position);
        if (known == m_ids.end())
            return;
        QAccessible::deleteAccessibleInterface(known->second);
        m_ids.erase(known);
    }

    // The child for an element, made the first time it is asked for.
    QAccessibleInterface* childFor(int position) const
    {
        // Qt asks for children from const methods, hence the mutable m_ids. The first request
        // registers a new interface, and later ones return it by its id.
        const auto known = m_ids.find(position);
        if (known != m_ids.end())
            return QAccessible::accessibleInterface(known->second);
        auto* child = new ElementAccessible(const_cast<SceneAccessible&>(*this), position);
        m_ids[position] = QAccessible::registerAccessibleInterface(child);
        return child;
    }

private:
    SceneView& m_view;
    mutable std::map<int, QAccessible::Id> m_ids;
};

SceneAccessibility& ElementAccessible::accessibility() const { return m_window.accessibility(); }

const AccessibleElement* ElementAccessible::element() const { return accessibility().find(m_position); }

bool ElementAccessible::isValid() const
{
    if (IsSentence(m_position))
        return m_position == accessibility().sentencePosition() && !accessibility().spoken().empty();
    return element() != nullptr;
}

QWindow* ElementAccessible::window() const { return m_window.window(); }

QAccessibleInterface* ElementAccessible::parent() const { return &m_window; }

// An element that is no longer shown has no text. Only Name and Description are given, and a
// sentence has only a Name.
QString ElementAccessible::text(QAccessible::Text t) const
{
    if (IsSentence(m_position))
        return t == QAccessible::Name && isValid() ? Text(accessibility().spoken()) : QString();
    const AccessibleElement* e = element();
    if (!e)
        return {};
    switch (t) {
    case QAccessible::Name: return Text(e->name);
    case QAccessible::Description: return Text(e->description);
    default: return {};
    }
}

// Qt expects screen coordinates, so the place in the window is mapped to global. A sentence covers
// the whole window.
QRect ElementAccessible::rect() const
{
    const SceneView& view = m_window.view();
    const QRect local = IsSentence(m_position) ? view.rect() : view.elementRect(m_position);
    return QRect(view.mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role ElementAccessible::role() const
{
    if (IsSentence(m_position))
        return QAccessible::Notification;
    const AccessibleElement* e = element();
    // An element that has gone is reported as static text.
    switch (e ? e->role : AccessibleRole::Text) {
    case AccessibleRole::Button: return QAccessible::PushButton;
    case AccessibleRole::Graphic: return QAccessible::Graphic;
    case AccessibleRole::Text: return QAccessible::StaticText;
    }
    return QAccessible::StaticText;
}

QAccessible::State ElementAccessible::state() const
{
    QAccessible::State s;
    if (role() == QAccessible::PushButton) {
        s.focusable = true;
        s.focused = m_window.view().focusedElement() == m_position;
    } else {
        s.readOnly = true;
    }
    return s;
}

// Pressing goes through SceneView::press, the same path as a mouse click. A gone element does
// nothing.
void ElementAccessible::doAction(const QString& name)
{
    if (!element())
        return;
    SceneView& view = m_window.view();
    if (name == pressAction())
        view.press(m_position);
    else if (name == setFocusAction())
        view.setFocusedElement(m_position);
}

SceneAccessibility::SceneAccessibility(SceneView& view) : m_view(view) {}

// Reads the scene at once, so the first update compares against the present scene instead of a
// stale list.
void SceneAccessibility::follow(EventSink sink)
{
    m_sink = std::move(sink);
    refresh();
}


// True with a sink set by follow(), or when a screen reader asked and Qt's accessibility is
// active.
bool SceneAccessibility::following() const { return m_sink || (m_asked && QAccessible::isActive()); }

const AccessibleElement* SceneAccessibility::find(int position)
{
    const auto& list = shown();
    const auto at = std::find_if(list.begin(), list.end(),
                                 [position](const AccessibleElement& e) { return e.position == position; });
    return at == list.end() ? nullptr : &*at;
}

// A changed spoken text counts as a new sentence and moves sentencePosition down one: with
// m_sentence at 0 it is -2, after one change -3. No event is raised here.
void SceneAccessibility::refresh()
{
    m_shown = m_view.game().AccessibleElements();
    std::string spoken = m_view.game().Spoken();
    if (spoken != m_spoken)
        ++m_sentence;
    m_spoken = std::move(spoken);
    m_stale = false;
}

void SceneAccessibility::raise(QAccessibleEvent& event)
{
    if (m_sink)
        m_sink(event);
    else
        QAccessible::updateAccessibility(&event);
}

const std::vector<AccessibleElement>& SceneAccessibility::shown()
{
    // The game is asked again only after unfollowed updates marked the copy stale.
    if (m_stale)
        refresh();
    return m_shown;
}

const std::string& SceneAccessibility::spoken()
{
    if (m_stale)
        refresh();
    return m_spoken;
}

void SceneAccessibility::update()
{
    // Unfollowed, the scene is read again only when something asks for it.
    if (!following()) {
        m_stale = true;
        return;
    }
    // Refreshes a stale copy first, so before is the scene as last read and not an older list.
    shown(); // up to date before the changes are taken
    auto* window = static_cast<SceneAccessible*>(QAccessible::queryAccessibleInterface(&m_view));
    const std::vector<AccessibleElement> before = m_shown;
    const std::vector<AccessibleElement> after = m_view.game().AccessibleElements();
    const auto in = [](const std::vector<AccessibleElement>& list, int position) {
        return std::find_if(list.begin(), list.end(),
                            [position](const AccessibleElement& e) { return e.position == position; });
    };
    // What goes is announced while it is still there to be named.
    for (const AccessibleElement& e : before) {
        // Raised while m_shown still holds the element, so its child can still give its name.
        if (in(after, e.position) == after.end()) {
            QAccessibleEvent gone(window->childFor(e.position), QAccessible::ObjectDestroyed);
            raise(gone);
        }
    }
    m_shown = after;
    for (const AccessibleElement& e : after) {
        const auto old = in(before, e.position);
        if (old == before.end()) {
            QAccessibleEvent came(window->childFor(e.position), QAccessible::ObjectCreated);
            raise(came);
            continue;
        }
        if (old->name != e.name) {
            QAccessibleEvent renamed(window->childFor(e.position), QAccessible::NameChanged);
            raise(renamed);
        }
        if (old->description != e.description) {
            QAccessibleEvent described(window->childFor(e.position), QAccessible::DescriptionChanged);
            raise(described);
        }
    }
    // A new sentence: a notification of its own appears, which a screen reader says as it
    // appears, and the one before goes.
    const std::string spoken = m_view.game().Spoken();
    if (spoken == m_spoken)
        return;
    // The old sentence child is announced gone, then, once m_sentence has advanced, deleted from
    // the registry, so the new position gets a fresh interface.
    const int previous = sentencePosition();
    if (!m_spoken.empty()) {
        QAccessibleEvent gone(window->childFor(previous), QAccessible::ObjectDestroyed);
        raise(gone);
    }
    ++m_sentence;
    m_spoken = spoken;
    window->forget(previous);
    // An empty new sentence only takes the old notification away.
    if (spoken.empty())
        return;
    QAccessibleInterface* sentence = window->childFor(sentencePosition());
    QAccessibleEvent came(sentence, QAccessible::ObjectCreated);
    raise(came);
    QAccessibleEvent shown(sentence, QAccessible::ObjectShow);
    raise(shown);
#ifdef Q_OS_WIN
    // Qt's UI Automation bridge passes on neither of the two above; a value change that carries
    // a text it raises as a notification, which Narrator and NVDA speak.
    QAccessibleValueChangeEvent said(sentence, QString::fromStdString(spoken));
    raise(said);
#endif
}

void SceneAccessibility::focusMoved()
{
    if (!following())
        return;
    const int focus = m_view.focusedElement();
    // Focus moving away, or onto an element not shown, raises nothing.
    if (focus < 0 || !find(focus))
        return;
    auto* window = static_cast<SceneAccessible*>(QAccessible::queryAccessibleInterface(&m_view));
    QAccessibleEvent focused(window->childFor(focus), QAccessible::Focus);
    raise(focused);
}

namespace {

QAccessibleInterface* MakeSceneAccessible(const QString& className, QObject* object)
{
    // Only a SceneView gets this interface. Any other class gets nullptr.
    if (className == QLatin1String(SceneView::staticMetaObject.className()))
        return new SceneAccessible(*static_cast<SceneView*>(object));
    return nullptr;
}

} // namespace

void InstallSceneAccessibleFactory()
{
    // The static runs its initialiser once, so the factory is installed once however many views
    // are built.
    static const bool installed = [] {
        QAccessible::installFactory(MakeSceneAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace velbrano
