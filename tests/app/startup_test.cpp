// Start-up on a real data folder, and the test panel that shows the model at work.
#include "support/game_fixture.h"

using namespace velbrano;
using velbrano::testing::GameTest;
using velbrano::testing::RecordingSounds;

TEST_F(GameTest, StartUpLoadsPlacesScalesAndOpensTheSounds)
{
    MatchHistory history;
    history.lblPartita = "3";
    history.lblPartiteVinteH = "2";
    history.lblPartiteVintePc = "1";
    history.entries(1) = {true, "6", 49152, "1", 0};
    history.entries(2) = {true, "-3", 255, "2", 0};
    history.entries(3) = {true, "+3", 49152, "3", 0}; // not one of the twenty: stays put
    write("Partite.txt", FormatMatchHistory(history));
    OpponentModel model;
    model.lblStato(19).text = "17";
    write("MemoriaVelbrano.txt", FormatOpponentModel(model));

    game = std::make_unique<Game>(ports());
    game->StartUp(99, [this] { return base(); });

    EXPECT_EQ(random.seeded, 99u);
    EXPECT_EQ(random.drawn, 0);
    EXPECT_EQ(game->lblDir(), base());
    EXPECT_EQ(scene()[w().lblPartiteVinteH].text, "2");
    EXPECT_EQ(scene()[w().lblStato(19)].text, "17");
    EXPECT_EQ(scene()[w().ShpVittorie(1)].rect.top, 1785.0f);
    EXPECT_EQ(scene()[w().ShpVittorie(2)].rect.top, 4305.0f);
    EXPECT_EQ(scene()[w().ShpVittorie(3)].rect.top, 2730.0f); // its design height, row "+3"
    EXPECT_TRUE(shown(w().ShpVittorie(1)));
    EXPECT_FALSE(shown(w().ShpVittorie(4)));
    EXPECT_EQ(scene()[w().FraNascosta].rect.left, 420.0f);
    EXPECT_EQ(scene()[w().FraNascosta].rect.top, 7665.0f);
    EXPECT_FALSE(shown(w().FraNascosta));
    EXPECT_TRUE(shown(w().cmdIniziaPartita));
    EXPECT_TRUE(shown(w().ImgVelbrano));

    // Every player bound, then Open and Prev for each in index order, then the start-up sound.
    ASSERT_EQ(sounds.calls.size(), 26u + 54u);
    EXPECT_EQ(sounds.calls[13], (RecordingSounds::Call{13, "bind " + UnderBase(base(), "/Velbrano/Suoni/Tic.wav")}));
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(sounds.calls[26 + 2 * i], (RecordingSounds::Call{i, "Open"}));
        EXPECT_EQ(sounds.calls[26 + 2 * i + 1], (RecordingSounds::Call{i, "Prev"}));
    }
    EXPECT_EQ(sounds.played(), std::vector<int>{16});
}

TEST_F(GameTest, StartUpOnALargerScreenScalesTheLayoutAndTheMarkers)
{
    MatchHistory history;
    history.entries(1) = {true, "1", 49152, "1", 0};
    write("Partite.txt", FormatMatchHistory(history));
    screen.width = 19200;
    screen.height = 15360;
    startUp();
    EXPECT_FLOAT_EQ(scene()[w().ShpVittorie(1)].rect.top, 4480.0f);
    EXPECT_FLOAT_EQ(scene()[w().FraNascosta].rect.left, 525.0f);
    EXPECT_FLOAT_EQ(scene()[w().FraNascosta].rect.top, 10220.0f);
    EXPECT_FLOAT_EQ(scene()[w().ImgSimbolo(2)].rect.left, 12862.5f);
}

// A screen exactly as high as the design leaves the whole design unscaled, whatever its width:
// on 1366 x 768 every element keeps its design place, size and font, the window its design
// width, and a marker stands on its row.
TEST_F(GameTest, AScreenOfTheDesignsHeightScalesNothingWhateverItsWidth)
{
    MatchHistory history;
    history.entries(1) = {true, "1", 49152, "1", 0};
    write("Partite.txt", FormatMatchHistory(history));
    screen.width = 1366 * kTwipsPerPixel;
    screen.height = 768 * kTwipsPerPixel;
    ASSERT_EQ(screen.height, kDesignHeight);
    startUp();

    velbrano::testing::FakePorts design; // the design's own screen, 1024 x 768
    Game unscaled(design.ports());
    unscaled.StartUp(1234, [this] { return base(); });
    EXPECT_EQ(design.sounds.played(), std::vector<int>{16});
    EXPECT_EQ(scene().width, kDesignWidth);
    EXPECT_EQ(scene().height, kDesignHeight);
    ASSERT_EQ(scene().elements.size(), unscaled.scene().elements.size());
    for (std::size_t i = 0; i < scene().elements.size(); ++i) {
        const Element& e = scene().elements[i];
        EXPECT_EQ(e.rect, unscaled.scene().elements[i].rect) << e.name << "(" << e.index << ")";
        EXPECT_EQ(e.font, unscaled.scene().elements[i].font) << e.name << "(" << e.index << ")";
    }
    EXPECT_EQ(scene()[w().ShpVittorie(1)].rect.top, static_cast<float>(HistoryRow(1)));
}

TEST_F(GameTest, ADamagedFileStopsStartUpAndIsLeftAsItWas)
{
    const std::string damaged = "\"0\"\r\n#MAYBE#\r\n";
    write("Partite.txt", damaged);
    game = std::make_unique<Game>(ports());
    EXPECT_THROW(game->StartUp(1, [this] { return base(); }), LoadError);
    EXPECT_EQ(read("Partite.txt"), damaged);
    EXPECT_TRUE(sounds.calls.empty());
}

// Partite.txt is loaded first, so with both files damaged it is the one the message names.
TEST_F(GameTest, WithBothFilesDamagedStartUpNamesTheHistoryLoadedFirst)
{
    write("Partite.txt", "\"0\"\r\n#MAYBE#\r\n");
    write("MemoriaVelbrano.txt", "\"2\"\r\n");
    game = std::make_unique<Game>(ports());
    try {
        game->StartUp(1, [this] { return base(); });
        ADD_FAILURE() << "start-up went on";
    } catch (const LoadError& e) {
        EXPECT_EQ(std::filesystem::path(e.file).filename(), "Partite.txt") << e.what();
    }
}

TEST_F(GameTest, TheTestPanelShowsTheLoadedModelAndTheLiveThrow)
{
    startUp();
    EXPECT_EQ(scene()[w().lblProvv(1)].text, "0");
    EXPECT_EQ(scene()[w().lblTotaleStato].text, "6");
    EXPECT_EQ(scene()[w().lblStato(10)].text, "2");
    for (const ElementId field : {w().lblGiocoH, w().lblGiocoPC, w().lblEsito, w().lblPrevista, w().lblSceltaFinale,
                                  w().lblNCas})
        EXPECT_EQ(scene()[field].text, "") << scene()[field].name;

    game->ToggleTestPanel();
    EXPECT_TRUE(shown(w().FraNascosta));
    random.pick(1, 4);
    game->StartMatch(); // the game goes on with the panel open
    EXPECT_TRUE(shown(w().FraNascosta));
    throwMoves(2, "1");
    nextThrow();
    throwMoves(2, "3", 1, 12);
    EXPECT_EQ(sounds.played(), (std::vector<int>{14, 0, 14, 1}));
    EXPECT_EQ(scene()[w().lblGiocoHVecchio].text, "2");
    EXPECT_EQ(scene()[w().lblGiocoPC].text, "3");
    EXPECT_EQ(scene()[w().lblEsito].text, "S");
    EXPECT_EQ(scene()[w().lblGruppo(1)].back, colors::LightGreen);
    EXPECT_EQ(scene()[w().lblStato(1)].text, "3"); // rock again beats the previous scissors: ">"
    EXPECT_EQ(scene()[w().lblStato(1)].back, colors::LightGreen);
    EXPECT_EQ(scene()[w().lblIniziali(2)].text, "4");
    EXPECT_EQ(scene()[w().lblIniziali(2)].back, colors::LightGreen);
    EXPECT_EQ(scene()[w().lblProvv(1)].text, "2");
    EXPECT_EQ(scene()[w().lblTotaleStato].text, "6");
    EXPECT_EQ(scene()[w().lblSceltaFinale].text, game->model().lblSceltaFinale);
    // The whole chain of the choice: rock predicted (">" after the computer's scissors) with
    // the first draw of six, paper played against it, and the throw it made.
    const std::pair<ElementId, const char*> chain[] = {
        {w().lblGiocoPCVecchio, "3"}, {w().lblGiocoPC, "3"}, {w().lblGiocaPC, "3"},
        {w().lblGiocoHVecchio, "2"},  {w().lblGiocoH, "2"},  {w().lblPrevista, "2"},
        {w().lblEsitoVecchio, "S"},   {w().lblEsito, "S"},   {w().lblSceltaFinale, ">"},
        {w().lblNCas, "1"},           {w().lblTotaleStato, "6"}};
    for (const auto& [id, text] : chain)
        EXPECT_EQ(scene()[id].text, text) << scene()[id].name;
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(scene()[w().lblProvv(k)].text, "2") << k;

    game->ToggleTestPanel();
    EXPECT_FALSE(shown(w().FraNascosta));
    game->ClickOk();
    EXPECT_FALSE(shown(w().FraNascosta));
    game->ToggleTestPanel();
    game->ClickOk();
    EXPECT_FALSE(shown(w().FraNascosta));
}

// With the panel open, an accepted click changes it at once: its handler leaves the new throw
// in the move, outcome and model fields, and moves the green highlights from what the click
// before used to what this one used.
TEST_F(GameTest, TheOpenPanelFollowsEachAcceptedClick)
{
    startUp();
    game->ToggleTestPanel();
    random.pick(1, 4);
    game->StartMatch();
    throwMoves(1, "3"); // scissors against paper: won
    EXPECT_EQ(scene()[w().lblIniziali(1)].back, colors::LightGreen);
    nextThrow();
    throwMoves(2, "2"); // rock against rock: a draw; rock loses to the paper before: "<"
    EXPECT_EQ(sounds.played(), (std::vector<int>{14, 0, 14, 21}));
    ASSERT_TRUE(shown(w().FraNascosta));

    // Rock played by the computer beats a predicted scissors, which would have beaten its
    // paper before: ">".
    const std::pair<ElementId, const char*> fields[] = {
        {w().lblGiocoPC, "2"},        {w().lblGiocoH, "2"},         {w().lblEsito, "P"},
        {w().lblGiocaPC, "2"},        {w().lblPrevista, "1"},       {w().lblSceltaFinale, ">"},
        {w().lblGiocoPCVecchio, "2"}, {w().lblGiocoHVecchio, "2"}, {w().lblEsitoVecchio, "P"}};
    for (const auto& [id, text] : fields)
        EXPECT_EQ(scene()[id].text, text) << scene()[id].name;
    for (const ElementId lit : {w().lblGruppo(1), w().lblIniziali(2), w().lblStato(3)})
        EXPECT_EQ(scene()[lit].back, colors::LightGreen) << scene()[lit].name;
    EXPECT_EQ(scene()[w().lblIniziali(1)].back, colors::White) << "the highlight of the click before";
}

TEST_F(GameTest, ClicksReachTheirHandlersOnlyWhereTheElementIsShown)
{
    startUp();
    const Scene& s = scene();
    EXPECT_EQ(game->Click(w().lblEsc.position()), ClickResult::Quit);
    game->Click(w().lblApriMemoria.position());
    EXPECT_TRUE(shown(w().FraNascosta));
    game->Click(w().cmdOk.position());
    EXPECT_FALSE(shown(w().FraNascosta));
    game->Click(w().cmdOk.position()); // hidden now: nothing happens
    random.pick(1, 4);
    game->Click(w().cmdIniziaPartita.position());
    EXPECT_EQ(state().GiocaH, "Sì");
    computerWillPlay("3");
    game->Click(w().lblClicca(1).position());
    EXPECT_EQ(state().lblGiocoH, "1");
    EXPECT_EQ(sounds.played(), (std::vector<int>{14, 0}));
}

// Esc ends the program whatever else is going on, and ending it saves nothing: the files hold
// what the last whole match wrote.
TEST_F(GameTest, EscEndsTheProgramDuringAThrowAndWithThePanelOpenAndSavesNothing)
{
    startUp();
    const SavedFiles before = savedFiles();
    random.pick(1, 4);
    game->StartMatch();
    EXPECT_EQ(sounds.played(), std::vector<int>{14});
    const int esc = game->elements().lblEsc.position();
    EXPECT_EQ(game->Click(esc), ClickResult::Quit) << "during a throw";
    game->ToggleTestPanel();
    ASSERT_TRUE(shown(w().FraNascosta));
    EXPECT_EQ(game->Click(esc), ClickResult::Quit) << "with the test panel open";
    EXPECT_EQ(state().GiocaH, kOpen);
    const SavedFiles after = savedFiles();
    EXPECT_EQ(after.history, before.history);
    EXPECT_EQ(after.model, before.model);
}

// Every field of the records that the window shows reaches the element named like it.
TEST_F(GameTest, EveryShownFieldReachesItsElement)
{
    startUp();
    struct Shown {
        ElementId element;
        std::string* field;
    };
    MatchState& s = state();
    OpponentModel& m = game->model();
    MatchHistory& h = game->history();
    const Shown fields[] = {
        {w().lblPuntiH, &s.lblPuntiH}, {w().lblPuntiPc, &s.lblPuntiPc},
        {w().lblGiocoPCVecchio, &s.lblGiocoPCVecchio}, {w().lblGiocoPC, &s.lblGiocoPC},
        {w().lblGiocoHVecchio, &s.lblGiocoHVecchio}, {w().lblGiocoH, &s.lblGiocoH},
        {w().lblEsitoVecchio, &s.lblEsitoVecchio}, {w().lblEsito, &s.lblEsito},
        {w().lblGiocaPC, &m.lblGiocaPC}, {w().lblPrevista, &m.lblPrevista}, {w().lblSceltaFinale, &m.lblSceltaFinale},
        {w().lblNCas, &m.lblNCas}, {w().lblTotaleStato, &m.lblTotaleStato},
        {w().lblPartiteVinteH, &h.lblPartiteVinteH}, {w().lblPartiteVintePc, &h.lblPartiteVintePc},
    };
    int n = 0;
    for (const Shown& f : fields)
        *f.field = "v" + std::to_string(++n);
    for (int k = 1; k <= 3; ++k) {
        m.lblIniziali(k) = {"i" + std::to_string(k), 0x010000u * static_cast<Color>(k)};
        m.lblProvv(k) = "p" + std::to_string(k);
    }
    for (int k = 1; k <= 27; ++k)
        m.lblStato(k) = {"s" + std::to_string(k), static_cast<Color>(k)};
    for (int g = 1; g <= 9; ++g)
        m.lblGruppo(g).back = 0x0100u * static_cast<Color>(g);
    for (int k = 1; k <= 20; ++k)
        h.entries(k) = {k % 2 == 0, "1", 0x000100 + k, "g" + std::to_string(k), 100.0f * static_cast<float>(k)};

    game->ShowStateInScene();

    n = 0;
    for (const Shown& f : fields)
        EXPECT_EQ(scene()[f.element].text, "v" + std::to_string(++n)) << scene()[f.element].name;
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(scene()[w().lblIniziali(k)].text, "i" + std::to_string(k));
        EXPECT_EQ(scene()[w().lblIniziali(k)].back, 0x010000u * static_cast<Color>(k));
        EXPECT_EQ(scene()[w().lblProvv(k)].text, "p" + std::to_string(k));
    }
    for (int k : {1, 2, 3, 10, 11, 12, 19, 20, 21}) {
        EXPECT_EQ(scene()[w().lblStato(k)].text, "s" + std::to_string(k));
        EXPECT_EQ(scene()[w().lblStato(k)].back, static_cast<Color>(k));
    }
    for (const int g : kPanelGroups)
        EXPECT_EQ(scene()[w().lblGruppo(g)].back, 0x0100u * static_cast<Color>(g));
    for (int k = 1; k <= 20; ++k) {
        EXPECT_EQ(scene()[w().ShpVittorie(k)].visible, k % 2 == 0);
        EXPECT_EQ(scene()[w().ShpVittorie(k)].fill, static_cast<Color>(0x000100 + k));
        EXPECT_EQ(scene()[w().ShpVittorie(k)].rect.top, 100.0f * static_cast<float>(k));
        EXPECT_EQ(scene()[w().lblGiocate(k)].text, "g" + std::to_string(k));
    }
}
