/*
 * Runs the game against the opponent model. Game owns the match state, the model, the match
 * history and the scene, and the handlers that change the state end by copying it into the scene
 * with ShowStateInScene. StartUp loads the saved data and sounds. StartMatch opens a throw and
 * starts the Tempo countdown. ClickSymbol resolves a throw and then either ends the match or
 * starts the Gioca timer, whose tick reopens play; a countdown that reaches zero gives the point
 * to the computer, and the Riprendi timer reopens play. GiocaH and the enabled flags of the three
 * timers decide which calls take effect, and EndMatch records and saves each result.
 */
#include "app/game.h"

#include "engine/clock_pick.h"
#include "media/move_pictures.h"
#include "media/sound_table.h"
#include "storage/saved_files.h"
#include "window/design_scene.h"
#include "window/scale_to_screen.h"
#include "window/test_panel.h"

namespace velbrano {

Game::Game(GamePorts ports)
    : m_ports(ports), m_scene(DesignScene(m_elements))
{
    ShowStateInScene();
}

// Every random pick goes through here, so the seeded generator and the clock port are drawn on in
// one shared order.
int Game::ClockPick(int n) { return velbrano::ClockPick(n, m_ports.random, m_ports.clock); }

void Game::StartUp(std::uint32_t seed, const std::function<std::string()>& locateDataFolder)
{
    // The generator is seeded before any pick is drawn, so the same seed gives the same sequence
    // from the first throw.
    m_ports.random.seed(seed);
    m_lblDir = locateDataFolder();
    LoadMatchHistory(m_lblDir, m_history);
    LoadOpponentModel(m_lblDir, m_model);

    // The test panel goes into the scene before any scaling, so ScaleToScreen acts on it along
    // with the rest.
    PlaceTestPanel(m_scene, m_elements);

    const float height = m_ports.screen.heightTwips();
    if (NeedsScaling(height))
        ScaleToScreen(m_scene, m_ports.screen.widthTwips(), height);
    // The markers are placed with the vertical scale even when NeedsScaling says no; EndMatch
    // passes the same scale to Record.
    m_history.PlaceMarkers(VerticalScale(height));

    // Sounds open from the data folder, so this must follow locateDataFolder, and the greeting cue
    // below needs them open.
    OpenSounds(m_ports.sounds, m_lblDir);
    playSound(cue::Vittoria1);
    ShowStateInScene();
}

void Game::StartMatch()
{
    // The button exists only between matches; a stray call in any other state is ignored.
    if (m_state.GiocaH != kClosed || m_state.TmrGioca.enabled || m_state.TmrTempo.enabled ||
        m_state.TmrRiprendi.enabled)
        return;

    const WindowElements& w = m_elements;
    hide(w.ImgVelbrano);
    const auto& portrait = w.lblScritteVarie.portrait;
    for (int k = portrait.first(); k <= portrait.last(); ++k)
        hide(portrait(k));
    m_state.lblPuntiPc = "0";
    hide(w.lblPuntiPc);
    m_state.lblPuntiH = "0";
    hide(w.lblPuntiH);
    hide(w.lblScritteVarie.vittoriePc);
    hide(w.lblScritteVarie.vittorieH);
    hide(w.lblScritteVarie.punti);
    hide(w.ImgTempo);
    hide(w.ImgPC);
    hide(w.ImgH);
    hide(w.lblPartiteVintePc);
    hide(w.lblPartiteVinteH);
    show(w.lblScritteVarie.matchTitle);
    hide(w.lblGo);
    setText(w.lblGo, "Gioca!");
    // Clears the last throws and outcomes, along with the model's last pick, prediction and
    // choice, so the new match starts with empty labels.
    for (std::string* field : {&m_state.lblGiocoPCVecchio, &m_state.lblGiocoPC, &m_model.lblGiocaPC,
                               &m_state.lblGiocoHVecchio, &m_state.lblGiocoH, &m_model.lblPrevista,
                               &m_state.lblEsitoVecchio, &m_state.lblEsito, &m_model.lblSceltaFinale})
        field->clear();
    hide(w.cmdIniziaPartita);
    m_state.GiocaH = kOpen;
    setTimer(TimerId::Tempo, true);
    showCircles();
    show(w.lblGo);
    playOpeningSound();
    // lblPartita is counted here, before the match title is built from it.
    CountMatch(m_history.lblPartita);
    setText(w.lblScritteVarie.matchTitle, "Partita n. " + m_history.lblPartita);
    ShowStateInScene();
}

void Game::ClickSymbol(int index)
{
    // A throw is accepted only while one is open and only for indexes 1 to 3. A click during the
    // pause after a throw or after a timeout does nothing.
    if (m_state.GiocaH != kOpen || index < 1 || index > 3)
        return;
    const WindowElements& w = m_elements;
    hide(w.lblScritteVarie.matchTitle);
    // presentThrow reads lblGiocoH, lblGiocoPC and lblEsito from the state that these two calls
    // have just been given.
    PlayModel(m_model, m_state, index, [this](int n) { return ClockPick(n); });
    RecordThrow(m_state, index);
    presentThrow();

    show(w.ImgH);
    show(w.ImgPC);
    m_state.GiocaH = kClosed;
    for (int k = 1; k <= 3; ++k)
        hide(w.ShpTempo(k));
    hide(w.lblGo);
    setTimer(TimerId::Tempo, false);
    // The countdown is reset here because TickTempo lowers whatever value it holds when Tempo next
    // starts.
    m_state.lblTempo = kCountdownStart;

    // Each throw gives at most one point, so at most one side can reach ten here. With neither at
    // ten, the Gioca timer's tick reopens the next throw.
    if (IsTen(m_state.lblPuntiH)) {
        m_state.lblVittoria = "H";
        EndMatch();
    } else if (IsTen(m_state.lblPuntiPc)) {
        m_state.lblVittoria = "Pc";
        EndMatch();
    } else {
        setTimer(TimerId::Gioca, true);
    }
    ShowStateInScene();
}

// Pictures, point and sound of a resolved throw.
void Game::presentThrow()
{
    const std::string& human = m_state.lblGiocoH;
    const std::string& computer = m_state.lblGiocoPC;
    const PictureCue cue = PictureCueOf(human, computer);
    LoadMovePicture(MovePicture::ImgH, cue.human);
    LoadMovePicture(MovePicture::ImgPC, cue.computer);

    // "P" marks a drawn throw: no point is given, and the sound is chosen by the human's throw,
    // whose text starts with its digit.
    if (m_state.lblEsito == "P") {
        playSound(cue::DrawnOn(human[0] - '0'));
        return;
    }
    // "V" means the human scored; any other outcome gives the point to the computer.
    const bool humanScores = m_state.lblEsito == "V";
    AddPoint(humanScores ? m_state.lblPuntiH : m_state.lblPuntiPc);
    showPoints();
    // The scorer's label turns green for the human or red for the computer, and the other label
    // goes back to yellow.
    setBack(m_elements.lblPuntiH, humanScores ? colors::LightGreen : colors::LightYellow);
    setBack(m_elements.lblPuntiPc, humanScores ? colors::LightYellow : colors::LightRed);
    if (humanScores) {
        // At ten the human side draws one pick of two for the victory sound; below ten no pick is
        // drawn.
        if (!IsTen(m_state.lblPuntiH))
            playSound(cue::Ding);
        else
            playSound(ClockPick(2) == 1 ? cue::Vittoria1 : cue::Vittoria2);
    } else {
        const int r = ClockPick(12); // drawn on every point of the computer, before the test
        if (!IsTen(m_state.lblPuntiPc))
            playSound(cue::Taunt(r));
        else
            playSound(r <= 6 ? cue::Sconfitta1 : cue::Sconfitta2);
    }
}

void Game::TickTempo()
{
    if (!m_state.TmrTempo.enabled)
        return;
    // The countdown is kept as text: it is read as a whole number, lowered by one and written
    // back.
    m_state.lblTempo = std::to_string(WholeNumber(m_state.lblTempo) - 1);
    const std::string& left = m_state.lblTempo;
    // Worked example: at "3", 4 - 3 hides ShpTempo(1); at "1" the same sum hides ShpTempo(3), the
    // last circle. Values above 3 only count down, and "0" ends the throw.
    if (left == "3" || left == "2" || left == "1") {
        // The circles vanish right to left: ShpTempo(1) is the rightmost.
        hide(m_elements.ShpTempo(4 - (left[0] - '0')));
        playSound(cue::Tic);
    } else if (left == "0") {
        timeout();
    }
    ShowStateInScene();
}

// The throw ran out: the computer gets the point and nothing is fed to the model.
void Game::timeout()
{
    // Updates the state without copying it to the scene; TickTempo does that after this returns.
    // lblGo turns red here, and TickRiprendi turns it green again.
    const WindowElements& w = m_elements;
    setTimer(TimerId::Tempo, false);
    hide(w.lblScritteVarie.matchTitle);
    setBack(w.lblGo, colors::LightRed);
    m_state.GiocaH = kClosed;
    show(w.ImgTempo);
    AddPoint(m_state.lblPuntiPc);
    setBack(w.lblPuntiPc, colors::LightRed);
    setBack(w.lblPuntiH, colors::LightYellow);
    showPoints();
    m_state.lblTempo = kCountdownStart;
    // Below ten the throw is lost but the match goes on, and Riprendi reopens play after its
    // interval. At ten, EndMatch finishes the match.
    if (!IsTen(m_state.lblPuntiPc)) {
        playSound(cue::Sveglia);
        setText(w.lblGo, ClockPick(2) == 1 ? "Troppo tardi!" : "Tempo scaduto!");
        setTimer(TimerId::Riprendi, true);
    } else {
        setText(w.lblGo, "Hai perso!");
        playSound(ClockPick(12) <= 6 ? cue::Sconfitta1 : cue::Sconfitta2);
        m_state.lblVittoria = "Pc";
        EndMatch();
    }
}

void Game::TickGioca()
{
    if (!m_state.TmrGioca.enabled)
        return;
    // Gioca fires once: it switches itself off before reopening the throw, and Tempo then starts
    // the countdown again.
    setTimer(TimerId::Gioca, false);
    m_state.GiocaH = kOpen;
    hide(m_elements.ImgH);
    hide(m_elements.ImgPC);
    hidePoints();
    showCircles();
    setTimer(TimerId::Tempo, true);
    show(m_elements.lblGo);
    playOpeningSound();
    ShowStateInScene();
}

void Game::TickRiprendi()
{
    if (!m_state.TmrRiprendi.enabled)
        return;
    setTimer(TimerId::Riprendi, false);
    playOpeningSound();
    // Resets lblGo's colour and text, which timeout left red with its own message.
    setBack(m_elements.lblGo, colors::LightGreen);
    setText(m_elements.lblGo, "Gioca!");
    m_state.GiocaH = kOpen;
    hidePoints();
    showCircles();
    setTimer(TimerId::Tempo, true);
    hide(m_elements.ImgTempo);
    ShowStateInScene();
}

void Game::Tick(TimerId id)
{
    // Each handler checks its own enabled flag first, so a tick for a timer that has been switched
    // off is dropped.
    switch (id) {
    case TimerId::Tempo: TickTempo(); break;
    case TimerId::Gioca: TickGioca(); break;
    case TimerId::Riprendi: TickRiprendi(); break;
    }
}

void Game::EndMatch()
{
    const WindowElements& w = m_elements;
    const bool humanWon = m_state.lblVittoria == "H";
    if (humanWon) {
        show(w.lblScritteVarie.vittorieH);
        hide(w.lblScritteVarie.vittoriePc);
        CountMatch(m_history.lblPartiteVinteH);
        setBack(w.lblPartiteVinteH, colors::LightGreen);
        setBack(w.lblPartiteVintePc, colors::LightYellow);
        setBack(w.lblGo, colors::LightGreen);
        setText(w.lblGo, "Hai vinto!");
    } else {
        show(w.lblScritteVarie.vittoriePc);
        hide(w.lblScritteVarie.vittorieH);
        CountMatch(m_history.lblPartiteVintePc);
        setBack(w.lblPartiteVintePc, colors::LightRed);
        setBack(w.lblPartiteVinteH, colors::LightYellow);
        setBack(w.lblGo, colors::LightRed);
        setText(w.lblGo, "Hai perso!");
    }
    show(w.lblPartiteVinteH);
    show(w.lblPartiteVintePc);
    show(w.lblGo);

    // Worked example: a match won 10 to 7 records 3; a match lost 6 to 10 records -4.
    const long long difference = WholeNumber(m_state.lblPuntiH) - WholeNumber(m_state.lblPuntiPc);
    m_history.Record(difference, humanWon, VerticalScale(m_ports.screen.heightTwips()));

    ShowStateInScene(); // the result is on screen even if a save below fails
    SaveMatchHistory(m_lblDir, m_history);
    SaveOpponentModel(m_lblDir, m_model);
    // The start button comes back only after both saves have been attempted.
    show(w.cmdIniziaPartita);
}

void Game::ToggleTestPanel() { velbrano::ToggleTestPanel(m_scene, m_elements); }

void Game::ClickOk() { HideTestPanel(m_scene, m_elements); }

ClickResult Game::Click(int position)
{
    // A position outside the scene, or one on a hidden element, is swallowed as Handled, so a
    // hidden button cannot be clicked.
    if (position < 0 || position >= static_cast<int>(m_scene.elements.size()) || !m_scene.isShown(position))
        return ClickResult::Handled;
    const ElementId clicked(position);
    const WindowElements& w = m_elements;
    // indexOf yields the symbol's index when the click falls on one of the lblClicca labels.
    if (const auto k = w.lblClicca.indexOf(clicked))
        ClickSymbol(*k);
    else if (clicked == w.cmdIniziaPartita)
        StartMatch();
    else if (clicked == w.lblApriMemoria)
        ToggleTestPanel();
    else if (clicked == w.cmdOk)
        ClickOk();
    else if (clicked == w.lblEsc)
        return ClickResult::Quit;
    // Only lblEsc quits; every other click, including one on an element with no action, reports
    // Handled.
    return ClickResult::Handled;
}

// Maps a key to the scene position that a click on it would hit, or -1 for any other key. Only
// lowercase letters are listed, and Enter is matched as '\r'.
int Game::KeyTarget(char key) const
{
    const WindowElements& w = m_elements;
    switch (key) {
    case '1': case 'f': return w.lblClicca(1).position(); // forbice
    case '2': case 's': return w.lblClicca(2).position(); // sasso
    case '3': case 'c': return w.lblClicca(3).position(); // carta
    case '\r': case ' ': return w.cmdIniziaPartita.position();
    default: return -1;
    }
}

void Game::LoadMovePicture(MovePicture target, const std::string& name)
{
    const ElementId picture = target == MovePicture::ImgH ? m_elements.ImgH : m_elements.ImgPC;
    m_scene.set(picture, &Element::picture, PicturePath(m_lblDir, name));
}

void Game::setTimer(TimerId id, bool enabled)
{
    CycleTimer& timer = m_state.timer(id);
    // The Tick handlers test this flag, and the timers port is told the same change along with the
    // timer's interval.
    timer.enabled = enabled;
    m_ports.timers.timerChanged(id, enabled, timer.intervalMs);
}

void Game::playSound(int index) { PlaySound(m_ports.sounds, index); }

// The minus one turns the pick from four into a zero-based index into Openers.
void Game::playOpeningSound() { playSound(cue::Openers[static_cast<std::size_t>(ClockPick(4) - 1)]); }

void Game::showPoints()
{
    show(m_elements.lblPuntiH);
    show(m_elements.lblPuntiPc);
    show(m_elements.lblScritteVarie.punti);
}

void Game::hidePoints()
{
    hide(m_elements.lblPuntiPc);
    hide(m_elements.lblPuntiH);
    hide(m_elements.lblScritteVarie.punti);
}

void Game::showCircles()
{
    for (int k = 1; k <= 3; ++k)
        show(m_elements.ShpTempo(k));
}

void Game::showCell(ElementId id, const ModelCell& cell)
{
    const auto& [text, back] = cell;
    setText(id, text);
    setBack(id, back);
}

// Each record is taken apart into all of its fields, so a field added to a record does not
// compile here until it is shown below or named as not shown.
void Game::ShowStateInScene()
{
    const WindowElements& w = m_elements;

    [[maybe_unused]] const auto& [GiocaH, lblGiocoH, lblGiocoPC, lblEsito, lblGiocoHVecchio, lblGiocoPCVecchio,
                                  lblEsitoVecchio, lblVolte, lblPuntiH, lblPuntiPc, lblVittoria, lblTempo, TmrGioca,
                                  TmrTempo, TmrRiprendi] = m_state;
    // Not shown: GiocaH, lblVolte, lblVittoria, lblTempo (the circles show the countdown), the timers.
    setText(w.lblPuntiH, lblPuntiH);
    setText(w.lblPuntiPc, lblPuntiPc);
    setText(w.lblGiocoPCVecchio, lblGiocoPCVecchio);
    setText(w.lblGiocoPC, lblGiocoPC);
    setText(w.lblGiocoHVecchio, lblGiocoHVecchio);
    setText(w.lblGiocoH, lblGiocoH);
    setText(w.lblEsitoVecchio, lblEsitoVecchio);
    setText(w.lblEsito, lblEsito);

    [[maybe_unused]] const auto& [lblPartita, lblPartiteVinteH, lblPartiteVintePc, entries] = m_history;
    // Not shown: lblPartita (the match title shows it from the start of a match).
    setText(w.lblPartiteVinteH, lblPartiteVinteH);
    setText(w.lblPartiteVintePc, lblPartiteVintePc);
    // Each of the twenty markers takes its visibility, fill colour and top from entries(k). Only
    // the top of the marker's rectangle is replaced; its other sides are kept.
    for (int k = 1; k <= 20; ++k) {
        const auto& [visible, lblPosizione, colour, lblGiocate, top] = entries(k);
        // Not shown: lblPosizione, which the marker's row stands for.
        const ElementId marker = w.ShpVittorie(k);
        m_scene.set(marker, &Element::visible, visible);
        m_scene.set(marker, &Element::fill, ColourOf(colour));
        Rect place = m_scene[marker].rect;
        place.top = top;
        m_scene.set(marker, &Element::rect, place);
        setText(w.lblGiocate(k), lblGiocate);
    }

    const auto& [lblIniziali, lblStato, lblGruppo, lblProvv, lblTotaleStato, lblNCas, lblSceltaFinale, lblPrevista,
                 lblGiocaPC] = m_model;
    for (int k = 1; k <= 3; ++k) {
        showCell(w.lblIniziali(k), lblIniziali(k));
        setText(w.lblProvv(k), lblProvv(k));
    }
    for (const int g : kPanelGroups) {
        showCell(w.lblGruppo(g), lblGruppo(g));
        // Each panel group g owns three state rows: for g = 2 that is lblStato(4) to lblStato(6).
        for (int n = 3 * (g - 1) + 1; n <= 3 * g; ++n)
            showCell(w.lblStato(n), lblStato(n));
    }
    setText(w.lblTotaleStato, lblTotaleStato);
    setText(w.lblNCas, lblNCas);
    setText(w.lblSceltaFinale, lblSceltaFinale);
    setText(w.lblPrevista, lblPrevista);
    setText(w.lblGiocaPC, lblGiocaPC);
}

} // namespace velbrano
