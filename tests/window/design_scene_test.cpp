/*
 * Checks the window that DesignScene builds against tables of its design. Each label, button,
 * shape and picture is compared field by field, the tables are shown to cover every element
 * exactly once, and the drawing order and hit-testing are probed. TextRows and ShapeRows write the
 * single elements out by hand and generate the indexed arrays from their placement rules, so the
 * tests that walk them stay in step only while both tables match the scene. Each test builds its
 * own scene, so the tests that move or show elements leave the others untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "window/design_scene.h"

namespace velbrano {
namespace {

using K = ElementKind;

// kDefault is the font of elements the design leaves at its default; kArial18 is shared by the
// labels of the score region.
const Font kDefault{"MS Sans Serif", 8, false};
const Font kArial18{"Arial", 18, true};

// The bare name for a single element (index below zero, -1 in the tables), or name(index) for a
// member of an array, as in lblClicca(2).
std::string describe(const Element& e)
{
    return e.index < 0 ? e.name : e.name + "(" + std::to_string(e.index) + ")";
}

// Labels and buttons: place, text and look at design.
struct TextRow {
    // Together with index, the key the scene is searched by; -1 marks an element that is not part
    // of an array.
    const char* name;
    int index;
    K kind;
    Rect rect;
    std::optional<std::string> text; // none: the author's own words, free to change
    Color fore, back;
    // Whether the label paints its background; it also decides, with back, whether back is checked
    // at all.
    bool opaque;
    Font font;
    bool border, visible;
};

// Every label and button of the window: the rows of the design tables, the arrays written out
// from the rules the tables give for them.
std::vector<TextRow> TextRows()
{
    // Single elements are listed first; the lblIsto and lblGiocate axes and the lblStato grid are
    // appended after them by their rules.
    std::vector<TextRow> rows = {
    // Region A: the axes and the corner spot
    {"lblApriMemoria", -1, K::Label, {420, 6930, 330, 330}, "", 0, 0xFFFFFF, false, kDefault, false, true},
    // Region B
    {"lblScritteVarie", 34, K::Label, {7665, 1575, 7155, 330}, std::nullopt, 0, 0xFFFFFF, false, {"Arial", 11.25f, true}, false, true},
    {"lblScritteVarie", 35, K::Label, {7665, 1890, 7155, 330}, std::nullopt, 0x0000C0, 0xFFFFFF, false, {"Arial", 12, true}, false, true},
    {"lblEsc", -1, K::Label, {14175, 1850, 645, 330}, "Esc", 0, 0xFFFFFF, false, {"Arial", 11.25f, true}, false, true},
    // Region C
    {"lblPuntiH", -1, K::Label, {13020, 5355, 540, 540}, "9", 0, 0xC0FFFF, true, kArial18, true, false},
    {"lblPuntiPc", -1, K::Label, {13020, 4095, 540, 540}, "0", 0, 0xC0FFFF, true, kArial18, true, false},
    {"lblScritteVarie", 31, K::Label, {8190, 4770, 1905, 540}, "Vittorie", 0, 0xC0C0FF, false, kArial18, false, true},
    {"lblScritteVarie", 32, K::Label, {8190, 4770, 1905, 540}, "Vittorie", 0, 0xC0FFC0, false, kArial18, false, true},
    {"lblScritteVarie", 33, K::Label, {12705, 4770, 1170, 540}, "Punti", 0, 0xFFFFFF, false, kArial18, false, false},
    {"lblPartiteVinteH", -1, K::Label, {8820, 5355, 750, 540}, "0", 0, 0xC0FFC0, true, kArial18, true, true},
    {"lblPartiteVintePc", -1, K::Label, {8820, 4095, 750, 540}, "0", 0, 0xC0FFFF, true, kArial18, true, true},
    {"lblScritteVarie", 42, K::Label, {9555, 4750, 3480, 645}, "Partita n. ", 0xFFFFFF, 0xFFFFFF, false, kArial18, false, true},
    {"lblScritteVarie", 41, K::Label, {11865, 6510, 2640, 225}, "- matematico e statistico -", 0, 0xFFFFFF, false,
     {"Arial", 8.25f, false}, false, true},
    {"lblScritteVarie", 40, K::Label, {11865, 6300, 2640, 225}, std::nullopt, 0, 0xFFFFFF, false, {"Arial", 8.25f, true}, false, true},
    {"lblScritteVarie", 39, K::Label, {11865, 6090, 2640, 225}, std::nullopt, 0, 0xFFFFFF, false, {"Arial", 8.25f, true}, false, true},
    {"lblScritteVarie", 38, K::Label, {8190, 3465, 3270, 3480}, std::nullopt, 0, 0xFFFFFF, false, {"Times New Roman", 12, true}, false, true},
    // Region D
    {"lblGo", -1, K::Label, {8190, 10500, 6105, 540}, "Gioca!", 0, 0xC0FFC0, true, {"MS Sans Serif", 18, true}, true, false},
    {"lblClicca", 3, K::Label, {12390, 8400, 1905, 1905}, "", 0, 0xFFFFFF, false, kDefault, true, true},
    {"lblClicca", 2, K::Label, {10290, 8400, 1905, 1905}, "", 0, 0xFFFFFF, false, kDefault, true, true},
    {"lblClicca", 1, K::Label, {8190, 8400, 1905, 1905}, "", 0, 0xFFFFFF, false, kDefault, true, true},
    {"cmdIniziaPartita", -1, K::Button, {10290, 7455, 1905, 750}, "Inizia Partita!", 0, 0xC0FFC0, true,
     {"Arial", 9.75f, true}, false, true},
    // Region E
    {"lblScritteVarie", 36, K::Label, {525, 7980, 6525, 330}, "- Regole del Gioco -", 0x0000C0, 0xFFFFFF, false,
     {"Times New Roman", 12, true}, false, true},
    {"lblScritteVarie", 43, K::Label, {945, 8400, 5685, 2535}, std::nullopt, 0, 0xFFFFFF, false, {"Times New Roman", 12, false}, false, true},
    // The test panel, places relative to it
    {"lblScritteVarie", 50, K::Label, {105, 160, 6525, 330}, "Finestra nascosta dei Test - Gioco di Velbrano", 0x0000C0,
     0xF0F0F0, true, {"Arial", 12, true}, false, true},
    {"lblGiocoPCVecchio", -1, K::Label, {525, 630, 435, 435}, "", 0, 0xFFFFFF, true, {"Arial", 14.25f, true}, false, true},
    {"lblGiocoPC", -1, K::Label, {1155, 630, 435, 435}, "", 0, 0xFFFFFF, true, {"Arial", 14.25f, true}, false, true},
    {"lblGiocoHVecchio", -1, K::Label, {525, 1155, 435, 435}, "", 0, 0xFFFFFF, true, {"Arial", 14.25f, true}, false, true},
    {"lblGiocoH", -1, K::Label, {1155, 1155, 435, 435}, "", 0, 0xFFFFFF, true, {"Arial", 14.25f, true}, false, true},
    {"lblEsitoVecchio", -1, K::Label, {525, 1785, 435, 435}, "", 0, 0xFFFFFF, true, {"Arial", 14.25f, true}, false, true},
    {"lblGiocaPC", -1, K::Label, {1785, 630, 435, 435}, "", 0, 0x8080FF, true, {"Arial", 14.25f, true}, false, true},
    {"lblPrevista", -1, K::Label, {1785, 1155, 435, 435}, "", 0, 0xC0FFC0, true, {"Arial", 14.25f, true}, false, true},
    {"lblEsito", -1, K::Label, {1155, 1785, 435, 435}, "", 0, 0xFFFFFF, true, {"Arial", 14.25f, true}, false, true},
    {"lblSceltaFinale", -1, K::Label, {1785, 1785, 435, 435}, "", 0, 0xC0C0FF, true, {"Arial", 14.25f, true}, false, true},
    {"lblIniziali", 1, K::Label, {3360, 630, 855, 225}, "2", 0, 0xFFFFFF, true, {"Arial", 9.75f, true}, false, true},
    {"lblIniziali", 2, K::Label, {4305, 630, 855, 225}, "2", 0, 0xFFFFFF, true, {"Arial", 9.75f, true}, false, true},
    {"lblIniziali", 3, K::Label, {5250, 630, 855, 225}, "2", 0, 0xFFFFFF, true, {"Arial", 9.75f, true}, false, true},
    {"lblGruppo", 1, K::Label, {3045, 1050, 225, 225}, "V", 0, 0xFFFFFF, true, {"MS Sans Serif", 9.75f, true}, false, true},
    {"lblGruppo", 4, K::Label, {3045, 1470, 225, 225}, "P", 0, 0xFFFFFF, true, {"MS Sans Serif", 9.75f, true}, false, true},
    {"lblGruppo", 7, K::Label, {3045, 1890, 225, 225}, "S", 0, 0xFFFFFF, true, {"MS Sans Serif", 9.75f, true}, false, true},
    {"lblProvv", 1, K::Label, {3360, 2415, 855, 225}, "0", 0, 0xFFFFFF, true, {"MS Sans Serif", 9.75f, true}, false, true},
    {"lblProvv", 2, K::Label, {4305, 2415, 855, 225}, "0", 0, 0xFFFFFF, true, {"MS Sans Serif", 9.75f, true}, false, true},
    {"lblProvv", 3, K::Label, {5250, 2415, 855, 225}, "0", 0, 0xFFFFFF, true, {"MS Sans Serif", 9.75f, true}, false, true},
    {"lblNCas", -1, K::Label, {2520, 2835, 750, 225}, "", 0, 0xC0C0FF, true, {"Arial", 9.75f, true}, false, true},
    {"lblTotaleStato", -1, K::Label, {3360, 2835, 2745, 225}, "6", 0, 0xFFFFFF, true, {"MS Sans Serif", 9.75f, true}, false, true},
    {"cmdOk", -1, K::Button, {735, 2520, 1170, 645}, "Ok!", 0, 0xC0FFC0, true, kDefault, false, true},
};
    // All forty axis labels share this font, a light fill and a border.
    const Font axis{"Arial", 8.25f, false};
    for (int k = 1; k <= 20; ++k) {
        // The twenty vertical axis labels stack in 315-twip rows. k 1-10 climb from the middle
        // (k=1 at 3360, k=10 at 525) and k 11-20 descend below it (k=11 at 3675, k=20 at 6510), so
        // the two halves meet between 3360 and 3675.
        const float row = k <= 10 ? 3675.0f - 315.0f * k : 3360.0f + 315.0f * (k - 10);
        // The text is the signed distance from the middle: k 1-10 read +1 to +10, and k 11-20 read
        // -1 to -10.
        const std::string axisText = (k <= 10 ? "+" : "-") + std::to_string(k <= 10 ? k : k - 10);
        rows.push_back({"lblIsto", k, K::Label, {420, row, 330, 330}, axisText, 0, 0xE4F3FE, true, axis, true, true});
        // The horizontal axis numbers 1-20 sit along the bottom at top 6930, from left 840 in
        // steps of 315, so k=20 sits at 6825.
        rows.push_back({"lblGiocate", k, K::Label, {840.0f + 315.0f * (k - 1), 6930, 330, 330}, std::to_string(k), 0,
                        0xE4F3FE, true, axis, true, true});
    }
    // The three live groups of the model: counters 1-3, 10-12 and 19-21, one row each.
    const float columns[] = {3360, 4305, 5250};
    // Group g holds counters 9g+1 to 9g+3, with counter r in column r, so g=1 gives 10, 11 and 12
    // at top 1470. The tops match lblGruppo 1, 4 and 7 on the same rows.
    const float groupTops[] = {1050, 1470, 1890};
    for (int g = 0; g < 3; ++g)
        for (int r = 1; r <= 3; ++r)
            rows.push_back({"lblStato", 9 * g + r, K::Label, {columns[r - 1], groupTops[g], 855, 225}, "2", 0, 0xFFFFFF,
                            true, {"Arial", 9.75f, true}, false, true});
    return rows;
}

TEST(DesignScene, LabelsAndButtonsHoldTheirDesignValues)
{
    const Scene s = DesignScene();
    for (const TextRow& row : TextRows()) {
        // SCOPED_TRACE tags each failed expectation with the element's name, since the loop
        // otherwise gives no clue which row failed.
        const Element& e = s(row.name, row.index);
        SCOPED_TRACE(describe(e));
        EXPECT_EQ(e.kind, row.kind);
        EXPECT_EQ(e.rect, row.rect);
        // Rows holding std::nullopt skip the text check, so those words can change without
        // breaking the test.
        if (row.text) {
            EXPECT_EQ(e.text, *row.text);
        }
        EXPECT_EQ(e.fore, row.fore);
        // For example, lblScritteVarie(42) is transparent with back 0xFFFFFF, so its back is
        // skipped, while the opaque lblPuntiH is checked.
        if (row.opaque || row.back != 0xFFFFFF) { // a transparent label's unpainted colour matters only where given
            EXPECT_EQ(e.back, row.back);
        }
        EXPECT_EQ(e.opaque, row.opaque);
        EXPECT_EQ(e.font, row.font);
        EXPECT_EQ(e.border, row.border);
        EXPECT_EQ(e.visible, row.visible);
    }
}

// Shapes and pictures: place and look at design.
struct ShapeRow {
    const char* name;
    int index;
    K kind;
    Rect rect;
    // form and filled are checked only for shapes, and picture only for pictures.
    ShapeForm form;
    bool filled;
    Color fill;
    // The resource path a Picture element must carry, compared exactly, with an empty string
    // compared as such; it is ignored for shapes.
    const char* picture;
    bool border, visible;
};

// Short names keep each table row on one line.
constexpr auto Rc = ShapeForm::Rectangle;
constexpr auto Ci = ShapeForm::Circle;

// Every shape and picture of the window, the arrays written out from their rules.
std::vector<ShapeRow> ShapeRows()
{
    // Single shapes come first, then the chart by rule. ShpVari 2-11 are vertical bands every 630
    // twips from left 990, so k=11 sits at 6660.
    std::vector<ShapeRow> rows = {
    {"ShpVari", 0, K::Shape, {840, 525, 6315, 3165}, Rc, true, 0xC0FFC0, "", false, true},
    {"ShpVari", 1, K::Shape, {840, 3675, 6315, 3165}, Rc, true, 0xC0C0FF, "", false, true},
    {"ShpVari", 22, K::Shape, {7560, 525, 7365, 1800}, Rc, true, 0xE4F3FE, "", false, true},
    {"ImgVari", -1, K::Picture, {7560, 630, 7365, 855}, Rc, false, 0, ":/art/titolo.png", false, true},
    {"Shape5", 0, K::Shape, {14175, 1785, 645, 435}, Rc, true, 0xFFFFFF, "", false, true},
    {"ShpVari", 23, K::Shape, {7560, 2730, 7365, 4530}, Rc, true, 0x7292C2, "", false, true},
    {"ImgH", -1, K::Picture, {10290, 5145, 1905, 1905}, Rc, false, 0, "", true, false},
    {"ImgPC", -1, K::Picture, {10290, 2940, 1905, 1905}, Rc, false, 0, "", true, false},
    {"ImgTempo", -1, K::Picture, {10290, 4095, 1905, 1905}, Rc, false, 0, ":/art/sveglia.png", true, false},
    {"ImgVelbrano", -1, K::Picture, {7770, 2940, 6945, 4110}, Rc, false, 0, ":/art/velbrano.png", true, true},
    {"ImgSimbolo", 1, K::Picture, {8190, 8400, 1905, 1905}, Rc, false, 0, ":/art/simbolo1.png", true, true},
    {"ImgSimbolo", 2, K::Picture, {10290, 8400, 1905, 1905}, Rc, false, 0, ":/art/simbolo2.png", true, true},
    {"ImgSimbolo", 3, K::Picture, {12390, 8400, 1905, 1905}, Rc, false, 0, ":/art/simbolo3.png", true, true},
    {"ShpTempo", 3, K::Shape, {10290, 7560, 540, 540}, Ci, true, 0xC0C0FF, "", false, false},
    {"ShpTempo", 2, K::Shape, {10965, 7560, 540, 540}, Ci, true, 0xC0C0FF, "", false, false},
    {"ShpTempo", 1, K::Shape, {11655, 7560, 540, 540}, Ci, true, 0xC0C0FF, "", false, false},
    {"ShpVari", 24, K::Shape, {420, 7665, 6735, 3375}, Rc, true, 0xE4F3FE, "", false, true},
    {"ShpVari", 25, K::Shape, {525, 7770, 6525, 3165}, Rc, false, 0, "", false, true},
};
    // The chart: ten vertical and ten horizontal grid rectangles, and the twenty markers.
    for (int k = 2; k <= 11; ++k)
        rows.push_back({"ShpVari", k, K::Shape, {990.0f + 630.0f * (k - 2), 525, 330, 6315}, Rc, false, 0, "", false, true});
    // Written out rather than computed: the steps are 630 except for 625 and 638 around the
    // middle.
    const float gridTops[] = {680, 1310, 1940, 2570, 3195, 3833, 4463, 5093, 5723, 6353};
    // ShpVari 12-21 are the ten horizontal bands, each spanning the chart's width of 6315 from
    // left 840.
    for (int k = 12; k <= 21; ++k)
        rows.push_back({"ShpVari", k, K::Shape, {840, gridTops[k - 12], 6315, 330}, Rc, false, 0, "", false, true});
    for (int k = 1; k <= 20; ++k) {
        // Each marker takes the row of axis label k and the column of lblGiocate k, so marker 11
        // sits at left 3990, top 3675. The first ten share one fill and the last ten another; all
        // are hidden at design.
        const float row = k <= 10 ? 3675.0f - 315.0f * k : 3360.0f + 315.0f * (k - 10);
        rows.push_back({"ShpVittorie", k, K::Shape, {840.0f + 315.0f * (k - 1), row, 330, 330}, Ci, true,
                        k <= 10 ? 0x00C000u : 0x0000FFu, "", false, false});
    }
    return rows;
}

TEST(DesignScene, ShapesAndPicturesHoldTheirDesignValues)
{
    const Scene s = DesignScene();
    for (const ShapeRow& row : ShapeRows()) {
        const Element& e = s(row.name, row.index);
        SCOPED_TRACE(describe(e));
        EXPECT_EQ(e.kind, row.kind);
        EXPECT_EQ(e.rect, row.rect);
        // Shapes are checked for form and fill, pictures for their image path. The fill colour
        // counts only where the shape is filled.
        if (row.kind == K::Shape) {
            EXPECT_EQ(e.form, row.form);
            EXPECT_EQ(e.filled, row.filled);
            if (row.filled) {
                EXPECT_EQ(e.fill, row.fill);
            }
            EXPECT_EQ(e.fore, colors::Black); // the outline
        } else {
            EXPECT_EQ(e.picture, row.picture);
        }
        EXPECT_EQ(e.border, row.border);
        EXPECT_EQ(e.visible, row.visible);
    }
}

TEST(DesignScene, LongTextsAreExact)
{
    const Scene s = DesignScene();
    // Both long texts are compared whole, so every word and space must match byte for byte,
    // including the two trailing spaces of the rules text.
    EXPECT_EQ(s("lblScritteVarie", 38).text,
              "Utilizzando le mie 'catene di Markov' memorizzerò il tuo stile di gioco prevedendo le probabili mosse "
              "che farai e riducendo sempre più, col passare del tempo, le tue vittorie!! Sei pronto a sfidarmi "
              "dimostrando invece che mi darai sempre 'filo da torcere'... e non ti lascerai sconfiggere facilmente? "
              "Buona fortuna! :-)");
    // The rules text, shown in the rules box ShpVari(24).
    EXPECT_EQ(s("lblScritteVarie", 43).text,
              "Il giocatore umano deve sfidare il pc nel classico gioco della 'morra cinese' (forbice vince carta, "
              "carta vince sasso, sasso vince forbice) cliccando ogni volta su uno dei tre simboli scelti entro il "
              "tempo a disposizione (3 secondi), altrimenti il ritardo sarà penalizzato assegnando un punto a favore "
              "di 'Velbrano'. Ogni lancio farà guadagnare al giocatore vincente un punto (il lancio di simboli uguali "
              "non viene conteggiato). Vince la Partita chi raggiunge per primo10 Punti.  ");
    // UTF-8, as the rest of the game compares texts byte for byte.
    EXPECT_NE(s("lblScritteVarie", 43).text.find("sar\xC3\xA0"), std::string::npos);
}

TEST(DesignScene, WindowAndTestPanel)
{
    const Scene s = DesignScene();
    // Sizes are in twips: 15360 x 11520 is 1024 x 768 pixels at 15 twips per pixel, the size the
    // game fixture's fake screen reports.
    EXPECT_EQ(s.title, "Form1");
    EXPECT_EQ(s.background, 0x8CB799u);
    EXPECT_EQ(s.width, 15360.0f);
    EXPECT_EQ(s.height, 11520.0f);

    // The panel starts hidden. Its size equals that of the rules box ShpVari(24), 6735 x 3375,
    // which lets it cover that box exactly when moved there.
    const Element& panel = s("FraNascosta");
    EXPECT_EQ(panel.kind, K::Panel);
    EXPECT_FALSE(panel.visible);
    EXPECT_EQ(panel.rect.width, 6735.0f);
    EXPECT_EQ(panel.rect.height, 3375.0f);
    EXPECT_EQ(panel.back, 0xF0F0F0u);
}

// Every element the game addresses by name, and each of them exactly once.
TEST(DesignScene, HoldsEveryElementOnce)
{
    const Scene s = DesignScene();
    // A repeated (name, index) pair fails insert and prints the duplicate.
    std::set<std::pair<std::string, int>> seen;
    for (const Element& e : s.elements)
        EXPECT_TRUE(seen.insert({e.name, e.index}).second) << "twice: " << describe(e);

    // The names and indices the game addresses; -1 marks a single element.
    const std::vector<std::pair<const char*, std::vector<int>>> arrays = {
        {"ShpVari", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
        {"ShpVittorie", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"lblIsto", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"lblGiocate", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"lblScritteVarie", {31, 32, 33, 34, 35, 36, 38, 39, 40, 41, 42, 43, 50}},
        {"ImgSimbolo", {1, 2, 3}},
        {"lblClicca", {1, 2, 3}},
        {"ShpTempo", {1, 2, 3}},
        {"Shape5", {0}},
        {"lblIniziali", {1, 2, 3}},
        {"lblGruppo", {1, 4, 7}},
        {"lblStato", {1, 2, 3, 10, 11, 12, 19, 20, 21}},
        {"lblProvv", {1, 2, 3}},
        {"lblApriMemoria", {-1}}, {"lblEsc", {-1}}, {"ImgVari", {-1}}, {"ImgH", {-1}}, {"ImgPC", {-1}},
        {"ImgTempo", {-1}}, {"ImgVelbrano", {-1}}, {"lblPuntiH", {-1}}, {"lblPuntiPc", {-1}},
        {"lblPartiteVinteH", {-1}}, {"lblPartiteVintePc", {-1}}, {"lblGo", {-1}}, {"cmdIniziaPartita", {-1}},
        {"FraNascosta", {-1}}, {"lblGiocoPCVecchio", {-1}}, {"lblGiocoPC", {-1}}, {"lblGiocaPC", {-1}},
        {"lblGiocoHVecchio", {-1}}, {"lblGiocoH", {-1}}, {"lblPrevista", {-1}}, {"lblEsitoVecchio", {-1}},
        {"lblEsito", {-1}}, {"lblSceltaFinale", {-1}}, {"lblNCas", {-1}}, {"lblTotaleStato", {-1}}, {"cmdOk", {-1}},
    };
    // Each listed element must be found, and the total listed (153 in all) must equal the scene's
    // size. With no duplicates, the scene therefore holds exactly this list.
    std::size_t expected = 0;
    for (const auto& [name, indices] : arrays) {
        for (int k : indices)
            EXPECT_NO_THROW(s.find(name, k));
        expected += indices.size();
    }
    EXPECT_EQ(s.elements.size(), expected) << "an element the design does not list";
}

// The two tables above between them hold a row for every element but the test panel itself.
TEST(DesignScene, TheTablesHoldARowForEveryElement)
{
    // Both tables feed one set, so a key that appears in both tables also counts as a duplicate.
    std::set<std::pair<std::string, int>> rows;
    for (const TextRow& row : TextRows())
        EXPECT_TRUE(rows.insert({row.name, row.index}).second) << "two rows for " << row.name << "(" << row.index << ")";
    for (const ShapeRow& row : ShapeRows())
        EXPECT_TRUE(rows.insert({row.name, row.index}).second) << "two rows for " << row.name << "(" << row.index << ")";
    // FraNascosta is the only element with no row; WindowAndTestPanel and
    // TestPanelContentsLieInsideIt check it instead.
    for (const Element& e : DesignScene().elements) {
        if (e.name != "FraNascosta") {
            EXPECT_TRUE(rows.count({e.name, e.index})) << "no design row for " << describe(e);
        }
    }
}

TEST(DesignScene, MarkersSitOnTheRowsOfTheirAxisLabels)
{
    const Scene s = DesignScene();
    // The markers are the chart's points: marker k shares its top with axis label k and its left
    // with column label k.
    for (int k = 1; k <= 20; ++k) {
        EXPECT_EQ(s("ShpVittorie", k).rect.top, s("lblIsto", k).rect.top) << k;
        EXPECT_EQ(s("ShpVittorie", k).rect.left, s("lblGiocate", k).rect.left) << k;
    }
}

TEST(DesignScene, TestPanelContentsLieInsideIt)
{
    const Scene s = DesignScene();
    const int panel = s.find("FraNascosta");
    int contents = 0;
    // The panel's contents are every element after FraNascosta in the list. Each must name the
    // panel as its parent and fit within the panel's own width and height, since its rect is
    // relative to the panel.
    for (int i = panel + 1; i < static_cast<int>(s.elements.size()); ++i) {
        const Element& e = s.elements[static_cast<std::size_t>(i)];
        SCOPED_TRACE(describe(e));
        EXPECT_EQ(e.panel, panel);
        EXPECT_TRUE(e.visible); // shown and hidden with the panel
        EXPECT_TRUE(e.opaque);
        EXPECT_LE(e.rect.left + e.rect.width, s.elements[static_cast<std::size_t>(panel)].rect.width);
        EXPECT_LE(e.rect.top + e.rect.height, s.elements[static_cast<std::size_t>(panel)].rect.height);
        ++contents;
    }
    // Title, nine value labels, three lblIniziali, three lblGruppo, nine lblStato, three lblProvv,
    // lblNCas with lblTotaleStato, and cmdOk: 31 in all.
    EXPECT_EQ(contents, 1 + 9 + 3 + 3 + 9 + 3 + 2 + 1);
    // Everything drawn before the panel belongs to no panel, marked -1.
    for (int i = 0; i < panel; ++i)
        EXPECT_EQ(s.elements[static_cast<std::size_t>(i)].panel, -1) << describe(s.elements[static_cast<std::size_t>(i)]);
}

// --- drawing order ---

TEST(DesignSceneOrder, PlayBoxIsBackmost)
{
    const Scene s = DesignScene();
    // Index 0 is drawn first, so the play box lies behind everything on it, ImgVelbrano included.
    EXPECT_EQ(s.find("ShpVari", 23), 0);
}

TEST(DesignSceneOrder, ChartLayersHalvesThenGridThenMarkers)
{
    const Scene s = DesignScene();
    // halves is the later of the two halves, so every grid band must come after both of them, and
    // every marker after the last band.
    const int halves = std::max(s.find("ShpVari", 0), s.find("ShpVari", 1));
    int lastGrid = -1;
    for (int k = 2; k <= 21; ++k) {
        EXPECT_GT(s.find("ShpVari", k), halves) << k;
        lastGrid = std::max(lastGrid, s.find("ShpVari", k));
    }
    for (int k = 1; k <= 20; ++k)
        EXPECT_GT(s.find("ShpVittorie", k), lastGrid) << k;
}

TEST(DesignSceneOrder, FrontElementsCoverWhatTheyMust)
{
    const Scene s = DesignScene();
    // Each pair is front, then back, and the front must come later in the list. For example, each
    // lblClicca shares its rect with its symbol picture and, drawn over it, takes the click.
    const std::pair<std::pair<const char*, int>, std::pair<const char*, int>> inFront[] = {
        {{"lblClicca", 1}, {"ImgSimbolo", 1}},
        {{"lblClicca", 2}, {"ImgSimbolo", 2}},
        {{"lblClicca", 3}, {"ImgSimbolo", 3}},
        {{"ImgVelbrano", -1}, {"lblScritteVarie", 31}},
        {{"ImgVelbrano", -1}, {"lblScritteVarie", 32}},
        {{"ImgVelbrano", -1}, {"lblScritteVarie", 42}},
        {{"ImgVelbrano", -1}, {"lblPartiteVinteH", -1}},
        {{"ImgVelbrano", -1}, {"lblPartiteVintePc", -1}},
        {{"lblScritteVarie", 38}, {"ImgVelbrano", -1}},
        {{"lblScritteVarie", 41}, {"ImgVelbrano", -1}},
        {{"lblEsc", -1}, {"Shape5", 0}},
        {{"lblScritteVarie", 43}, {"ShpVari", 24}},
        {{"ShpVari", 25}, {"ShpVari", 24}},
        {{"ImgVari", -1}, {"ShpVari", 22}},
    };
    for (const auto& [front, back] : inFront)
        EXPECT_GT(s.find(front.first, front.second), s.find(back.first, back.second)) << front.first << " over " << back.first;
}

TEST(DesignSceneOrder, ButtonsAndPanelsAboveEverythingElse)
{
    const Scene s = DesignScene();
    int lastFlat = -1;
    // Starting at -1 and at the list's size keeps the check true when either group is empty.
    int firstRaised = static_cast<int>(s.elements.size());
    for (int i = 0; i < static_cast<int>(s.elements.size()); ++i) {
        const Element& e = s.elements[static_cast<std::size_t>(i)];
        if (e.panel >= 0)
            continue; // panel contents follow their panel
        if (e.kind == K::Button || e.kind == K::Panel)
            firstRaised = std::min(firstRaised, i);
        else
            lastFlat = i;
    }
    // Every top-level button and panel is drawn after all flat elements; the panel's contents
    // follow it, and cmdOk ends the list.
    EXPECT_LT(lastFlat, firstRaised);
    EXPECT_EQ(s.elements.back().name, "cmdOk");
}

// --- hit-testing the design window ---

float midX(const Rect& r) { return r.left + r.width / 2; }
// Together with midX, gives the centre of a rect, the point each click test aims at.
float midY(const Rect& r) { return r.top + r.height / 2; }

TEST(DesignSceneClicks, ClickTargetsAndCornerSpot)
{
    const Scene s = DesignScene();
    for (int k = 1; k <= 3; ++k) {
        const Rect r = s("lblClicca", k).rect;
        // The centre of each lblClicca hits the label, not the symbol picture beneath it.
        EXPECT_EQ(s.topmostAt(midX(r), midY(r)), s.find("lblClicca", k)) << k;
    }
    const Rect corner = s("lblApriMemoria").rect;
    // The corner spot sits at left 420, top 6930, where the lblIsto column meets the lblGiocate
    // row.
    EXPECT_EQ(s.topmostAt(midX(corner), midY(corner)), s.find("lblApriMemoria"));
    // Inside the 15360-wide window at its top right but outside every element, so -1 means nothing
    // was hit.
    EXPECT_EQ(s.topmostAt(15359, 10), -1) << "bare window";
}

TEST(DesignSceneClicks, HiddenElementsTakeNoClicks)
{
    Scene s = DesignScene();
    const Rect go = s("lblGo").rect;
    // lblGo is hidden at design, so a click at its centre must go to whatever lies beneath it.
    EXPECT_NE(s.topmostAt(midX(go), midY(go)), s.find("lblGo"));
    s("lblGo").visible = true;
    EXPECT_EQ(s.topmostAt(midX(go), midY(go)), s.find("lblGo"));
}

TEST(DesignSceneClicks, OpenTestPanelCoversTheRulesBox)
{
    Scene s = DesignScene();
    // Moves the panel onto the rules box, which sits at 420, 7665 and has the panel's size.
    s("FraNascosta").rect.left = 420;
    s("FraNascosta").rect.top = 7665;

    // The rect of cmdOk in window coordinates: with the panel at 420, 7665, its 735, 2520 within
    // the panel fall at 1155, 10185.
    const Rect ok = s.windowRect(s.find("cmdOk"));
    const float bareX = 470, bareY = 7700; // inside the panel, on none of its elements
    EXPECT_EQ(s.topmostAt(midX(ok), midY(ok)), s.find("ShpVari", 25)) << "hidden: the rules box's frame takes the click";
    // (470, 7700) lies in ShpVari(24) but outside ShpVari(25), which starts at 525, 7770, so the
    // rules box's background takes it.
    EXPECT_EQ(s.topmostAt(bareX, bareY), s.find("ShpVari", 24));

    // Once shown, the panel and its contents, drawn after everything else, take clicks over the
    // rules box.
    s("FraNascosta").visible = true;
    EXPECT_EQ(s.windowRect(s.find("FraNascosta")), s("ShpVari", 24).rect);
    EXPECT_EQ(s.topmostAt(midX(ok), midY(ok)), s.find("cmdOk"));
    // The bare point inside the panel now hits the panel itself.
    EXPECT_EQ(s.topmostAt(bareX, bareY), s.find("FraNascosta"));
    const Rect corner = s("lblApriMemoria").rect;
    // The spot ends at 7260, above the panel's top of 7665, so the open panel does not cover it.
    EXPECT_EQ(s.topmostAt(midX(corner), midY(corner)), s.find("lblApriMemoria")) << "the spot stays reachable";
}

} // namespace
} // namespace velbrano
