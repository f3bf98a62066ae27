#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include <QImage>
#include <QString>

#include "support/game_fixture.h"
#include "qt/scene_view.h"

// Every state a player meets, drawn by the window's own painting code and compared with a
// reference picture kept in tests/app/program/references. After an intended change of the
// window, scripts/update_references.sh draws the references again and copies the README's
// pictures.
namespace velbrano {
namespace {

namespace fs = std::filesystem;

const fs::path kReferences = VELBRANO_SOURCE_DIR "/tests/app/program/references";
const fs::path kMismatches = VELBRANO_BINARY_DIR "/reference-screens";

// How far a screen may stray from its reference. Every state came out identical to the bit
// when drawn again, in a fresh Debian 12 root, by the program itself shown under Xvfb, and with
// the processor's vector paths turned off (QT_NO_CPU_FEATURE="avx512f avx2 avx sse4.2 sse4.1
// ssse3 sse3"). What may still differ elsewhere is antialiasing noise: the rounding of blended
// edges and of smoothly scaled pictures, which scalar and vector paths may leave a level or two
// apart, and now and then an edge pixel of another coverage. So a pixel counts as changed only
// beyond 6 levels of 255 in some channel, three times that rounding, and a screen may hold 16
// changed pixels. The faults this must catch lie far beyond both: the alarm clock's pink ground
// made 10 levels lighter changes about 9000 pixels by 12 levels; "Esc" moved by 2 pixels changes
// 185 pixels, a countdown circle moved by 2 pixels 318; the serif texts drawn in the sans face
// change 25000 pixels or more.
constexpr int kChannelTolerance = 6;
constexpr int kChangedPixelsAllowed = 16;

struct Comparison {
    int changed = 0;      // pixels beyond the channel tolerance
    int largest = 0;      // largest channel difference anywhere
    QImage difference;    // the reference faded, with every changed pixel in magenta
};

Comparison Compare(const QImage& actual, const QImage& reference)
{
    Comparison result;
    result.difference = QImage(reference.size(), QImage::Format_RGB32);
    for (int y = 0; y < reference.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(result.difference.scanLine(y));
        for (int x = 0; x < reference.width(); ++x) {
            const int delta = std::max({std::abs(qRed(a[x]) - qRed(r[x])), std::abs(qGreen(a[x]) - qGreen(r[x])),
                                        std::abs(qBlue(a[x]) - qBlue(r[x]))});
            result.largest = std::max(result.largest, delta);
            if (delta > kChannelTolerance) {
                ++result.changed;
                d[x] = qRgb(255, 0, 255);
            } else {
                const int grey = 160 + qGray(r[x]) * 95 / 255;
                d[x] = qRgb(grey, grey, grey);
            }
        }
    }
    return result;
}

bool UpdatingReferences() { return qEnvironmentVariableIntValue("VELBRANO_UPDATE_REFERENCES") == 1; }

// Draws the window as it stands and holds it against the reference picture of the state.
void ExpectScreenMatchesReference(SceneView& view, const std::string& state)
{
    const QImage actual = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const fs::path referenceFile = kReferences / (state + ".png");
    if (UpdatingReferences()) {
        fs::create_directories(kReferences);
        ASSERT_TRUE(actual.save(QString::fromStdString(referenceFile.string()), "PNG", 9)) << referenceFile;
        return;
    }

    fs::create_directories(kMismatches);
    const fs::path actualFile = kMismatches / (state + ".actual.png");
    const fs::path differenceFile = kMismatches / (state + ".difference.png");
    fs::remove(actualFile);
    fs::remove(differenceFile);
    const auto keepActual = [&] { actual.save(QString::fromStdString(actualFile.string())); };

    const QImage reference = QImage(QString::fromStdString(referenceFile.string())).convertToFormat(QImage::Format_RGB32);
    if (reference.isNull()) {
        keepActual();
        FAIL() << "state \"" << state << "\": no reference picture " << referenceFile
               << "; this state drawn now is " << actualFile << " (scripts/update_references.sh makes the references)";
    }
    if (reference.size() != actual.size()) {
        keepActual();
        FAIL() << "state \"" << state << "\": drawn at " << actual.width() << "x" << actual.height()
               << ", the reference is " << reference.width() << "x" << reference.height() << "; see " << actualFile;
    }
    const Comparison c = Compare(actual, reference);
    if (c.changed > kChangedPixelsAllowed) {
        keepActual();
        c.difference.save(QString::fromStdString(differenceFile.string()));
        ADD_FAILURE() << "state \"" << state << "\": " << c.changed << " pixels differ from " << referenceFile
                      << " by more than " << kChannelTolerance << " levels (at most " << kChangedPixelsAllowed
                      << " may; the largest difference is " << c.largest << "); drawn now: " << actualFile
                      << ", changed pixels in magenta: " << differenceFile;
    }
}

class ReferenceScreens;

struct ScreenState {
    const char* name;
    int width, height; // the screen, in pixels
    std::function<void(ReferenceScreens&)> reach;
};

void PrintTo(const ScreenState& s, std::ostream* os) { *os << s.name; }

// A game on a new installation's saved files and the shipped move pictures, with fake clock,
// generator, sounds and timers, played by its handlers to the state of each case.
class ReferenceScreens : public testing::GameTest, public ::testing::WithParamInterface<ScreenState> {
public:
    void SetUp() override
    {
        GameTest::SetUp();
        fs::copy(VELBRANO_SOURCE_DIR "/data/Velbrano/Immagini", folder.path() / "Velbrano" / "Immagini",
                 fs::copy_options::recursive);
    }

    // Opens a match's first throw, or the next one after a pause, with the opening sound's draw.
    void openThrow(bool first)
    {
        random.pick(1, 4);
        if (first)
            game->StartMatch();
        else
            fire(TimerId::Gioca);
    }

    // Plays a whole match of clicks: `human` throws won by the human and `computer` won by the
    // computer, the computer's first, alternating while both sides still have throws to win.
    void playMatch(int human, int computer)
    {
        bool first = true;
        for (int h = 0, c = 0; h < human || c < computer;) {
            openThrow(first);
            first = false;
            if (c < computer && (h >= human || c <= h)) {
                ++c;
                throwMoves(1, "2", 1 + c % 12, 12); // scissors against rock, and the sound's draw
            } else if (++h == 10) {
                throwMoves(2, "1", 1, 2); // rock against scissors; the tenth point draws its sound
            } else {
                throwMoves(2, "1");
            }
        }
        ASSERT_EQ(state().GiocaH, kClosed);
        ASSERT_TRUE(shown(w().cmdIniziaPartita));
    }

    void playWonMatch() { playMatch(10, 3); }
    void playWonThenLostMatch()
    {
        playMatch(10, 3);
        playMatch(5, 10);
    }
};

const ScreenState kStates[] = {
    {"startup", 1024, 768, [](ReferenceScreens&) {}},
    {"throw-open", 1024, 768, [](ReferenceScreens& t) { t.openThrow(true); }},
    {"throw-resolved", 1024, 768,
     [](ReferenceScreens& t) {
         t.openThrow(true);
         t.throwMoves(3, "2"); // paper over rock: "3H.jpg" and "2.jpg", the human's point
     }},
    {"timeout", 1024, 768,
     [](ReferenceScreens& t) {
         t.openThrow(true);
         t.random.pick(2, 2); // "Tempo scaduto!"
         for (int second = 0; second < 4; ++second)
             t.fire(TimerId::Tempo);
     }},
    {"match-won", 1024, 768, [](ReferenceScreens& t) { t.playWonMatch(); }},
    {"match-lost", 1024, 768, [](ReferenceScreens& t) { t.playWonThenLostMatch(); }}, // 5 to 10
    {"test-panel", 1024, 768,
     [](ReferenceScreens& t) {
         t.playWonThenLostMatch();
         t.game->ToggleTestPanel();
     }},
    // The logical screens of the Windows end-to-end test's scaled runs: 1920 x 1080 at 125 %
    // and 3840 x 2160 at 200 % (1536 x 1152 at 150 % is the design screen again).
    {"startup-1536x864", 1536, 864, [](ReferenceScreens&) {}},
    {"startup-1920x1080", 1920, 1080, [](ReferenceScreens&) {}},
};

// Each state a player meets looks as it did when its reference was drawn.
TEST_P(ReferenceScreens, DrawsAsItsReference)
{
    const ScreenState& s = GetParam();
    screen.width = static_cast<float>(s.width * 15);
    screen.height = static_cast<float>(s.height * 15);
    startUp();
    ASSERT_NO_FATAL_FAILURE(s.reach(*this));
    ASSERT_TRUE(random.values.empty()) << "a draw the script queued was never made";
    // This test judges pixels only; the sounds and saves of these same steps are checked by
    // the throw and match-end tests, so here they are taken as seen.
    sounds.clear();
    savedFiles();

    SceneView view(*game);
    view.resize(view.sizeHint());
    ExpectScreenMatchesReference(view, s.name);
}

INSTANTIATE_TEST_SUITE_P(States, ReferenceScreens, ::testing::ValuesIn(kStates),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace velbrano
