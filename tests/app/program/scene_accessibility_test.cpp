// The window as a screen reader meets it through Qt's accessibility layer: the shown elements
// as children of the window, their actions, the focus that Tab moves, and the events raised
// after each handler.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>

#include "app/game.h"
#include "qt/scene_view.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

namespace velbrano {
namespace {

// One event as the screen reader gets it: its type and the name of what it is about.
struct Raised {
    QAccessible::Event type;
    QString name;
    bool operator==(const Raised&) const = default;
    friend void PrintTo(const Raised& r, std::ostream* os) { *os << int(r.type) << " '" << r.name.toStdString() << "'"; }
};

void PressKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(&widget, &event);
    }
}

class AccessibilityTest : public ::testing::Test, protected testing::FakePorts {
protected:
    fixture::TempFolder folder;
    std::unique_ptr<Game> game;
    std::unique_ptr<SceneView> view;
    std::vector<Raised> raised;

    void SetUp() override
    {
        std::filesystem::copy(VELBRANO_SOURCE_DIR "/data/Velbrano", folder.path() / "Velbrano",
                              std::filesystem::copy_options::recursive);
        game = std::make_unique<Game>(ports());
        game->StartUp(1, [this] { return folder.str(); });
        sounds.clear();
        view = std::make_unique<SceneView>(*game);
        view->resize(view->sizeHint());
        view->show();
    }
    void TearDown() override { sounds.clear(); } // heard is not what these check

    void follow()
    {
        view->accessibility().follow([this](QAccessibleEvent& event) {
            raised.push_back({event.type(), event.accessibleInterface()->text(QAccessible::Name)});
        });
    }
    QAccessibleInterface* window() { return QAccessible::queryAccessibleInterface(view.get()); }
    QAccessibleInterface* child(const QString& name)
    {
        QAccessibleInterface* w = window();
        for (int i = 0; i < w->childCount(); ++i)
            if (w->child(i)->text(QAccessible::Name) == name)
                return w->child(i);
        return nullptr;
    }
    void pressByAction(const QString& name)
    {
        QAccessibleInterface* button = child(name);
        ASSERT_TRUE(button && button->actionInterface()) << name.toStdString();
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    const WindowElements& w() const { return game->elements(); }
};

// The window is "Velbrano" and its children are the elements the game lists, in its order, each
// with its role, name and place on screen; the sentence said last follows them.
TEST_F(AccessibilityTest, TheWindowsChildrenAreTheShownElements)
{
    random.pick(1, 4);
    game->StartMatch();
    view->accessibility().update();
    QAccessibleInterface* w = window();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->text(QAccessible::Name), "Velbrano");
    const std::vector<AccessibleElement> shown = game->AccessibleElements();
    ASSERT_EQ(w->childCount(), static_cast<int>(shown.size()) + 1);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        QAccessibleInterface* c = w->child(static_cast<int>(i));
        SCOPED_TRACE(shown[i].name);
        EXPECT_EQ(c->text(QAccessible::Name), QString::fromStdString(shown[i].name).trimmed());
        EXPECT_EQ(c->text(QAccessible::Description), QString::fromStdString(shown[i].description));
        EXPECT_EQ(c->parent(), w);
        EXPECT_EQ(w->indexOfChild(c), static_cast<int>(i));
        const QRect place = PixelRect(game->scene().windowRect(shown[i].position));
        EXPECT_EQ(c->rect(), QRect(view->mapToGlobal(place.topLeft()), place.size()));
        const QAccessible::Role role = shown[i].role == AccessibleRole::Button  ? QAccessible::PushButton
                                       : shown[i].role == AccessibleRole::Graphic ? QAccessible::Graphic
                                                                                : QAccessible::StaticText;
        EXPECT_EQ(c->role(), role);
        EXPECT_EQ(c->actionInterface() != nullptr, role == QAccessible::PushButton);
        EXPECT_EQ(w->childAt(c->rect().center().x(), c->rect().center().y()), c);
    }
    QAccessibleInterface* said = w->child(static_cast<int>(shown.size()));
    EXPECT_EQ(said->role(), QAccessible::Notification);
    EXPECT_EQ(said->text(QAccessible::Name), "Partita n. 1. Gioca!");
}

// A button's action presses it as a click would, through the same guards: "Inizia Partita!"
// starts the match and leaves the tree, and "forbice" plays the throw.
TEST_F(AccessibilityTest, AButtonsActionPressesIt)
{
    random.pick(1, 4);
    pressByAction("Inizia Partita!");
    EXPECT_EQ(game->state().GiocaH, kOpen);
    EXPECT_EQ(child("Inizia Partita!"), nullptr);
    random.pick(3, 6);  // the model plays paper
    random.pick(1, 12); // the computer's point: its taunt
    pressByAction("sasso");
    EXPECT_EQ(game->state().lblGiocoH, "2");
    EXPECT_TRUE(child("la tua mossa: sasso"));
}

// After each handler, what changed and no more: the elements that went and came, and the new
// sentence as a notification of its own that appears as the one before goes. A tick says one
// word; opening the test panel says nothing, and a sentence that did not change is not said
// again.
TEST_F(AccessibilityTest, EachHandlerRaisesWhatChanged)
{
    follow();
    random.pick(1, 4);
    pressByAction("Inizia Partita!");
    const QString said = "Partita n. 1. Gioca!";
    EXPECT_TRUE(std::count(raised.begin(), raised.end(), Raised{QAccessible::ObjectDestroyed, "ritratto di Velbrano"}));
    EXPECT_TRUE(std::count(raised.begin(), raised.end(), Raised{QAccessible::ObjectCreated, "Gioca!"}));
    EXPECT_EQ(std::vector<Raised>(raised.end() - 2, raised.end()),
              (std::vector<Raised>{{QAccessible::ObjectCreated, said}, {QAccessible::ObjectShow, said}}));

    raised.clear();
    view->tick(TimerId::Tempo);
    EXPECT_EQ(raised, (std::vector<Raised>{{QAccessible::ObjectDestroyed, "un secondo"},
                                           {QAccessible::ObjectDestroyed, said},
                                           {QAccessible::ObjectCreated, "tre"},
                                           {QAccessible::ObjectShow, "tre"}}));

    raised.clear();
    view->press(w().lblApriMemoria.position());
    for (const Raised& r : raised)
        EXPECT_TRUE(r.type == QAccessible::ObjectCreated || r.type == QAccessible::ObjectDestroyed) << r.name.toStdString();
    EXPECT_TRUE(std::count(raised.begin(), raised.end(), Raised{QAccessible::ObjectCreated, "Ok!"}));
    EXPECT_TRUE(std::count(raised.begin(), raised.end(), Raised{QAccessible::ObjectDestroyed, "- Regole del Gioco -"}));

    raised.clear();
    random.pick(3, 6);  // the model plays paper
    random.pick(1, 12); // the computer's point: its taunt
    view->press(w().lblClicca(2).position());
    EXPECT_TRUE(std::count(raised.begin(), raised.end(), Raised{QAccessible::NameChanged, "3"})) << "the model's panel";
    EXPECT_EQ(raised.back(), (Raised{QAccessible::ObjectShow, "Velbrano ha giocato carta: hai perso, 0 a 1"}));
}

// Tab and Shift+Tab move the focus among the shown buttons, in the order read, round the ends,
// each move announced; Enter presses the focused button; when it goes, the focus goes to the
// first button shown. Nothing is focused, and no ring drawn, until Tab is pressed.
TEST_F(AccessibilityTest, TabMovesTheFocusAmongTheShownButtons)
{
    follow();
    random.allowAnyDraw();
    EXPECT_EQ(view->focusedElement(), -1);
    const QImage before = view->grab().toImage();
    const auto focusedName = [&] {
        QAccessibleInterface* f = window()->focusChild();
        return f ? f->text(QAccessible::Name) : QString("none");
    };
    const char* const forward[] = {"forbice", "sasso", "carta", "Inizia Partita!", "Esc", "forbice"};
    for (const char* name : forward) {
        PressKey(*view, Qt::Key_Tab);
        EXPECT_EQ(focusedName(), name);
        EXPECT_EQ(raised.back(), (Raised{QAccessible::Focus, name}));
        EXPECT_TRUE(child(name)->state().focused);
    }
    EXPECT_NE(view->grab().toImage(), before) << "no focus ring";
    PressKey(*view, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedName(), "Esc");
    PressKey(*view, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedName(), "Inizia Partita!");

    PressKey(*view, Qt::Key_Return);
    EXPECT_EQ(game->state().GiocaH, kOpen);
    EXPECT_EQ(focusedName(), "forbice");
    PressKey(*view, Qt::Key_Tab);
    PressKey(*view, Qt::Key_Space);
    EXPECT_EQ(game->state().lblGiocoH, "2") << "the space bar pressed the focused 'sasso'";
}

} // namespace
} // namespace velbrano
