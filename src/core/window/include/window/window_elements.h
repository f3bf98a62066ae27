#pragma once
#include "window/scene.h"

namespace velbrano {

// Handles on the elements of the main window, set as the design scene is built. Members carry
// the design's names; the captions lblScritteVarie(31..50) are named by what each one is.
struct WindowElements {
    // The play box.
    ElementId ImgH, ImgPC, ImgTempo, ImgVelbrano;
    ElementId lblPuntiH, lblPuntiPc, lblPartiteVinteH, lblPartiteVintePc;
    ElementId lblGo, cmdIniziaPartita;
    ElementArray<1, 3> ImgSimbolo, lblClicca, ShpTempo;

    // The history chart and the title banner; ShpVari(23) is the play box, (24) the rules box.
    ElementArray<0, 25> ShpVari;
    ElementArray<1, 20> ShpVittorie, lblIsto, lblGiocate;
    ElementId lblApriMemoria, lblEsc, ImgVari, Shape5;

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

    // The test panel FraNascosta and its contents.
    ElementId FraNascosta, cmdOk;
    ElementId lblGiocoPCVecchio, lblGiocoPC, lblGiocaPC;
    ElementId lblGiocoHVecchio, lblGiocoH, lblPrevista;
    ElementId lblEsitoVecchio, lblEsito, lblSceltaFinale;
    ElementArray<1, 3> lblIniziali, lblProvv;
    ElementArray<1, 9> lblGruppo;  // 1, 4 and 7: the markers of the groups shown
    ElementArray<1, 27> lblStato;  // 1-3, 10-12 and 19-21
    ElementId lblNCas, lblTotaleStato;
};

} // namespace velbrano
