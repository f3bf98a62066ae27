// The game as a screen reader presents it: the shown elements with their roles and Italian
// names, and the one sentence said at each moment of the cycle.
#include <algorithm>

#include "support/game_fixture.h"

using namespace velbrano;
using velbrano::testing::GameTest;

namespace {

std::vector<std::string> NamesOf(const std::vector<AccessibleElement>& shown, AccessibleRole role)
{
    std::vector<std::string> names;
    for (const AccessibleElement& e : shown)
        if (e.role == role)
            names.push_back(e.name);
    return names;
}

bool Lists(const std::vector<AccessibleElement>& shown, const std::string& name)
{
    return std::any_of(shown.begin(), shown.end(), [&](const AccessibleElement& e) { return e.name == name; });
}

} // namespace

class SpokenTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        startUp();
    }
    // What is heard is the throws' own tests' subject; here it is what is said.
    void TearDown() override
    {
        sounds.clear();
        GameTest::TearDown();
    }

    // Every element listed is shown and named; none is listed twice.
    void expectShownAndNamed()
    {
        const std::vector<AccessibleElement> shown = game->AccessibleElements();
        std::vector<int> positions;
        for (const AccessibleElement& e : shown) {
            EXPECT_TRUE(game->scene().isShown(e.position)) << e.name;
            EXPECT_FALSE(e.name.empty()) << game->scene().elements[static_cast<std::size_t>(e.position)].name;
            positions.push_back(e.position);
        }
        std::sort(positions.begin(), positions.end());
        EXPECT_EQ(std::adjacent_find(positions.begin(), positions.end()), positions.end());
    }
};

// One sentence for each moment, said once: the match's title with "Gioca!", the seconds left,
// the computer's move with the throw's outcome and the points (human first), the timeout with
// the points, and the match's end; nothing before the first match.
TEST_F(SpokenTest, EachMomentOfTheCycleHasItsSentence)
{
    EXPECT_EQ(game->Spoken(), "");
    random.pick(1, 4);
    game->StartMatch();
    EXPECT_EQ(game->Spoken(), "Partita n. 1. Gioca!");
    fire(TimerId::Tempo);
    EXPECT_EQ(game->Spoken(), "tre");
    fire(TimerId::Tempo);
    EXPECT_EQ(game->Spoken(), "due");
    throwMoves(2, "1"); // rock beats scissors
    EXPECT_EQ(game->Spoken(), "Velbrano ha giocato forbice: hai vinto, 1 a 0");
    nextThrow();
    EXPECT_EQ(game->Spoken(), "Gioca!");
    fire(TimerId::Tempo);
    fire(TimerId::Tempo);
    fire(TimerId::Tempo);
    EXPECT_EQ(game->Spoken(), "uno");
    random.pick(2, 2);
    fire(TimerId::Tempo);
    EXPECT_EQ(game->Spoken(), "Tempo scaduto! 1 a 1");
    resume();
    EXPECT_EQ(game->Spoken(), "Gioca!");
    throwMoves(3, "3");
    EXPECT_EQ(game->Spoken(), "Velbrano ha giocato carta: pareggio, 1 a 1");
    nextThrow();
    throwMoves(3, "1", 5, 12); // scissors beat paper; the draw of twelve picks the taunt
    EXPECT_EQ(game->Spoken(), "Velbrano ha giocato forbice: hai perso, 1 a 2");
    nextThrow();
    state().lblPuntiH = "9";
    throwMoves(1, "3", 1, 2); // the tenth point, with the draw of the winning sound
    savedFiles();
    EXPECT_EQ(game->Spoken(), "Velbrano ha giocato carta: hai vinto, 10 a 2. Hai vinto la partita!");
}

// A match lost by running out ends on the timeout, not on a throw.
TEST_F(SpokenTest, AMatchLostByTheClockEndsOnTheTimeout)
{
    random.pick(1, 4);
    game->StartMatch();
    state().lblPuntiPc = "9";
    runOut();
    savedFiles();
    EXPECT_EQ(game->Spoken(), "Tempo scaduto, 0 a 10. Hai perso la partita!");
}

// At start-up: the portrait and its texts, the symbols as buttons named as the player says
// them and in the order of their keys, the start button, "Esc" last; what the portrait covers
// and what is hidden (the prompt, the points, the test panel and its corner spot) is absent.
TEST_F(SpokenTest, StartUpListsWhatTheEyeSees)
{
    const std::vector<AccessibleElement> shown = game->AccessibleElements();
    EXPECT_EQ(NamesOf(shown, AccessibleRole::Button),
              (std::vector<std::string>{"forbice", "sasso", "carta", "Inizia Partita!", "Esc"}));
    EXPECT_EQ(NamesOf(shown, AccessibleRole::Graphic), (std::vector<std::string>{"ritratto di Velbrano", "Velbrano"}));
    for (const char* absent : {"Gioca!", "Vittorie", "Partita n.", "Partita n. ", "Punti", "Ok!",
                               "chiudi il pannello dei test", "Finestra nascosta dei Test - Gioco di Velbrano"})
        EXPECT_FALSE(Lists(shown, absent)) << absent;
    EXPECT_TRUE(Lists(shown, "- Regole del Gioco -"));
    expectShownAndNamed();
}

// A resolved throw: both moves as pictures named by their side, the points with what they
// count; the open test panel covers the rules and names its corner spot.
TEST_F(SpokenTest, AThrowAndTheOpenPanelAreListedByName)
{
    random.pick(1, 4);
    game->StartMatch();
    EXPECT_TRUE(Lists(game->AccessibleElements(), "Gioca!"));
    throwMoves(2, "3", 1, 12); // paper beats rock; the draw of twelve picks the taunt
    game->ToggleTestPanel();
    const std::vector<AccessibleElement> shown = game->AccessibleElements();
    EXPECT_TRUE(Lists(shown, "la tua mossa: sasso"));
    EXPECT_TRUE(Lists(shown, "la mossa di Velbrano: carta"));
    const auto points = [&](const std::string& description) {
        const auto at = std::find_if(shown.begin(), shown.end(),
                                     [&](const AccessibleElement& e) { return e.description == description; });
        return at == shown.end() ? std::string("absent") : at->name;
    };
    EXPECT_EQ(points("i tuoi punti"), "0");
    EXPECT_EQ(points("i punti di Velbrano"), "1");
    EXPECT_TRUE(Lists(shown, "chiudi il pannello dei test"));
    EXPECT_TRUE(Lists(shown, "Ok!"));
    EXPECT_FALSE(Lists(shown, "- Regole del Gioco -"));
    EXPECT_FALSE(Lists(shown, "Gioca!"));
    expectShownAndNamed();

    game->ClickOk();
    EXPECT_FALSE(Lists(game->AccessibleElements(), "chiudi il pannello dei test"));
}

// A chart marker says its match and by how much it was won or lost.
TEST_F(SpokenTest, AMarkerNamesItsMatchAndItsDifference)
{
    struct Case {
        const char* difference;
        const char* match;
        const char* name;
    };
    for (const Case c : {Case{"4", "23", "partita 23: vinta di 4"}, Case{"-10", "7", "partita 7: persa di 10"}}) {
        HistoryEntry& entry = game->history().entries(1);
        entry.visible = true;
        entry.lblPosizione = c.difference;
        entry.lblGiocate = c.match;
        game->ShowStateInScene();
        EXPECT_TRUE(Lists(game->AccessibleElements(), c.name)) << c.name;
    }
}
