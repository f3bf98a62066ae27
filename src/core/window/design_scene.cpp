/*
 * Builds the game window's design-time layout as one ordered list of elements. Each element comes
 * from a Row: its kind, name, array index and rectangle, plus chained overrides of Element's
 * defaults. SceneBuilder appends rows in order, so an element's id is its position, and later
 * elements lie in front of earlier ones. It also stores each id into the caller's WindowElements
 * handles. DesignScene calls the section builders in a fixed order, from the play-box backdrop to
 * the test panel, whose children are tagged with the panel's position. finish gives labels and
 * buttons without a font the window font.
 */
#include "window/design_scene.h"

#include <iterator>
#include <string>
#include <utility>

#include "engine/match_history.h"

namespace velbrano {

namespace {

using namespace colors;

// finish applies this to every label or button whose font face is still empty.
const Font kWindowFont{"MS Sans Serif", 8, false}; // labels and buttons with no font of their own
constexpr Color kButtonFace = 0xF0F0F0;            // the panel's background

// Font is built from face, size and bold in that order, so these helpers only fix the face.
Font arial(float size, bool bold) { return {"Arial", size, bold}; }
Font times(float size, bool bold) { return {"Times New Roman", size, bold}; }
Font sansSerif(float size, bool bold) { return {"MS Sans Serif", size, bold}; }

const char* const kSpeechBubble =
    "Utilizzando le mie 'catene di Markov' memorizzerò il tuo stile di gioco prevedendo le "
    "probabili mosse che farai e riducendo sempre più, col passare del tempo, le tue vittorie!! "
    "Sei pronto a sfidarmi dimostrando invece che mi darai sempre 'filo da torcere'... e non ti "
    "lascerai sconfiggere facilmente? Buona fortuna! :-)";

// "primo10" and the two trailing spaces are the text as the game has always shown it.
const char* const kRules =
    "Il giocatore umano deve sfidare il pc nel classico gioco della 'morra cinese' (forbice vince "
    "carta, carta vince sasso, sasso vince forbice) cliccando ogni volta su uno dei tre simboli "
    "scelti entro il tempo a disposizione (3 secondi), altrimenti il ritardo sarà penalizzato "
    "assegnando un punto a favore di 'Velbrano'. Ogni lancio farà guadagnare al giocatore "
    "vincente un punto (il lancio di simboli uguali non viene conteggiato). Vince la Partita chi "
    "raggiunge per primo10 Punti.  ";

// One row of the design tables: an element with the defaults, then only what differs from them.
class Row {
public:
    // Every field not set here keeps Element's default; each setter below changes one thing and
    // returns *this so calls chain.
    Row(ElementKind kind, std::string name, int index, Rect rect)
    {
        m_e.kind = kind;
        m_e.name = std::move(name);
        m_e.index = index;
        m_e.rect = rect;
    }
    Row& text(std::string t) { m_e.text = std::move(t); return *this; }
    Row& fore(Color c) { m_e.fore = c; return *this; }
    Row& back(Color c) { m_e.back = c; return *this; }
    Row& transparent() { m_e.opaque = false; return *this; }
    Row& font(Font f) { m_e.font = std::move(f); return *this; }
    Row& border() { m_e.border = true; return *this; }
    Row& circle() { m_e.form = ShapeForm::Circle; return *this; }
    // Sets both the flag and the colour; a shape without it stays unfilled, which is how the
    // chart's grid lines become bare outlines.
    Row& filled(Color c) { m_e.filled = true; m_e.fill = c; return *this; }
    Row& picture(std::string resource) { m_e.picture = std::move(resource); return *this; }
    Row& hidden() { m_e.visible = false; return *this; }
    // Rvalue-qualified, so it works only on a temporary or after std::move, as add does; the row's
    // strings are moved out.
    Element element() && { return std::move(m_e); }

private:
    Element m_e;
};

// Index for an element that is not one of an indexed set; the overloads without an index use it.
constexpr int kSingle = -1;

Row label(std::string name, int index, Rect r) { return {ElementKind::Label, std::move(name), index, r}; }
Row label(std::string name, Rect r) { return label(std::move(name), kSingle, r); }
Row shape(std::string name, int index, Rect r) { return {ElementKind::Shape, std::move(name), index, r}; }
Row picture(std::string name, int index, Rect r) { return {ElementKind::Picture, std::move(name), index, r}; }
Row picture(std::string name, Rect r) { return picture(std::move(name), kSingle, r); }
// Buttons and panels are never indexed.
Row button(std::string name, Rect r) { return {ElementKind::Button, std::move(name), kSingle, r}; }
Row panel(std::string name, Rect r) { return {ElementKind::Panel, std::move(name), kSingle, r}; }

// Top of the chart row that the y-axis label k names: +1..+10 upwards, -1..-10 downwards,
// with no row for 0.
float chartRowTop(int k) { return static_cast<float>(HistoryRow(DesignDifference(k))); }

// The left edge of the chart's column k (1..20): its marker and its match number.
float chartColumnLeft(int k) { return static_cast<float>(chart::kLeft + chart::kColumn * (k - 1)); }

std::string axisText(int k)
{
    // Only positives get an explicit sign, since to_string already writes the minus: 4 gives "+4",
    // -4 gives "-4", 0 gives "0".
    const int d = DesignDifference(k);
    return (d > 0 ? "+" : "") + std::to_string(d);
}

// k = 2 gives ":/art/simbolo2.png".
std::string symbolPicture(int k)
{
    std::string resource = ":/art/simbolo";
    resource += std::to_string(k);
    resource += ".png";
    return resource;
}

// Collects the scene in order and writes each element's id into the shared handles as the section
// builders add them.
class SceneBuilder {
public:
    explicit SceneBuilder(WindowElements& handles) : w(handles) {}

    // The handles of the window, set as each element is added.
    WindowElements& w;

    // The id is the index the element now has in the list, so the first add returns 0 and ids
    // follow insertion order.
    ElementId add(Row row)
    {
        m_scene.elements.push_back(std::move(row).element());
        return ElementId(static_cast<int>(m_scene.elements.size()) - 1);
    }

    // Everything added after this call lies inside the panel just added.
    ElementId openPanel(Row row)
    {
        const ElementId panel = add(std::move(row));
        // Only one panel is remembered; a second openPanel would replace it for later addToPanel
        // calls.
        m_panel = panel.position();
        return panel;
    }
    ElementId addToPanel(Row row)
    {
        const ElementId id = add(std::move(row));
        // Tags the element just added with the open panel's position; before any openPanel this is
        // -1, the default of m_panel.
        m_scene.elements.back().panel = m_panel;
        return id;
    }

    Scene finish()
    {
        for (Element& e : m_scene.elements) {
            // Runs once at the end, so rows that chose a font keep it; shapes, pictures and panels
            // are left with an empty face.
            if ((e.kind == ElementKind::Label || e.kind == ElementKind::Button) && e.font.face.empty())
                e.font = kWindowFont;
        }
        // The scene is moved out, so the builder holds nothing usable afterwards.
        return std::move(m_scene);
    }

private:
    Scene m_scene;
    int m_panel = -1;
};

// ShpVari 0 and 1 are the two coloured halves, 2..11 the vertical grid lines and 12..21 the
// horizontal ones. The rows of markers and labels follow. Order matters: the halves go first, so
// the grid and markers are drawn over them.
void addHistoryChart(SceneBuilder& b)
{
    // The green half starts at the chart's top, the red one at its middle; both are 3165 high.
    b.w.ShpVari.set(0, b.add(shape("ShpVari", 0, {chart::kLeft, chart::kTop, chart::kWidth, 3165}).filled(LightGreen)));
    b.w.ShpVari.set(1, b.add(shape("ShpVari", 1, {chart::kLeft, chart::kMiddle, chart::kWidth, 3165}).filled(LightRed)));

    // Grid lines are the outlines of narrow unfilled rectangles, in front of the two halves.
    for (int k = 2; k <= 11; ++k)
        b.w.ShpVari.set(k, b.add(shape("ShpVari", k, {990.0f + chart::kGrid * (k - 2), chart::kTop, 330, chart::kWidth})));
    // The horizontal lines are not evenly spaced (mostly 630 apart, but 625 and 638 in places), so
    // their tops are listed rather than computed.
    const float gridTops[] = {680, 1310, 1940, 2570, 3195, 3833, 4463, 5093, 5723, 6353};
    // k - 12 maps indices 12..21 onto the ten listed tops.
    for (int k = 12; k <= 21; ++k)
        b.w.ShpVari.set(k, b.add(shape("ShpVari", k, {chart::kLeft, gridTops[k - 12], chart::kWidth, 330})));

    // Markers in front of the grid, each at the row its design value names.
    for (int k = 1; k <= 20; ++k)
        b.w.ShpVittorie.set(k, b.add(shape("ShpVittorie", k, {chartColumnLeft(k), chartRowTop(k), chart::kMarker, chart::kMarker})
                                         .circle().filled(k <= 10 ? MarkerGreen : MarkerRed).hidden()));

    // Each y-axis label k shares chartRowTop(k) with marker k, so it sits level with the row that
    // marker uses; the markers themselves are green for 1..10 and red for 11..20.
    for (int k = 1; k <= 20; ++k)
        b.w.lblIsto.set(k, b.add(label("lblIsto", k, {420, chartRowTop(k), chart::kMarker, chart::kMarker})
                                     .text(axisText(k)).back(Cream).font(arial(8.25f, false)).border()));
    // Match numbers share each marker's column left and lie in one row at top 6930, below the
    // chart.
    for (int k = 1; k <= 20; ++k)
        b.w.lblGiocate.set(k, b.add(label("lblGiocate", k, {chartColumnLeft(k), 6930, chart::kMarker, chart::kMarker})
                                        .text(std::to_string(k)).back(Cream).font(arial(8.25f, false)).border()));

    // The invisible corner spot that opens the test panel.
    b.w.lblApriMemoria = b.add(label("lblApriMemoria", {420, 6930, 330, 330}).transparent());
}

// The cream backdrop ShpVari 22 is added first, so the texts and title picture after it lie in
// front.
void addTitleBanner(SceneBuilder& b)
{
    WindowElements& w = b.w;
    w.ShpVari.set(22, b.add(shape("ShpVari", 22, {7560, 525, 7365, 1800}).filled(Cream)));
    w.lblScritteVarie.credit = b.add(label("lblScritteVarie", 34, {7665, 1575, 7155, 330})
              .text("Ideato e realizzato nel 2026 da").transparent().font(arial(11.25f, true)));
    w.lblScritteVarie.author = b.add(label("lblScritteVarie", 35, {7665, 1890, 7155, 330})
              .text("Velbrano - il matematico delle catene di Markov").fore(DarkRed).transparent().font(arial(12, true)));
    w.ImgVari = b.add(picture("ImgVari", {7560, 630, 7365, 855}).picture(":/art/titolo.png"));
    // A white box with the same left and width as the Esc label below it, drawn behind that label.
    w.Shape5 = b.add(shape("Shape5", 0, {14175, 1785, 645, 435}).filled(White));
    w.lblEsc = b.add(label("lblEsc", {14175, 1850, 645, 330}).text("Esc").transparent().font(arial(11.25f, true)));
}

// The play box itself is added first of all: it is the backmost element of the window.
void addPlayBoxContents(SceneBuilder& b)
{
    WindowElements& w = b.w;
    const Font big = arial(18, true);
    // Both throw pictures start hidden and with no picture resource.
    w.ImgH = b.add(picture("ImgH", {10290, 5145, 1905, 1905}).border().hidden());
    w.ImgPC = b.add(picture("ImgPC", {10290, 2940, 1905, 1905}).border().hidden());
    w.lblPuntiH = b.add(label("lblPuntiH", {13020, 5355, 540, 540}).text("9").back(LightYellow).font(big).border().hidden());
    w.lblPuntiPc = b.add(label("lblPuntiPc", {13020, 4095, 540, 540}).text("0").back(LightYellow).font(big).border().hidden());
    w.ImgTempo = b.add(picture("ImgTempo", {10290, 4095, 1905, 1905}).picture(":/art/sveglia.png").border().hidden());
    // Both "Vittorie" labels have the same rectangle; the green one is added later, so it lies in
    // front of the red one.
    w.lblScritteVarie.vittoriePc =
        b.add(label("lblScritteVarie", 31, {8190, 4770, 1905, 540}).text("Vittorie").back(LightRed).transparent().font(big));
    w.lblPartiteVintePc = b.add(label("lblPartiteVintePc", {8820, 4095, 750, 540}).text("0").back(LightYellow).font(big).border());
    w.lblPartiteVinteH = b.add(label("lblPartiteVinteH", {8820, 5355, 750, 540}).text("0").back(LightGreen).font(big).border());
    w.lblScritteVarie.vittorieH =
        b.add(label("lblScritteVarie", 32, {8190, 4770, 1905, 540}).text("Vittorie").back(LightGreen).transparent().font(big));
    w.lblScritteVarie.punti =
        b.add(label("lblScritteVarie", 33, {12705, 4770, 1170, 540}).text("Punti").transparent().font(big).hidden());
    w.lblScritteVarie.matchTitle =
        b.add(label("lblScritteVarie", 42, {9555, 4750, 3480, 645}).text("Partita n. ").fore(White).transparent().font(big));

    // The portrait covers the score elements above until the first match starts.
    w.ImgVelbrano = b.add(picture("ImgVelbrano", {7770, 2940, 6945, 4110}).picture(":/art/velbrano.png").border());
    // Labels 38..41 come after ImgVelbrano so they sit in front of the portrait.
    auto& portrait = w.lblScritteVarie.portrait;
    portrait.set(38, b.add(label("lblScritteVarie", 38, {8190, 3465, 3270, 3480}).text(kSpeechBubble).transparent().font(times(12, true))));
    portrait.set(39, b.add(label("lblScritteVarie", 39, {11865, 6090, 2640, 225})
                               .text("Velbrano Markoviano").transparent().font(arial(8.25f, true))));
    portrait.set(40, b.add(label("lblScritteVarie", 40, {11865, 6300, 2640, 225})
                               .text("(1861 - 1929)").transparent().font(arial(8.25f, true))));
    portrait.set(41, b.add(label("lblScritteVarie", 41, {11865, 6510, 2640, 225})
                               .text("- matematico e statistico -").transparent().font(arial(8.25f, false))));
}

void addControls(SceneBuilder& b)
{
    WindowElements& w = b.w;
    // Symbols step 2100 to the right: k = 1, 2, 3 give lefts 8190, 10290, 12390.
    for (int k = 1; k <= 3; ++k)
        w.ImgSimbolo.set(k, b.add(picture("ImgSimbolo", k, {8190.0f + 2100.0f * (k - 1), 8400, 1905, 1905})
                                      .picture(symbolPicture(k)).border()));

    // The countdown runs right to left: circle 3 sits leftmost.
    const float countdownLefts[] = {11655, 10965, 10290}; // ShpTempo(1), (2), (3)
    // countdownLefts[k - 1] puts circle 1 at 11655 and circle 3 at 10290; the circles are added in
    // the order 3, 2, 1.
    for (int k = 3; k >= 1; --k)
        w.ShpTempo.set(k, b.add(shape("ShpTempo", k, {countdownLefts[k - 1], 7560, 540, 540}).circle().filled(LightRed).hidden()));

    w.lblGo = b.add(label("lblGo", {8190, 10500, 6105, 540}).text("Gioca!").back(LightGreen).font(sansSerif(18, true)).border().hidden());

    // The click targets lie exactly over the symbols, in front of them.
    for (int k = 3; k >= 1; --k)
        w.lblClicca.set(k, b.add(label("lblClicca", k, {8190.0f + 2100.0f * (k - 1), 8400, 1905, 1905}).transparent().border()));
}

// The unfilled ShpVari 25 is added after the text, so its outline is drawn in front of the cream
// box and the rules.
void addRulesBox(SceneBuilder& b)
{
    WindowElements& w = b.w;
    w.ShpVari.set(24, b.add(shape("ShpVari", 24, {420, 7665, 6735, 3375}).filled(Cream)));
    w.lblScritteVarie.rules =
        b.add(label("lblScritteVarie", 43, {945, 8400, 5685, 2535}).text(kRules).transparent().font(times(12, false)));
    w.lblScritteVarie.rulesTitle = b.add(label("lblScritteVarie", 36, {525, 7980, 6525, 330})
              .text("- Regole del Gioco -").fore(DarkRed).transparent().font(times(12, true)));
    w.ShpVari.set(25, b.add(shape("ShpVari", 25, {525, 7770, 6525, 3165})));
}

// The test panel, hidden below the design area; start-up moves it over the rules box.
void addTestPanel(SceneBuilder& b)
{
    WindowElements& w = b.w;
    // The top edge is kDesignHeight, just below the design area, and the panel starts hidden.
    w.FraNascosta = b.openPanel(panel("FraNascosta", {0, kDesignHeight, 6735, 3375}).back(kButtonFace).hidden());

    w.lblScritteVarie.panelTitle = b.addToPanel(label("lblScritteVarie", 50, {105, 160, 6525, 330})
                     .text("Finestra nascosta dei Test - Gioco di Velbrano").fore(DarkRed).back(kButtonFace).font(arial(12, true)));

    // Three columns of big squares: previous throw, latest throw, the model's output.
    struct Square {
        // A reference, so the loop below can assign each new id straight into its handle field.
        ElementId& handle;
        const char* name;
        float left, top;
        Color back;
    };
    const Square squares[] = {
        {w.lblGiocoPCVecchio, "lblGiocoPCVecchio", 525, 630, White},
        {w.lblGiocoPC, "lblGiocoPC", 1155, 630, White},
        {w.lblGiocaPC, "lblGiocaPC", 1785, 630, Salmon},
        {w.lblGiocoHVecchio, "lblGiocoHVecchio", 525, 1155, White},
        {w.lblGiocoH, "lblGiocoH", 1155, 1155, White},
        {w.lblPrevista, "lblPrevista", 1785, 1155, LightGreen},
        {w.lblEsitoVecchio, "lblEsitoVecchio", 525, 1785, White},
        {w.lblEsito, "lblEsito", 1155, 1785, White},
        {w.lblSceltaFinale, "lblSceltaFinale", 1785, 1785, LightRed},
    };
    // Every square is 435 by 435 and is a child of the test panel.
    for (const Square& s : squares)
        s.handle = b.addToPanel(label(s.name, {s.left, s.top, 435, 435}).back(s.back).font(arial(14.25f, true)));

    // One column per move code or relation; rows: move counts, the three live groups, working copy.
    const float columns[] = {3360, 4305, 5250};
    // lblIniziali fills the top row at 630, one label per column.
    for (int k = 1; k <= 3; ++k)
        w.lblIniziali.set(k, b.addToPanel(label("lblIniziali", k, {columns[k - 1], 630, 855, 225}).text("2").font(arial(9.75f, true))));
    struct Group {
        const char* letter;
        float top;
    };
    const Group groups[] = {{"V", 1050}, {"P", 1470}, {"S", 1890}};
    static_assert(std::size(groups) == kPanelGroups.size());
    // The static_assert keeps groups and kPanelGroups the same length, so groups[i] always has a
    // marker.
    for (std::size_t i = 0; i < kPanelGroups.size(); ++i) {
        const int marker = kPanelGroups[i];
        const Group& g = groups[i];
        w.lblGruppo.set(marker, b.addToPanel(label("lblGruppo", marker, {3045, g.top, 225, 225})
                                                 .text(g.letter).font(sansSerif(9.75f, true))));
        // Group 1 holds counters 1..3, group 4 counters 10..12, group 7 counters 19..21.
        for (int r = 1; r <= 3; ++r) {
            // Counter numbers come from the group's marker: marker 4 with r = 2 gives 3 × 3 + 2 =
            // 11.
            const int n = 3 * (marker - 1) + r;
            w.lblStato.set(n, b.addToPanel(label("lblStato", n, {columns[r - 1], g.top, 855, 225}).text("2").font(arial(9.75f, true))));
        }
    }
    // lblProvv is the row at 2415 and starts at "0", unlike the counters above, which start at
    // "2".
    for (int k = 1; k <= 3; ++k)
        w.lblProvv.set(k, b.addToPanel(label("lblProvv", k, {columns[k - 1], 2415, 855, 225}).text("0").font(sansSerif(9.75f, true))));
    w.lblNCas = b.addToPanel(label("lblNCas", {2520, 2835, 750, 225}).back(LightRed).font(arial(9.75f, true)));
    w.lblTotaleStato = b.addToPanel(label("lblTotaleStato", {3360, 2835, 2745, 225}).text("6").font(sansSerif(9.75f, true)));

    // The Ok button is also a child of the test panel.
    w.cmdOk = b.addToPanel(button("cmdOk", {735, 2520, 1170, 645}).text("Ok!").back(LightGreen));
}

} // namespace

// The call order fixes the stacking: the backdrop, chart, banner, play-box contents, controls and
// rules box first, then the start button, then the test panel.
Scene DesignScene(WindowElements& handles)
{
    SceneBuilder b(handles);
    // The play-box backdrop ShpVari 23 goes in before any section, making it the backmost element.
    handles.ShpVari.set(23, b.add(shape("ShpVari", 23, {7560, 2730, 7365, 4530}).filled(PlayBoxBrown)));
    addHistoryChart(b);
    addTitleBanner(b);
    addPlayBoxContents(b);
    addControls(b);
    addRulesBox(b);

    // Buttons and panels lie above every label, picture and shape.
    handles.cmdIniziaPartita = b.add(button("cmdIniziaPartita", {10290, 7455, 1905, 750})
                                         .text("Inizia Partita!").back(LightGreen).font(arial(9.75f, true)));
    // The test panel comes after the start button, so it and its children lie in front of
    // everything else.
    addTestPanel(b);
    return b.finish();
}

// Builds into a throwaway set of handles, for callers that need only the scene.
Scene DesignScene()
{
    WindowElements handles;
    return DesignScene(handles);
}

} // namespace velbrano
