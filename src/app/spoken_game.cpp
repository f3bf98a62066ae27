// The game as a screen reader presents it: the shown elements with their Italian names, and
// one short sentence for each moment of the cycle.
#include <string_view>

#include "app/game.h"

namespace velbrano {

namespace {

// A move code as the player says it.
std::string MoveName(std::string_view code)
{
    if (code == "1")
        return "forbice";
    if (code == "2")
        return "sasso";
    if (code == "3")
        return "carta";
    return "nessuna";
}

// The seconds left of an open throw, read from the countdown's value.
std::string CountdownWord(std::string_view left)
{
    if (left == "3")
        return "tre";
    if (left == "2")
        return "due";
    if (left == "1")
        return "uno";
    return "Gioca!";
}

// A chart marker: its match and by how much it was won or lost.
std::string MarkerName(const HistoryEntry& entry)
{
    const std::string& d = entry.lblPosizione;
    const bool lost = !d.empty() && d[0] == '-';
    return "partita " + entry.lblGiocate + ": " + (lost ? "persa di " + d.substr(1) : "vinta di " + d);
}

} // namespace

std::vector<AccessibleElement> Game::AccessibleElements() const
{
    const WindowElements& w = m_elements;
    const bool panelOpen = m_scene.isShown(w.FraNascosta.position());
    // Read as the eye takes the window in: the play box and its controls, then the chart and
    // the rules (or the test panel over them), then the banner with "Esc" last.
    const Rect playBox = m_scene.windowRect(w.ShpVari(23).position());
    const Rect banner = m_scene.windowRect(w.ShpVari(22).position());
    const auto regionOf = [&](int i) {
        const Rect r = m_scene.windowRect(i);
        if (r.left >= playBox.left && r.top < banner.top + banner.height)
            return 2;
        return r.left >= playBox.left ? 0 : 1;
    };
    // Wholly under a picture or a panel drawn later: the portrait over the score at start-up,
    // the open test panel over the rules.
    const auto covered = [&](int i) {
        const Rect r = m_scene.windowRect(i);
        for (int j = i + 1; j < static_cast<int>(m_scene.elements.size()); ++j) {
            const ElementKind kind = m_scene.elements[static_cast<std::size_t>(j)].kind;
            if ((kind != ElementKind::Picture && kind != ElementKind::Panel) || !m_scene.isShown(j))
                continue;
            const Rect over = m_scene.windowRect(j);
            if (r.left >= over.left && r.top >= over.top && r.left + r.width <= over.left + over.width &&
                r.top + r.height <= over.top + over.height)
                return true;
        }
        return false;
    };

    std::vector<AccessibleElement> regions[3];
    for (int i = 0; i < static_cast<int>(m_scene.elements.size()); ++i) {
        if (!m_scene.isShown(i) || covered(i))
            continue;
        const ElementId id(i);
        const Element& e = m_scene[id];
        std::vector<AccessibleElement>& shown = regions[regionOf(i)];
        const auto add = [&](AccessibleRole role, std::string name, std::string description = {}) {
            shown.push_back({i, role, std::move(name), std::move(description)});
        };
        if (const auto k = w.lblClicca.indexOf(id)) {
            // Drawn 3 to 1; read forbice, sasso, carta, as the keys 1, 2, 3.
            if (*k == 3)
                for (int j = 1; j <= 3; ++j)
                    if (m_scene.isShown(w.lblClicca(j).position()))
                        shown.push_back({w.lblClicca(j).position(), AccessibleRole::Button,
                                         MoveName(std::to_string(j)), "tasto " + std::to_string(j)});
        } else if (id == w.lblEsc)
            add(AccessibleRole::Button, e.text, "chiude il gioco; la partita in corso non si salva");
        else if (id == w.lblApriMemoria) {
            // Unseen and unnamed, like the spot itself, until it has opened the panel.
            if (panelOpen)
                add(AccessibleRole::Button, "chiudi il pannello dei test");
        } else if (id == w.ImgH)
            add(AccessibleRole::Graphic, "la tua mossa: " + MoveName(m_state.lblGiocoH));
        else if (id == w.ImgPC)
            add(AccessibleRole::Graphic, "la mossa di Velbrano: " + MoveName(m_state.lblGiocoPC));
        else if (id == w.ImgTempo)
            add(AccessibleRole::Graphic, "sveglia: tempo scaduto");
        else if (id == w.ImgVelbrano)
            add(AccessibleRole::Graphic, "ritratto di Velbrano");
        else if (id == w.ImgVari)
            add(AccessibleRole::Graphic, "Velbrano");
        else if (const auto k = w.ShpVittorie.indexOf(id))
            add(AccessibleRole::Graphic, MarkerName(m_history.entries(*k)));
        else if (w.ShpTempo.indexOf(id))
            add(AccessibleRole::Graphic, "un secondo", "il tempo che resta per giocare");
        else if (id == w.lblPuntiH)
            add(AccessibleRole::Text, e.text, "i tuoi punti");
        else if (id == w.lblPuntiPc)
            add(AccessibleRole::Text, e.text, "i punti di Velbrano");
        else if (id == w.lblPartiteVinteH)
            add(AccessibleRole::Text, e.text, "le partite vinte da te");
        else if (id == w.lblPartiteVintePc)
            add(AccessibleRole::Text, e.text, "le partite vinte da Velbrano");
        else if (e.kind == ElementKind::Button)
            add(AccessibleRole::Button, e.text);
        // The symbols' pictures lie under their buttons, which stand for them; the other
        // shapes and the labels without text only decorate.
        else if (e.kind == ElementKind::Label && !e.text.empty())
            add(AccessibleRole::Text, e.text);
    }
    std::vector<AccessibleElement> shown = std::move(regions[0]);
    for (auto& region : {&regions[1], &regions[2]})
        shown.insert(shown.end(), region->begin(), region->end());
    return shown;
}

std::string Game::Spoken() const
{
    const MatchState& s = m_state;
    const WindowElements& w = m_elements;
    const std::string score = s.lblPuntiH + " a " + s.lblPuntiPc;
    if (s.TmrTempo.enabled) {
        const std::string word = CountdownWord(s.lblTempo);
        // The first throw of a match opens with its title.
        if (s.lblTempo == kCountdownStart && m_scene.isShown(w.lblScritteVarie.matchTitle.position()))
            return m_scene[w.lblScritteVarie.matchTitle].text + ". " + word;
        return word;
    }
    if (s.TmrRiprendi.enabled)
        return m_scene[w.lblGo].text + " " + score;
    const bool clicked = m_scene.isShown(w.ImgH.position());
    std::string throwResult;
    if (clicked) {
        const char* outcome = s.lblEsito == "V" ? "hai vinto" : s.lblEsito == "S" ? "hai perso" : "pareggio";
        throwResult = "Velbrano ha giocato " + MoveName(s.lblGiocoPC) + ": " + outcome + ", " + score;
    }
    if (s.TmrGioca.enabled)
        return throwResult;
    // Between matches: nothing before the first, the result after one.
    if (!m_scene.isShown(w.lblGo.position()))
        return {};
    const std::string match = s.lblVittoria == "H" ? "Hai vinto la partita!" : "Hai perso la partita!";
    return (clicked ? throwResult : "Tempo scaduto, " + score) + ". " + match;
}

} // namespace velbrano
