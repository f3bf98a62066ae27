// Writes what the scripts that drive the real window need to know of it, as bash lines they
// source: the screen places they click and read, in pixels of the 1024 x 768 design screen;
// the colours they look for, as rrggbb; the names of the window and of the saved files.
// Everything comes from the design scene and the constants the game itself uses, so a script
// never carries a copy of a place or a colour.
//
//   design_places <output file>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/color.h"
#include "storage/data_paths.h"
#include "window/design_scene.h"
#include "window/test_panel.h"
#include "window/window_elements.h"

using namespace velbrano;

namespace {

struct Pixels {
    int left, top, width, height;
};

// A rectangle of the window, in whole pixels of the design screen.
Pixels PixelsOf(const Rect& r)
{
    const auto px = [](float twips) { return static_cast<int>(std::floor(twips / kTwipsPerPixel)); };
    return {px(r.left), px(r.top), px(r.width), px(r.height)};
}

Rect Union(const Rect& a, const Rect& b)
{
    const float left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    const float right = std::max(a.left + a.width, b.left + b.width);
    const float bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

std::string Hex(Color c)
{
    char text[7];
    std::snprintf(text, sizeof text, "%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
    return text;
}

class Writer {
public:
    Writer(const Scene& scene, std::ostream& out) : m_scene(scene), m_out(out) {}

    Rect rect(ElementId id) const { return m_scene.windowRect(id.position()); }

    // NAME=(X Y): the pixel DX, DY inside the element; by default its centre.
    void point(std::string_view name, ElementId id, std::string_view why, int dx = -1, int dy = -1)
    {
        const Pixels p = PixelsOf(rect(id));
        const int x = p.left + (dx < 0 ? p.width / 2 : dx);
        const int y = p.top + (dy < 0 ? p.height / 2 : dy);
        m_out << name << "=(" << x << ' ' << y << ")   # " << why << '\n';
    }
    // NAME=(LEFT TOP WIDTH HEIGHT)
    void area(std::string_view name, const Rect& r, std::string_view why)
    {
        const Pixels p = PixelsOf(r);
        m_out << name << "=(" << p.left << ' ' << p.top << ' ' << p.width << ' ' << p.height << ")   # " << why << '\n';
    }
    void colour(std::string_view name, Color c) { m_out << name << '=' << Hex(c) << '\n'; }
    void text(std::string_view name, std::string_view value) { m_out << name << "='" << value << "'\n"; }

private:
    const Scene& m_scene;
    std::ostream& m_out;
};

void WritePlaces(std::ostream& out)
{
    WindowElements w;
    Scene scene = DesignScene(w);
    PlaceTestPanel(scene, w); // where start-up puts it
    Writer places(scene, out);

    out << "# Written by design_places from the design scene: do not edit.\n";
    out << "design_screen=(" << kDesignWidth / kTwipsPerPixel << ' ' << kDesignHeight / kTwipsPerPixel << ")\n";
    out << "# Places on that screen, in pixels.\n";
    places.point("start_button", w.cmdIniziaPartita, "cmdIniziaPartita");
    places.area("start_button_area", places.rect(w.cmdIniziaPartita), "cmdIniziaPartita, drawn by the widget style");
    places.point("left_circle", w.ShpTempo(3), "ShpTempo(3): the last circle to go while a throw is open");
    places.point("right_circle", w.ShpTempo(1), "ShpTempo(1): goes with the countdown's first tick");
    places.point("scissors", w.lblClicca(1), "lblClicca(1)");
    places.point("rock", w.lblClicca(2), "lblClicca(2)");
    places.point("paper", w.lblClicca(3), "lblClicca(3)");
    places.area("scissors_picture", places.rect(w.ImgSimbolo(1)), "ImgSimbolo(1)");
    places.point("corner", w.lblApriMemoria, "lblApriMemoria: opens the test panel");
    places.point("ok_button", w.cmdOk, "cmdOk, on the test panel over the rules box");
    places.point("panel_cell", w.lblGiocaPC, "lblGiocaPC on the test panel, clear of its text", 3, 25);
    places.point("esc", w.lblEsc, "lblEsc");
    places.point("alarm_clock", w.ImgTempo, "inside ImgTempo, clear of the match title", 14, 117);
    places.point("human_move", w.ImgH, "inside ImgH, below ImgTempo", 14, 107);
    places.point("prompt_edge", w.lblGo, "lblGo, clear of its text and border", 6, 4);
    places.point("points_h", w.lblPuntiH, "lblPuntiH, clear of its digits", 2, 3);
    places.point("points_pc", w.lblPuntiPc, "lblPuntiPc, clear of its digits", 2, 3);
    places.area("chart", Union(places.rect(w.ShpVari(0)), places.rect(w.ShpVari(1))), "the chart's two halves");
    Rect rows = places.rect(w.lblIsto(1)), columns = places.rect(w.lblGiocate(1));
    for (int k = 2; k <= 20; ++k) {
        rows = Union(rows, places.rect(w.lblIsto(k)));
        columns = Union(columns, places.rect(w.lblGiocate(k)));
    }
    places.area("chart_rows", rows, "lblIsto: +10 down to -10");
    places.area("chart_columns", columns, "lblGiocate: 1 to 20");
    places.area("third_marker", places.rect(w.ShpVittorie(3)), "ShpVittorie(3): the third match's column");

    out << "# Colours, rrggbb.\n";
    places.colour("light_red", colors::LightRed);
    places.colour("light_green", colors::LightGreen);
    places.colour("marker_green", colors::MarkerGreen);
    places.colour("marker_red", colors::MarkerRed);
    places.colour("salmon", colors::Salmon);
    places.colour("play_box", scene[w.ShpVari(23)].fill);
    places.colour("window_colour", scene.background);

    out << "# Names.\n";
    places.text("window_title", scene.title);
    places.text("scissors_file", scene[w.ImgSimbolo(1)].picture.substr(scene[w.ImgSimbolo(1)].picture.rfind('/') + 1));
    places.text("data_folder", kDataFolderName);
    places.text("history_file", kHistoryName);
    places.text("model_file", kModelName);
    places.text("sound_folder", kSoundFolderName);
    places.text("picture_folder", kPictureFolderName);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: design_places <output file>\n");
        return 1;
    }
    // Binary, so that a Windows build writes the same lines as a Linux one.
    std::ofstream out(argv[1], std::ios::binary);
    WritePlaces(out);
    out.close();
    if (!out) {
        std::fprintf(stderr, "design_places: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
