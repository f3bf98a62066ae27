#pragma once
#include <array>

#include "window/scene.h"

namespace velbrano {

// The groups of lblStato the test panel shows, by their markers lblGruppo(1), (4) and (7): the
// three that follow a first sub-state, V1, P1 and S1, each with its counters 3g-2..3g.
inline constexpr std::array<int, 3> kPanelGroups = {1, 4, 7};

// Handles on the elements of the main window, set as the design scene is built. Members carry
// the design's names (docs/glossary.md); the captions lblScritteVarie(31..50) are named by what
// each one is.
struct WindowElements {
    // The play box.
    ElementId ImgH, ImgPC;               // the pictures of the latest throw's moves
    ElementId ImgTempo;                  // the alarm clock of a throw that ran out
    ElementId ImgVelbrano;               // the portrait, until the first match
    ElementId lblPuntiH, lblPuntiPc;     // the points of the match
    ElementId lblPartiteVinteH, lblPartiteVintePc; // the matches won
    ElementId lblGo;                     // the status line: "Gioca!", "Hai vinto!", ...
    ElementId cmdIniziaPartita;          // the button "Inizia Partita!"
    ElementArray<1, 3> ImgSimbolo;       // the symbols scissors, rock, paper
    ElementArray<1, 3> lblClicca;        // the click targets over the symbols
    ElementArray<1, 3> ShpTempo;         // the countdown's circles, (1) the rightmost

    // The history chart and the title banner.
    ElementArray<0, 25> ShpVari;         // shapes: (0, 1) the chart's halves, (2..21) its grid,
                                         // (22) the banner, (23) the play box, (24, 25) the rules box
    ElementArray<1, 20> ShpVittorie;     // the chart's markers, one a match
    ElementArray<1, 20> lblIsto;         // the chart's y-axis labels, "+1".."+10", "-1".."-10"
    ElementArray<1, 20> lblGiocate;      // the chart's x-axis labels: the match numbers
    ElementId lblApriMemoria;            // the invisible corner cell that opens the test panel
    ElementId lblEsc;                    // "Esc": ends the program
    ElementId ImgVari, Shape5;           // the banner's title picture; the box behind "Esc"

    struct ScritteVarie {
        ElementId vittoriePc;         // (31) "Vittorie", shown after a computer win
        ElementId vittorieH;          // (32) "Vittorie", shown after a human win
        ElementId punti;              // (33) "Punti", the header of the point counters
        ElementId credit;             // (34) the banner's credit line
        ElementId author;             // (35) the author's name
        ElementId rulesTitle;         // (36) "- Regole del Gioco -"
        ElementArray<38, 41> portrait; // (38..41) the speech bubble and the three lines under it
        ElementId matchTitle;         // (42) "Partita n. " and the match number
        ElementId rules;              // (43) the rules text
        ElementId panelTitle;         // (50) the test panel's title
    } lblScritteVarie;

    // The test panel FraNascosta ("hidden frame") and its contents, which show the fields of the
    // same names of the match state and the opponent model.
    ElementId FraNascosta, cmdOk;        // the panel; its "Ok!" button, which closes it
    ElementId lblGiocoPCVecchio, lblGiocoPC, lblGiocaPC;
    ElementId lblGiocoHVecchio, lblGiocoH, lblPrevista;
    ElementId lblEsitoVecchio, lblEsito, lblSceltaFinale;
    ElementArray<1, 3> lblIniziali, lblProvv;
    ElementArray<1, 9> lblGruppo;  // kPanelGroups: the markers of the groups shown
    ElementArray<1, 27> lblStato;  // their counters: 1-3, 10-12 and 19-21
    ElementId lblNCas, lblTotaleStato;
};

} // namespace velbrano
