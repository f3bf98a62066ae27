// A click on a symbol, from the guard to the score, and the timed cycle of throws around it.
#include "media/sound_table.h"
#include "support/game_fixture.h"

using namespace velbrano;
using velbrano::testing::GameTest;

class ThrowTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        startUp();
        // random.pick fixes the next draw at 1 out of 4, so the StartMatch below plays a known
        // opener.
        random.pick(1, 4);
        game->StartMatch();
        // Cleared after StartMatch, so each test's expected cue list holds only what that test
        // causes and never begins with the opener.
        sounds.clear();
    }
};

TEST_F(ThrowTest, PressingStartOpensTheFirstThrow)
{
    // The title carries the match number, which the history's lblPartita also reads as "1".
    EXPECT_EQ(scene()[w().lblScritteVarie.matchTitle].text, "Partita n. 1");
    EXPECT_TRUE(shown(w().lblScritteVarie.matchTitle));
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(shown(w().ShpTempo(k)));
    EXPECT_TRUE(shown(w().lblGo));
    EXPECT_EQ(scene()[w().lblGo].text, "Gioca!");
    EXPECT_FALSE(shown(w().cmdIniziaPartita));
    EXPECT_FALSE(shown(w().ImgVelbrano));
    // GiocaH reads "Sì" while a click is accepted; after a timeout and at a match's end the tests
    // below find it at "No".
    EXPECT_EQ(state().GiocaH, "Sì");
    EXPECT_TRUE(state().TmrTempo.enabled);
    // Only the countdown timer TmrTempo runs while a throw is open.
    EXPECT_EQ(enabledTimers(), 1);
    EXPECT_EQ(game->history().lblPartita, "1");
}

// Every match starts clean, whatever the last one left on the window: the portrait and its
// texts, the last result, counters and pictures go, and the model sees no previous throw.
TEST_F(GameTest, EveryMatchStartsWithTheLastOneCleared)
{
    startUp();
    // startAndCheck runs StartMatch from whatever the previous match left and checks the same
    // cleared window each time; its argument names the scenario in failure traces.
    const auto startAndCheck = [&](const char* after) {
        SCOPED_TRACE(after);
        sounds.clear();
        // The model is copied before the start so the checks can show that StartMatch leaves its
        // working fields untouched.
        const OpponentModel model = game->model();
        random.pick(1, 4);
        game->StartMatch();
        // With pick 1 of 4 the only cue is 14, the first opener; nothing from the previous match
        // is played again.
        EXPECT_EQ(sounds.played(), std::vector<int>{14});
        // The latest draw's working, which the next click overwrites, stays on the panel until then.
        EXPECT_EQ(game->model().lblProvv, model.lblProvv);
        EXPECT_EQ(game->model().lblTotaleStato, model.lblTotaleStato);
        EXPECT_EQ(game->model().lblNCas, model.lblNCas);
        const auto& portrait = w().lblScritteVarie.portrait;
        const ElementId hidden[] = {
            w().ImgVelbrano, portrait(38), portrait(39), portrait(40), portrait(41), w().lblPuntiPc, w().lblPuntiH,
            w().lblScritteVarie.vittoriePc, w().lblScritteVarie.vittorieH, w().lblScritteVarie.punti, w().ImgTempo,
            w().ImgPC, w().ImgH, w().lblPartiteVintePc, w().lblPartiteVinteH, w().cmdIniziaPartita};
        for (const ElementId id : hidden)
            EXPECT_FALSE(shown(id)) << scene()[id].name << "(" << scene()[id].index << ")";
        const ElementId visible[] = {w().lblScritteVarie.matchTitle, w().lblGo, w().ShpTempo(1), w().ShpTempo(2),
                                     w().ShpTempo(3)};
        for (const ElementId id : visible)
            EXPECT_TRUE(shown(id)) << scene()[id].name << "(" << scene()[id].index << ")";
        EXPECT_EQ(scene()[w().lblGo].text, "Gioca!");
        EXPECT_EQ(scene()[w().lblPuntiH].text, "0");
        EXPECT_EQ(scene()[w().lblPuntiPc].text, "0");
        // The throw's fields and the model's choice, as the test panel shows them.
        for (const ElementId field : {w().lblGiocoPCVecchio, w().lblGiocoPC, w().lblGiocaPC, w().lblGiocoHVecchio,
                                      w().lblGiocoH, w().lblPrevista, w().lblEsitoVecchio, w().lblEsito,
                                      w().lblSceltaFinale})
            EXPECT_EQ(scene()[field].text, "") << scene()[field].name;
    };

    startAndCheck("start-up");
    // At 9 a single won throw is the human's tenth point and ends the match.
    state().lblPuntiH = "9";
    throwMoves(2, "1", 1, 2); // won with a click: the throw's fields are all filled
    EXPECT_EQ(state().lblEsitoVecchio, "V");
    savedFiles();
    startAndCheck("a match won with a click");
    // Same for the computer: at 9 the timeout's point ends the match, with runOut(1) fixing its
    // draw.
    state().lblPuntiPc = "9";
    runOut(1); // lost to the clock: the alarm clock stays up
    EXPECT_TRUE(shown(w().ImgTempo));
    savedFiles();
    startAndCheck("a match lost to the clock");

    // The first click of the new match counts the move alone, no transition.
    const OpponentModel before = game->model();
    sounds.clear();
    // Human 3 against "1" loses; the draw 1 of 12 plays cue 1, the drawn number itself, and
    // lblIniziali(3) counts the human's move 3.
    throwMoves(3, "1", 1, 12);
    EXPECT_EQ(sounds.played(), std::vector<int>{1});
    // The copy was taken after the start, so an unchanged lblStato shows that this first click
    // counts no transition, even though the previous match ended with a resolved throw.
    EXPECT_EQ(game->model().lblStato, before.lblStato);
    EXPECT_EQ(game->model().lblIniziali(3).text, "3");
}

// Each draw r of 4 must play the r-th entry of cue::Openers; a fresh fixture for each draw makes
// every start the first one.
TEST(OpeningSound, TheDrawOfFourChoosesAmongTheFourOpeners)
{
    for (int r = 1; r <= 4; ++r) {
        // TEST gives no fixture, so one is built by hand; TestBody must be overridden to make the
        // subclass concrete.
        struct Fixture : GameTest { void TestBody() override {} } f;
        f.SetUp();
        f.startUp();
        f.random.pick(r, 4);
        f.game->StartMatch();
        EXPECT_EQ(f.sounds.played(), std::vector<int>{cue::Openers[static_cast<std::size_t>(r - 1)]});
    }
}

TEST_F(ThrowTest, AClickWhileNoThrowIsOpenChangesNothing)
{
    // Resolving a throw closes it and starts the TmrGioca pause; no click is accepted until the
    // next throw opens.
    throwMoves(2, "1"); // resolve one, so the throw is closed
    const MatchState before = state();
    const OpponentModel model = game->model();
    // random.drawn counts the draws taken; an unchanged count shows the ignored click consumed
    // none, which would otherwise shift every scripted pick after it.
    const int drawn = random.drawn;
    sounds.clear();
    game->ClickSymbol(3);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(game->model(), model);
    EXPECT_EQ(random.drawn, drawn);
    // The check covers every recorded call, not just the cues reported by played().
    EXPECT_TRUE(sounds.calls.empty());
}

// Each of the three symbols, clicked where it lies in the window, plays its own move.
TEST_F(ThrowTest, EachSymbolClickedInTheWindowPlaysItsMove)
{
    for (int k = 1; k <= 3; ++k) {
        const std::string move = std::to_string(k);
        // The computer is made to play the human's own move, so each click is a draw and plays
        // cue::DrawnOn of that move: 20, 21, 22.
        computerWillPlay(move); // a draw: no point, the move's own sound
        // Click goes through the window position of lblClicca(k), so it also checks that
        // hit-testing maps each label to its move.
        EXPECT_EQ(game->Click(w().lblClicca(k).position()), ClickResult::Handled);
        EXPECT_EQ(state().lblGiocoH, move);
        if (k < 3)
            nextThrow();
    }
    // The 14s between the draw cues come from nextThrow, which runs only after the first two
    // clicks.
    EXPECT_EQ(sounds.played(), (std::vector<int>{20, 14, 21, 14, 22}));
}

// Only the three symbols call it, with 1 to 3; anything else must not reach the model's tables.
TEST_F(ThrowTest, AnIndexOutsideTheThreeSymbolsIsIgnored)
{
    const MatchState before = state();
    const OpponentModel model = game->model();
    // 0 and 4 lie just outside 1..3 and -1 is negative; each must leave state, model and sounds
    // exactly as they were.
    for (int index : {0, 4, -1}) {
        game->ClickSymbol(index);
        EXPECT_EQ(state(), before) << index;
        EXPECT_EQ(game->model(), model) << index;
    }
    EXPECT_TRUE(sounds.calls.empty());
}

TEST_F(ThrowTest, FirstThrowIsChosenFromTheMoveCountsAndFillsTheThrowFields)
{
    // Human 1 against computer "3" is a throw the human wins ("V").
    throwMoves(1, "3");
    // On a match's first throw lblSceltaFinale stays empty, because the choice comes from the move
    // counts alone.
    EXPECT_EQ(game->model().lblSceltaFinale, ""); // no previous throw: drawn from the move counts
    EXPECT_EQ(state().lblGiocoH, "1");
    EXPECT_EQ(state().lblGiocoPC, "3");
    EXPECT_EQ(state().lblEsito, "V");
    // The "Vecchio" fields already hold this throw once it resolves; the next click's model reads
    // them as the previous throw.
    EXPECT_EQ(state().lblGiocoHVecchio, "1");
    EXPECT_EQ(state().lblGiocoPCVecchio, "3");
    EXPECT_EQ(state().lblEsitoVecchio, "V");
    EXPECT_FALSE(shown(w().lblScritteVarie.matchTitle));
    // A human point plays cue 0 and takes no draw.
    EXPECT_EQ(sounds.played(), std::vector<int>{0});
}

TEST_F(ThrowTest, RockAgainstScissorsGivesTheHumanAPoint)
{
    // Starting at 3 shows the point is added to the existing score: "3" becomes "4".
    state().lblPuntiH = "3";
    throwMoves(2, "1");
    EXPECT_EQ(state().lblEsito, "V");
    // The scorer's picture carries the "H" suffix, here 2H.jpg, while the computer's stays plain;
    // a computer point uses "Pc" instead.
    EXPECT_EQ(scene()[w().ImgH].picture, UnderBase(base(), "/Velbrano/Immagini/2H.jpg"));
    EXPECT_EQ(scene()[w().ImgPC].picture, UnderBase(base(), "/Velbrano/Immagini/1.jpg"));
    EXPECT_EQ(state().lblPuntiH, "4");
    EXPECT_EQ(scene()[w().lblPuntiH].text, "4");
    // Light green marks the scorer's counter, light yellow the other one.
    EXPECT_EQ(scene()[w().lblPuntiH].back, colors::LightGreen);
    EXPECT_EQ(scene()[w().lblPuntiPc].back, colors::LightYellow);
    EXPECT_TRUE(shown(w().lblPuntiH) && shown(w().lblPuntiPc) && shown(w().lblScritteVarie.punti));
    EXPECT_TRUE(shown(w().ImgH) && shown(w().ImgPC));
    EXPECT_EQ(sounds.played(), std::vector<int>{0});
    // The click stopped TmrTempo, so the TmrGioca pause is the only timer left running.
    EXPECT_TRUE(state().TmrGioca.enabled);
    EXPECT_EQ(enabledTimers(), 1);
}

TEST_F(ThrowTest, TheComputerScoresWithATauntChosenByTheDrawOfTwelve)
{
    // Human 3 against "1" loses; the draw 7 of 12 chooses the taunt, and the cue played is the
    // drawn number, 7.
    throwMoves(3, "1", 7, 12);
    EXPECT_EQ(state().lblEsito, "S");
    EXPECT_EQ(state().lblPuntiPc, "1");
    EXPECT_EQ(scene()[w().lblPuntiPc].text, "1");
    EXPECT_EQ(scene()[w().lblPuntiH].text, "0");
    EXPECT_EQ(scene()[w().ImgH].picture, UnderBase(base(), "/Velbrano/Immagini/3.jpg"));
    EXPECT_EQ(scene()[w().ImgPC].picture, UnderBase(base(), "/Velbrano/Immagini/1Pc.jpg"));
    EXPECT_EQ(scene()[w().lblPuntiH].back, colors::LightYellow);
    // Compared with a human point the colours swap: the computer's counter is light red, the
    // human's light yellow.
    EXPECT_EQ(scene()[w().lblPuntiPc].back, colors::LightRed);
    EXPECT_EQ(sounds.played(), std::vector<int>{7});
}

TEST_F(ThrowTest, ADrawOnTheFirstThrowScoresNothing)
{
    // A draw leaves both scores at "0" and both counters hidden, while a scored throw shows both.
    throwMoves(2, "2");
    EXPECT_EQ(state().lblEsito, "P");
    EXPECT_EQ(state().lblPuntiH, "0");
    EXPECT_EQ(state().lblPuntiPc, "0");
    EXPECT_FALSE(shown(w().lblPuntiH));
    EXPECT_FALSE(shown(w().lblPuntiPc));
    EXPECT_EQ(scene()[w().ImgH].picture, UnderBase(base(), "/Velbrano/Immagini/2.jpg"));
    EXPECT_EQ(scene()[w().ImgPC].picture, UnderBase(base(), "/Velbrano/Immagini/2.jpg"));
    EXPECT_TRUE(shown(w().ImgH) && shown(w().ImgPC));
    // Cue 21 is cue::DrawnOn(2), the draw on move 2.
    EXPECT_EQ(sounds.played(), std::vector<int>{21});
}

TEST_F(ThrowTest, DrawsPlayTheSoundOfTheirMove)
{
    for (int move = 1; move <= 3; ++move) {
        sounds.clear();
        throwMoves(move, std::to_string(move));
        EXPECT_EQ(sounds.played(), std::vector<int>{cue::DrawnOn(move)});
        nextThrow();
        // nextThrow adds 14 after the draw's own cue.
        EXPECT_EQ(sounds.played(), (std::vector<int>{cue::DrawnOn(move), 14}));
    }
}

TEST_F(ThrowTest, TheTenthPointsPlayTheirOwnSounds)
{
    // Each case gives the draw taken at the tenth point, out of n, and the cue it must produce;
    // the StartMatch that follows adds only 14.
    struct Case { int draw; int n; int sound; };
    // Human's tenth point: draw 1 of 2 plays 16, 2 of 2 plays 17.
    for (const Case& c : {Case{1, 2, 16}, Case{2, 2, 17}}) {
        // The score is set back to 9 on each pass, since every new match starts its counters at
        // "0".
        state().lblPuntiH = "9";
        sounds.clear();
        throwMoves(1, "3", c.draw, c.n);
        EXPECT_EQ(sounds.played(), std::vector<int>{c.sound});
        EXPECT_EQ(state().lblVittoria, "H");
        random.pick(1, 4);
        game->StartMatch();
        EXPECT_EQ(sounds.played(), (std::vector<int>{c.sound, 14}));
    }
    // Computer's tenth point: a draw from 1 to 6 of 12 plays 18, from 7 plays 19.
    for (const Case& c : {Case{6, 12, 18}, Case{7, 12, 19}}) {
        state().lblPuntiPc = "9";
        sounds.clear();
        // Human 1 against "2" loses, giving the computer its tenth point.
        throwMoves(1, "2", c.draw, c.n);
        EXPECT_EQ(sounds.played(), std::vector<int>{c.sound});
        EXPECT_EQ(state().lblVittoria, "Pc");
        random.pick(1, 4);
        game->StartMatch();
        EXPECT_EQ(sounds.played(), (std::vector<int>{c.sound, 14}));
    }
    savedFiles(); // four matches ended; the bytes of a save are checked with the match's end
}

TEST_F(ThrowTest, TheComputersTenthPointEndsTheMatch)
{
    state().lblPuntiPc = "9";
    // Draw 3 of 12 lies in 1..6, so the defeat cue is 18.
    throwMoves(1, "2", 3, 12);
    EXPECT_EQ(state().lblPuntiPc, "10");
    EXPECT_EQ(state().lblVittoria, "Pc");
    EXPECT_EQ(sounds.played(), std::vector<int>{18});
    EXPECT_EQ(scene()[w().lblGo].text, "Hai perso!");
    EXPECT_TRUE(shown(w().cmdIniziaPartita));
    EXPECT_TRUE(shown(w().lblScritteVarie.vittoriePc)); // the computer's "Vittorie"
    EXPECT_FALSE(shown(w().lblScritteVarie.vittorieH));
    // ShpVittorie(1) is filled MarkerRed for this first match, lost to the computer.
    EXPECT_EQ(scene()[w().ShpVittorie(1)].fill, colors::MarkerRed);
    // No timer runs once the match is over; play goes on only through the start button.
    EXPECT_EQ(enabledTimers(), 0);
    EXPECT_EQ(state().GiocaH, "No");
    EXPECT_EQ(game->history().lblPartiteVintePc, "1");
    // The history file's first line is the match number and its third the position "-10", human
    // points minus computer points: 0 - 10.
    EXPECT_EQ(FirstLines(savedFiles().history, 5), "\"1\"\r\n#TRUE#\r\n\"-10\"\r\n255\r\n\"1\"\r\n");
}

TEST_F(ThrowTest, EveryResolvedThrowResetsTheCountdown)
{
    // Ticks 0 to 3 cover every countdown value short of running out when the click comes; a fourth
    // tick would time the throw out.
    for (int ticks = 0; ticks <= 3; ++ticks) {
        sounds.clear();
        for (int t = 0; t < ticks; ++t)
            fire(TimerId::Tempo);
        throwMoves(1, "1");
        // Whatever the countdown showed, a resolved throw sets lblTempo back to kCountdownStart.
        EXPECT_EQ(state().lblTempo, kCountdownStart) << ticks;
        for (int k = 1; k <= 3; ++k)
            EXPECT_FALSE(shown(w().ShpTempo(k)));
        EXPECT_FALSE(shown(w().lblGo));
        EXPECT_FALSE(state().TmrTempo.enabled);
        nextThrow();
        // One 13 per tick, then 20 for the draw on move 1 and 14 for the next throw; two ticks,
        // for instance, give {13, 13, 20, 14}.
        std::vector<int> expected(static_cast<std::size_t>(ticks), 13);
        expected.insert(expected.end(), {20, 14});
        EXPECT_EQ(sounds.played(), expected) << ticks;
    }
}

TEST_F(ThrowTest, TheNextThrowOpensWithPicturesAndCountersHidden)
{
    throwMoves(2, "1");
    sounds.clear();
    // nextThrow(2) plays cue 23, while the plain call plays 14 and nextThrow(3) plays 24.
    nextThrow(2);
    EXPECT_EQ(state().GiocaH, "Sì");
    // The new throw hides the previous throw's pictures and counters and shows all three countdown
    // circles again.
    EXPECT_FALSE(shown(w().ImgH) || shown(w().ImgPC) || shown(w().lblPuntiH) || shown(w().lblPuntiPc) ||
                 shown(w().lblScritteVarie.punti));
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(shown(w().ShpTempo(k)));
    EXPECT_TRUE(shown(w().lblGo));
    EXPECT_TRUE(state().TmrTempo.enabled);
    EXPECT_EQ(enabledTimers(), 1);
    EXPECT_EQ(sounds.played(), std::vector<int>{23});
}

TEST_F(ThrowTest, AThrowLeftAloneRunsOutAndResumes)
{
    // Each tick hides one more circle, ShpTempo(1) first; the circles with a higher index stay
    // shown.
    const int hiddenAtTick[] = {1, 2, 3}; // right circle first
    for (int tick = 1; tick <= 3; ++tick) {
        sounds.clear();
        fire(TimerId::Tempo);
        // lblTempo counts 4 - tick: "3", "2", "1".
        EXPECT_EQ(state().lblTempo, std::to_string(4 - tick));
        EXPECT_FALSE(shown(w().ShpTempo(hiddenAtTick[tick - 1])));
        for (int k = hiddenAtTick[tick - 1] + 1; k <= 3; ++k)
            EXPECT_TRUE(shown(w().ShpTempo(k)));
        EXPECT_EQ(sounds.played(), std::vector<int>{13});
    }
    sounds.clear();
    // Pick 2 of 2 selects "Tempo scaduto!"; pick 1 of 2 gives "Troppo tardi!", as
    // TheOtherTimeoutMessage shows.
    random.pick(2, 2);
    // The fourth tick runs the throw out: the computer scores, the countdown resets and
    // TmrRiprendi takes over from TmrTempo.
    fire(TimerId::Tempo);
    EXPECT_EQ(state().GiocaH, "No");
    EXPECT_EQ(state().lblTempo, kCountdownStart);
    EXPECT_TRUE(shown(w().ImgTempo));
    EXPECT_EQ(state().lblPuntiPc, "1");
    EXPECT_EQ(scene()[w().lblPuntiPc].back, colors::LightRed);
    EXPECT_EQ(scene()[w().lblPuntiH].back, colors::LightYellow);
    EXPECT_TRUE(shown(w().lblPuntiPc) && shown(w().lblPuntiH) && shown(w().lblScritteVarie.punti));
    EXPECT_EQ(scene()[w().lblGo].text, "Tempo scaduto!");
    EXPECT_EQ(scene()[w().lblGo].back, colors::LightRed);
    EXPECT_TRUE(shown(w().lblGo));
    EXPECT_EQ(sounds.played(), std::vector<int>{15});
    EXPECT_TRUE(state().TmrRiprendi.enabled);
    EXPECT_EQ(enabledTimers(), 1);

    // A click during the timeout message is ignored.
    game->ClickSymbol(1);
    // An empty lblGiocoH shows that the click recorded no move.
    EXPECT_EQ(state().lblGiocoH, "");

    sounds.clear();
    // resume(4) plays cue 25, while the plain resume() plays 14.
    resume(4);
    EXPECT_EQ(state().GiocaH, "Sì");
    EXPECT_EQ(scene()[w().lblGo].text, "Gioca!");
    EXPECT_EQ(scene()[w().lblGo].back, colors::LightGreen);
    EXPECT_TRUE(shown(w().lblGo));
    // Resuming hides the alarm clock and the score counters again.
    EXPECT_FALSE(shown(w().ImgTempo) || shown(w().lblPuntiPc) || shown(w().lblPuntiH) || shown(w().lblScritteVarie.punti));
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(shown(w().ShpTempo(k)));
    EXPECT_EQ(sounds.played(), std::vector<int>{25});
    EXPECT_TRUE(state().TmrTempo.enabled);
    EXPECT_EQ(enabledTimers(), 1);
}

TEST_F(ThrowTest, TheOtherTimeoutMessage)
{
    for (int t = 0; t < 3; ++t)
        fire(TimerId::Tempo);
    random.pick(1, 2);
    fire(TimerId::Tempo);
    EXPECT_EQ(scene()[w().lblGo].text, "Troppo tardi!");
    // Three 13s from the ticks, then 15 at the timeout, the same cue as with the other message.
    EXPECT_EQ(sounds.played(), (std::vector<int>{13, 13, 13, 15}));
}

TEST_F(ThrowTest, ATimeoutOnTheFirstThrowLeavesTheModelsFieldsAlone)
{
    const OpponentModel model = game->model();
    // A timeout on the first throw records no move and fills no "Vecchio" field, so the model is
    // left as it was.
    runOut();
    EXPECT_EQ(state().lblEsitoVecchio, "");
    EXPECT_EQ(state().lblGiocoH, "");
    EXPECT_EQ(game->model(), model);
    EXPECT_FALSE(shown(w().lblScritteVarie.matchTitle));
    resume();
    // After the resume the click still counts as the match's first: lblSceltaFinale stays empty
    // and the human's move 2 is counted in lblIniziali(2).
    throwMoves(2, "3", 1, 12);
    EXPECT_EQ(game->model().lblSceltaFinale, ""); // still the first throw for the model
    EXPECT_EQ(game->model().lblIniziali(2).text, "3");
    // 13 three times and 15 from the timeout, 14 from the resume, then 1 for the taunt drawn 1 of
    // 12.
    EXPECT_EQ(sounds.played(), (std::vector<int>{13, 13, 13, 15, 14, 1}));
}

// A timeout between two clicks changes none of the fields the model reads at the next click,
// nor the model itself: the next click is still related to the last resolved throw.
TEST_F(ThrowTest, ATimeoutAfterAResolvedThrowKeepsItForTheModel)
{
    throwMoves(2, "1");
    nextThrow();
    const MatchState before = state();
    const OpponentModel model = game->model();
    // ASSERT stops the test if the won throw did not paint the human counter green, because the
    // next check relies on the timeout overwriting it.
    ASSERT_EQ(scene()[w().lblPuntiH].back, colors::LightGreen);
    runOut();
    // The point goes to the computer, whatever the colours of the throw before.
    EXPECT_EQ(scene()[w().lblPuntiH].back, colors::LightYellow);
    EXPECT_EQ(scene()[w().lblPuntiPc].back, colors::LightRed);
    // Member pointers let one loop compare, before and after the timeout, each throw field the
    // model reads.
    for (const auto field : {&MatchState::lblGiocoH, &MatchState::lblGiocoPC, &MatchState::lblEsito,
                             &MatchState::lblGiocoHVecchio, &MatchState::lblGiocoPCVecchio,
                             &MatchState::lblEsitoVecchio, &MatchState::lblVolte})
        EXPECT_EQ(state().*field, before.*field);
    EXPECT_EQ(game->model(), model);
    resume();
    throwMoves(2, "3", 1, 12); // rock again after the won throw on the computer's scissors: ">"
    // A previous throw now exists, so the choice comes from the transition counters and
    // lblSceltaFinale is filled.
    EXPECT_NE(game->model().lblSceltaFinale, "");
    // The transition of this click is counted in lblStato(1), which now reads "3".
    EXPECT_EQ(game->model().lblStato(1).text, "3");
    // 0 for the human point, 14 next throw, 13 three times and 15 timeout, 14 resume, 1 taunt.
    EXPECT_EQ(sounds.played(), (std::vector<int>{0, 14, 13, 13, 13, 15, 14, 1}));
}

TEST_F(ThrowTest, ATimeoutWithTheComputerAtNineLosesTheMatch)
{
    state().lblPuntiPc = "9";
    for (int t = 0; t < 3; ++t)
        fire(TimerId::Tempo);
    sounds.clear();
    // Draw 9 of 12 lies in 7..12, so the defeat cue is 19; when the point ends the match, neither
    // a timeout message nor its 15 is played.
    random.pick(9, 12);
    fire(TimerId::Tempo);
    EXPECT_EQ(state().lblPuntiPc, "10");
    EXPECT_EQ(scene()[w().lblGo].text, "Hai perso!");
    EXPECT_EQ(sounds.played(), std::vector<int>{19});
    EXPECT_EQ(FirstLines(savedFiles().history, 5), "\"1\"\r\n#TRUE#\r\n\"-10\"\r\n255\r\n\"1\"\r\n");
    EXPECT_EQ(state().lblVittoria, "Pc");
    // No resume is scheduled, because the end of the match stops every timer.
    EXPECT_FALSE(state().TmrRiprendi.enabled);
    EXPECT_EQ(enabledTimers(), 0);
    EXPECT_TRUE(shown(w().cmdIniziaPartita));
}

// The timeout that gives the computer its tenth point sounds like any other tenth point of
// the computer's: draws 1 to 6 of twelve play "Sconfitta1.wav", 7 to 12 "Sconfitta2.wav".
TEST(TimeoutDefeat, TheDrawOfTwelveChoosesTheSound)
{
    // The draws 1, 6, 7 and 12 pin both edges of the two ranges.
    for (const auto& [draw, sound] : {std::pair{1, 18}, {6, 18}, {7, 19}, {12, 19}}) {
        struct Fixture : GameTest { void TestBody() override {} } f;
        f.SetUp();
        f.startUp();
        f.random.pick(1, 4);
        f.game->StartMatch();
        f.state().lblPuntiPc = "9";
        f.runOut(draw);
        // The list starts with 14 from this fixture's own StartMatch, then three ticks before the
        // defeat cue.
        EXPECT_EQ(f.sounds.played(), (std::vector<int>{14, 13, 13, 13, sound})) << "draw " << draw;
        f.savedFiles();
    }
}

TEST_F(ThrowTest, TenTimeoutsLoseZeroToTen)
{
    std::vector<int> expected;
    for (int point = 1; point <= 10; ++point) {
        // Each runOut(2) gives the computer a point; the first nine are resumed, and the tenth
        // ends the match with draw 2 of 12, hence 18 in place of 15.
        runOut(2);
        if (point < 10) {
            resume();
            // Each of the first nine points: three ticks, the timeout cue 15, then 14 from the
            // resume.
            expected.insert(expected.end(), {13, 13, 13, 15, 14});
        }
    }
    expected.insert(expected.end(), {13, 13, 13, 18});
    EXPECT_EQ(sounds.played(), expected);
    EXPECT_EQ(state().lblPuntiH, "0");
    EXPECT_EQ(state().lblPuntiPc, "10");
    // entries(1) holds this match with position "-10": the human scored none of the ten.
    EXPECT_EQ(game->history().entries(1).lblPosizione, "-10");
    EXPECT_EQ(FirstLines(savedFiles().history, 5), "\"1\"\r\n#TRUE#\r\n\"-10\"\r\n255\r\n\"1\"\r\n");
    EXPECT_EQ(enabledTimers(), 0);
}

// After a lost match the next match's "Gioca!" stands on light red, throw after throw and
// through a timeout, until the resume after it paints it light green; after a won match it is
// light green from the start.
TEST_F(ThrowTest, ThePromptKeepsTheColourOfTheLastResult)
{
    state().lblPuntiPc = "9";
    // Human 1 against "2" with the computer at 9 loses the match; draw 1 of 12 plays 18.
    throwMoves(1, "2", 1, 12); // lost
    random.pick(1, 4);
    game->StartMatch();
    EXPECT_EQ(scene()[w().lblGo].text, "Gioca!");
    EXPECT_EQ(scene()[w().lblGo].back, colors::LightRed);
    // Human 1 against "3" wins the throw (cue 0) but leaves the prompt's colour alone.
    throwMoves(1, "3"); // a throw won
    nextThrow();
    EXPECT_EQ(scene()[w().lblGo].back, colors::LightRed) << "after a resolved throw";
    runOut();
    EXPECT_EQ(scene()[w().lblGo].back, colors::LightRed) << "at the timeout";
    resume();
    EXPECT_EQ(scene()[w().lblGo].text, "Gioca!");
    EXPECT_EQ(scene()[w().lblGo].back, colors::LightGreen) << "after the resume";

    state().lblPuntiH = "9";
    // A tenth human point on draw 1 of 2 (cue 16) wins this match, so the next start paints the
    // prompt light green.
    throwMoves(1, "3", 1, 2); // won
    random.pick(1, 4);
    game->StartMatch();
    EXPECT_EQ(scene()[w().lblGo].back, colors::LightGreen);
    // 18 defeat, 14 start, 0 point, 14 next throw, 13 three times and 15 timeout, 14 resume, 16
    // victory, 14 start.
    EXPECT_EQ(sounds.played(), (std::vector<int>{18, 14, 0, 14, 13, 13, 13, 15, 14, 16, 14}));
    savedFiles(); // the bytes of a save are checked with the match's end
}

TEST_F(ThrowTest, EventsOutsideTheirStateAreIgnored)
{
    // Start button and stray ticks during an open throw.
    const MatchState before = state();
    game->StartMatch();
    game->TickGioca();
    game->TickRiprendi();
    EXPECT_EQ(state(), before);
    // The ignored start did not count a second match.
    EXPECT_EQ(game->history().lblPartita, "1");

    // The start button while a resolved throw or a timeout is shown.
    throwMoves(2, "1");
    const MatchState showingThrow = state();
    game->StartMatch();
    game->TickRiprendi();
    EXPECT_EQ(state(), showingThrow);
    nextThrow();
    runOut();
    const MatchState showingTimeout = state();
    game->StartMatch();
    game->TickGioca();
    EXPECT_EQ(state(), showingTimeout);
    EXPECT_EQ(game->history().lblPartita, "1");
    // Only the scripted steps' cues are heard: 0 and 14, then three ticks and 15; the ignored
    // events add none.
    EXPECT_EQ(sounds.played(), (std::vector<int>{0, 14, 13, 13, 13, 15}));
}

// A whole match as the player meets it: sounds and pictures throw after throw, and never
// more than one timer running.
TEST_F(ThrowTest, AScriptedMatchPlaysItsSoundsAndPicturesInOrder)
{
    // Each step gives the human's move, the computer's move, the draw pick of n (both 0 on throws
    // that take no draw), the expected cue and the two picture names.
    struct Step { int human; const char* computer; int pick; int n; int sound; const char* imgH; const char* imgPC; };
    // The human scores ten of the thirteen throws and the computer two, with one draw, so the
    // match ends 10 to 2.
    const Step steps[] = {
        {2, "1", 0, 0, 0, "2H", "1"},    // human scores
        {2, "2", 0, 0, 21, "2", "2"},    // draw
        {3, "1", 5, 12, 5, "3", "1Pc"},  // computer scores, taunt 5
        {1, "3", 0, 0, 0, "1H", "3"},
        {1, "3", 0, 0, 0, "1H", "3"},
        {3, "2", 0, 0, 0, "3H", "2"},
        {3, "2", 0, 0, 0, "3H", "2"},
        {2, "3", 12, 12, 12, "2", "3Pc"},
        {2, "1", 0, 0, 0, "2H", "1"},
        {2, "1", 0, 0, 0, "2H", "1"},
        {1, "3", 0, 0, 0, "1H", "3"},
        {1, "3", 0, 0, 0, "1H", "3"},
        {3, "2", 2, 2, 17, "3H", "2"},   // the tenth point
    };
    for (const Step& step : steps) {
        sounds.clear();
        throwMoves(step.human, step.computer, step.pick, step.n);
        EXPECT_EQ(sounds.played(), std::vector<int>{step.sound});
        EXPECT_EQ(scene()[w().ImgH].picture, UnderBase(base(), "/Velbrano/Immagini/") + step.imgH + ".jpg");
        EXPECT_EQ(scene()[w().ImgPC].picture, UnderBase(base(), "/Velbrano/Immagini/") + step.imgPC + ".jpg");
        EXPECT_LE(enabledTimers(), 1);
        // TmrGioca runs only after a throw that did not end the match, so the last step skips
        // nextThrow.
        if (state().TmrGioca.enabled) {
            sounds.clear();
            nextThrow(3);
            EXPECT_EQ(sounds.played(), std::vector<int>{24});
            EXPECT_EQ(enabledTimers(), 1);
        }
    }
    EXPECT_EQ(state().lblPuntiH, "10");
    EXPECT_EQ(state().lblPuntiPc, "2");
    EXPECT_EQ(scene()[w().lblGo].text, "Hai vinto!");
    EXPECT_EQ(game->history().entries(1).lblPosizione, "8");
    // Position "8" is 10 - 2.
    EXPECT_EQ(FirstLines(savedFiles().history, 5), "\"1\"\r\n#TRUE#\r\n\"8\"\r\n49152\r\n\"1\"\r\n");
    EXPECT_EQ(enabledTimers(), 0);
}

TEST_F(ThrowTest, TheTimerServiceHearsEveryChange)
{
    // Clearing the recorded changes keeps only those made by this throw and the next.
    timers.changes.clear();
    throwMoves(2, "1");
    nextThrow();
    EXPECT_EQ(sounds.played(), (std::vector<int>{0, 14}));
    const std::vector<std::pair<TimerId, bool>> expected = {
        {TimerId::Tempo, false}, {TimerId::Gioca, true}, {TimerId::Gioca, false}, {TimerId::Tempo, true}};
    EXPECT_EQ(timers.changes, expected);
}
