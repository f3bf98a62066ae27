#include "app/game.h"

#include <array>
#include <charconv>

#include "engine/clock_pick.h"
#include "storage/saved_files.h"
#include "media/sound_table.h"
#include "window/test_panel.h"

namespace velbrano {

namespace {

constexpr int kSoundDing = 0;
constexpr int kSoundTic = 13;
constexpr int kSoundSveglia = 15;
constexpr int kSoundVittoria1 = 16;
constexpr int kSoundVittoria2 = 17;
constexpr int kSoundSconfitta1 = 18;
constexpr int kSoundSconfitta2 = 19;
constexpr int kSoundForbice = 20; // 21 rock, 22 paper: 19 + the move code
constexpr std::array<int, 4> kOpeningSounds = {14, 23, 24, 25};

constexpr float kDesignHeight = 11520.0f;

// The match number, which may grow past any fixed width: the chart only needs to know
// whether it is still within the first twenty.
long long MatchNumber(const std::string& text)
{
    long long n = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec == std::errc::result_out_of_range)
        return 21; // far past twenty
    if (ec != std::errc() || ptr != text.data() + text.size())
        throw std::logic_error("match number is not a whole number: \"" + text + "\"");
    return n;
}

} // namespace

Game::Game(GamePorts ports)
    : m_ports(ports), m_scene(DesignScene())
{
    ShowStateInScene();
}

int Game::ClockPick(int n) { return velbrano::ClockPick(n, m_ports.random, m_ports.clock); }

void Game::StartUp(std::uint32_t seed, const std::function<std::string()>& locateDataFolder)
{
    m_ports.random.seed(seed);
    m_lblDir = locateDataFolder();
    LoadMatchHistory(m_lblDir, m_history);
    LoadOpponentModel(m_lblDir, m_model);

    for (HistoryEntry& entry : m_history.entries) {
        if (const auto d = DifferenceOf(entry.lblPosizione))
            entry.top = static_cast<float>(HistoryRow(*d));
    }

    PlaceTestPanel(m_scene);

    const float height = m_ports.screen.heightTwips();
    if (NeedsScaling(height)) {
        ScaleToScreen(m_scene, m_ports.screen.widthTwips(), height);
        const double fh = static_cast<double>(height) / kDesignHeight;
        for (HistoryEntry& entry : m_history.entries)
            entry.top = static_cast<float>(entry.top * fh);
    }

    OpenSounds(m_ports.sounds, m_lblDir);
    playSound(kSoundVittoria1);
    ShowStateInScene();
}

void Game::StartMatch()
{
    // The button exists only between matches; a stray call in any other state is ignored.
    if (m_state.GiocaH != kClosed || m_state.TmrGioca.enabled || m_state.TmrTempo.enabled ||
        m_state.TmrRiprendi.enabled)
        return;

    hide("ImgVelbrano");
    for (int k = 38; k <= 41; ++k)
        hide("lblScritteVarie", k);
    m_state.lblPuntiPc = "0";
    hide("lblPuntiPc");
    m_state.lblPuntiH = "0";
    hide("lblPuntiH");
    for (int k = 31; k <= 33; ++k)
        hide("lblScritteVarie", k);
    hide("ImgTempo");
    hide("ImgPC");
    hide("ImgH");
    hide("lblPartiteVintePc");
    hide("lblPartiteVinteH");
    show("lblScritteVarie", 42);
    hide("lblGo");
    m_scene("lblGo").text = "Gioca!";
    for (std::string* field : {&m_state.lblGiocoPCVecchio, &m_state.lblGiocoPC, &m_model.lblGiocaPC,
                               &m_state.lblGiocoHVecchio, &m_state.lblGiocoH, &m_model.lblPrevista,
                               &m_state.lblEsitoVecchio, &m_state.lblEsito, &m_model.lblSceltaFinale})
        field->clear();
    hide("cmdIniziaPartita");
    m_state.GiocaH = kOpen;
    setTimer(TimerId::Tempo, true);
    showCircles();
    show("lblGo");
    playOpeningSound();
    CountMatch(m_history.lblPartita);
    m_scene("lblScritteVarie", 42).text = "Partita n. " + m_history.lblPartita;
    ShowStateInScene();
}

void Game::ClickSymbol(int index)
{
    if (m_state.GiocaH != kOpen || index < 1 || index > 3)
        return;
    hide("lblScritteVarie", 42);
    PlayModelAndRecordThrow(m_model, m_state, index, [this](int n) { return ClockPick(n); });
    presentThrow();

    show("ImgH");
    show("ImgPC");
    m_state.GiocaH = kClosed;
    for (int k = 1; k <= 3; ++k)
        hide("ShpTempo", k);
    hide("lblGo");
    setTimer(TimerId::Tempo, false);
    m_state.lblTempo = "4";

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

    if (m_state.lblEsito == "P") {
        playSound(kSoundForbice + (human[0] - '1'));
        return;
    }
    const bool humanScores = m_state.lblEsito == "V";
    AddPoint(humanScores ? m_state.lblPuntiH : m_state.lblPuntiPc);
    showPoints();
    setBack("lblPuntiH", humanScores ? colors::LightGreen : colors::LightYellow);
    setBack("lblPuntiPc", humanScores ? colors::LightYellow : colors::LightRed);
    if (humanScores) {
        if (!IsTen(m_state.lblPuntiH))
            playSound(kSoundDing);
        else
            playSound(ClockPick(2) == 1 ? kSoundVittoria1 : kSoundVittoria2);
    } else {
        const int r = ClockPick(12); // drawn on every point of the computer, before the test
        if (!IsTen(m_state.lblPuntiPc))
            playSound(r);
        else
            playSound(r <= 6 ? kSoundSconfitta1 : kSoundSconfitta2);
    }
}

void Game::TickTempo()
{
    if (!m_state.TmrTempo.enabled)
        return;
    m_state.lblTempo = std::to_string(WholeNumber(m_state.lblTempo) - 1);
    const std::string& left = m_state.lblTempo;
    if (left == "3" || left == "2" || left == "1") {
        // The circles vanish right to left: ShpTempo(1) is the rightmost.
        hide("ShpTempo", 4 - (left[0] - '0'));
        playSound(kSoundTic);
    } else if (left == "0") {
        timeout();
    }
    ShowStateInScene();
}

// The throw ran out: the computer gets the point and nothing is fed to the model.
void Game::timeout()
{
    setTimer(TimerId::Tempo, false);
    hide("lblScritteVarie", 42);
    setBack("lblGo", colors::LightRed);
    m_state.GiocaH = kClosed;
    show("ImgTempo");
    AddPoint(m_state.lblPuntiPc);
    setBack("lblPuntiPc", colors::LightRed);
    setBack("lblPuntiH", colors::LightYellow);
    showPoints();
    m_state.lblTempo = "4";
    if (!IsTen(m_state.lblPuntiPc)) {
        playSound(kSoundSveglia);
        m_scene("lblGo").text = ClockPick(2) == 1 ? "Troppo tardi!" : "Tempo scaduto!";
        setTimer(TimerId::Riprendi, true);
    } else {
        m_scene("lblGo").text = "Hai perso!";
        playSound(ClockPick(12) <= 6 ? kSoundSconfitta1 : kSoundSconfitta2);
        m_state.lblVittoria = "Pc";
        EndMatch();
    }
}

void Game::TickGioca()
{
    if (!m_state.TmrGioca.enabled)
        return;
    setTimer(TimerId::Gioca, false);
    m_state.GiocaH = kOpen;
    hide("ImgH");
    hide("ImgPC");
    hidePoints();
    showCircles();
    setTimer(TimerId::Tempo, true);
    show("lblGo");
    playOpeningSound();
    ShowStateInScene();
}

void Game::TickRiprendi()
{
    if (!m_state.TmrRiprendi.enabled)
        return;
    setTimer(TimerId::Riprendi, false);
    playOpeningSound();
    setBack("lblGo", colors::LightGreen);
    m_scene("lblGo").text = "Gioca!";
    m_state.GiocaH = kOpen;
    hidePoints();
    showCircles();
    setTimer(TimerId::Tempo, true);
    hide("ImgTempo");
    ShowStateInScene();
}

void Game::Tick(TimerId id)
{
    switch (id) {
    case TimerId::Tempo: TickTempo(); break;
    case TimerId::Gioca: TickGioca(); break;
    case TimerId::Riprendi: TickRiprendi(); break;
    }
}

void Game::EndMatch()
{
    const float screenHeight = m_ports.screen.heightTwips();
    const double s = static_cast<double>(screenHeight) / kDesignHeight;

    const bool humanWon = m_state.lblVittoria == "H";
    if (humanWon) {
        show("lblScritteVarie", 32);
        hide("lblScritteVarie", 31);
        CountMatch(m_history.lblPartiteVinteH);
        setBack("lblPartiteVinteH", colors::LightGreen);
        setBack("lblPartiteVintePc", colors::LightYellow);
        setBack("lblGo", colors::LightGreen);
        m_scene("lblGo").text = "Hai vinto!";
    } else {
        show("lblScritteVarie", 31);
        hide("lblScritteVarie", 32);
        CountMatch(m_history.lblPartiteVintePc);
        setBack("lblPartiteVintePc", colors::LightRed);
        setBack("lblPartiteVinteH", colors::LightYellow);
        setBack("lblGo", colors::LightRed);
        m_scene("lblGo").text = "Hai perso!";
    }
    show("lblPartiteVinteH");
    show("lblPartiteVintePc");
    show("lblGo");

    // From the 21st match on the chart scrolls: the newest match is always entry 20.
    const long long n = MatchNumber(m_history.lblPartita);
    int k = static_cast<int>(n);
    if (n > 20) {
        for (int j = 1; j <= 19; ++j) {
            HistoryEntry& to = m_history.entries(j);
            const HistoryEntry& from = m_history.entries(j + 1);
            to.colour = from.colour;
            to.top = from.top;
            to.lblGiocate = from.lblGiocate;
            to.lblPosizione = from.lblPosizione;
        }
        m_history.entries(20).lblGiocate = m_history.lblPartita;
        k = 20;
    }
    HistoryEntry& entry = m_history.entries(k);
    const long long d = WholeNumber(m_state.lblPuntiH) - WholeNumber(m_state.lblPuntiPc);
    entry.lblPosizione = std::to_string(d);
    entry.top = static_cast<float>(HistoryRow(static_cast<int>(d)));
    if (NeedsScaling(screenHeight))
        entry.top = static_cast<float>(entry.top * s);
    entry.colour = static_cast<std::int32_t>(humanWon ? colors::MarkerGreen : colors::MarkerRed);
    entry.visible = true;

    ShowStateInScene(); // the result is on screen even if a save below fails
    SaveMatchHistory(m_lblDir, m_history);
    SaveOpponentModel(m_lblDir, m_model);
    show("cmdIniziaPartita");
}

void Game::ToggleTestPanel()
{
    velbrano::ToggleTestPanel(m_scene);
}

void Game::ClickOk() { HideTestPanel(m_scene); }

ClickResult Game::Click(int position)
{
    if (position < 0 || position >= static_cast<int>(m_scene.elements.size()) || !m_scene.isShown(position))
        return ClickResult::Handled;
    const Element& element = m_scene.elements[static_cast<std::size_t>(position)];
    if (element.name == "lblClicca")
        ClickSymbol(element.index);
    else if (element.name == "cmdIniziaPartita")
        StartMatch();
    else if (element.name == "lblApriMemoria")
        ToggleTestPanel();
    else if (element.name == "cmdOk")
        ClickOk();
    else if (element.name == "lblEsc")
        return ClickResult::Quit;
    return ClickResult::Handled;
}

void Game::LoadMovePicture(MovePicture target, const std::string& name)
{
    m_scene(target == MovePicture::ImgH ? "ImgH" : "ImgPC").picture = PicturePath(m_lblDir, name);
}

void Game::setTimer(TimerId id, bool enabled)
{
    CycleTimer& timer = m_state.timer(id);
    timer.enabled = enabled;
    m_ports.timers.timerChanged(id, enabled, timer.intervalMs);
}

void Game::playSound(int index) { PlaySound(m_ports.sounds, index); }

void Game::playOpeningSound() { playSound(kOpeningSounds[static_cast<std::size_t>(ClockPick(4) - 1)]); }

void Game::showPoints()
{
    show("lblPuntiH");
    show("lblPuntiPc");
    show("lblScritteVarie", 33);
}

void Game::hidePoints()
{
    hide("lblPuntiPc");
    hide("lblPuntiH");
    hide("lblScritteVarie", 33);
}

void Game::showCircles()
{
    for (int k = 1; k <= 3; ++k)
        show("ShpTempo", k);
}

void Game::setVisible(std::string_view name, int index, bool visible) { m_scene(name, index).visible = visible; }

void Game::setBack(std::string_view name, Color back) { m_scene(name).back = back; }

void Game::ShowStateInScene()
{
    Scene& s = m_scene;
    s("lblPuntiH").text = m_state.lblPuntiH;
    s("lblPuntiPc").text = m_state.lblPuntiPc;
    s("lblPartiteVinteH").text = m_history.lblPartiteVinteH;
    s("lblPartiteVintePc").text = m_history.lblPartiteVintePc;
    for (int k = 1; k <= 20; ++k) {
        const HistoryEntry& entry = m_history.entries(k);
        Element& marker = s("ShpVittorie", k);
        marker.visible = entry.visible;
        marker.fill = static_cast<Color>(entry.colour) & 0xFFFFFF;
        marker.rect.top = entry.top;
        s("lblGiocate", k).text = entry.lblGiocate;
    }

    // The test panel: the live fields of the throw and of the model, with its highlights.
    s("lblGiocoPCVecchio").text = m_state.lblGiocoPCVecchio;
    s("lblGiocoPC").text = m_state.lblGiocoPC;
    s("lblGiocaPC").text = m_model.lblGiocaPC;
    s("lblGiocoHVecchio").text = m_state.lblGiocoHVecchio;
    s("lblGiocoH").text = m_state.lblGiocoH;
    s("lblPrevista").text = m_model.lblPrevista;
    s("lblEsitoVecchio").text = m_state.lblEsitoVecchio;
    s("lblEsito").text = m_state.lblEsito;
    s("lblSceltaFinale").text = m_model.lblSceltaFinale;
    for (int k = 1; k <= 3; ++k) {
        s("lblIniziali", k).text = m_model.lblIniziali(k).text;
        s("lblIniziali", k).back = m_model.lblIniziali(k).back;
        s("lblProvv", k).text = m_model.lblProvv(k);
    }
    for (int g : {1, 4, 7}) {
        s("lblGruppo", g).back = m_model.lblGruppo(g).back;
        for (int n = 3 * (g - 1) + 1; n <= 3 * g; ++n) {
            s("lblStato", n).text = m_model.lblStato(n).text;
            s("lblStato", n).back = m_model.lblStato(n).back;
        }
    }
    s("lblNCas").text = m_model.lblNCas;
    s("lblTotaleStato").text = m_model.lblTotaleStato;
}

} // namespace velbrano
