#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

namespace velbrano {
namespace {

// Colour classes that the pictures' descriptions name. Neutral pixels have equal channels;
// the greys of the ground, the whites and the blacks are neutral pixels of a given lightness.
using ColourClass = std::function<bool(const QColor&)>;

int Spread(const QColor& c)
{
    return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
}

bool Opaque(const QColor& c) { return c.alpha() >= 128; }
bool Transparent(const QColor& c) { return c.alpha() < 16; }
bool Neutral(const QColor& c) { return Opaque(c) && Spread(c) <= 12; }
bool White(const QColor& c) { return Neutral(c) && c.red() >= 200; }
bool Black(const QColor& c) { return Neutral(c) && c.red() <= 70; }
bool MidGrey(const QColor& c) { return Neutral(c) && c.red() >= 90 && c.red() <= 190; }
bool Red(const QColor& c) { return Opaque(c) && c.red() >= 110 && c.red() > 2 * c.green() && c.red() > 2 * c.blue(); }
bool Pink(const QColor& c)
{
    return Opaque(c) && c.red() >= 220 && c.green() >= 120 && c.green() <= 215 && c.blue() > c.green() &&
           c.blue() < c.red();
}
bool Green(const QColor& c) { return Opaque(c) && c.green() > c.red() + 40 && c.green() > c.blue() + 40; }
bool PaleYellow(const QColor& c)
{
    return Opaque(c) && c.red() >= 235 && c.green() >= 220 && c.blue() + 15 < c.green();
}
bool Anything(const QColor&) { return true; }

// Over a region of the picture, in fractions of its size so that the check holds at whatever
// size the artwork is painted: the share of the pixels of one class (`among`) that also belong
// to another (`is`) lies within [least, most].
struct Share {
    const char* what;
    QRectF region;
    ColourClass among;
    ColourClass is;
    double least;
    double most = 1.0;
};

struct PictureCase {
    const char* name;
    const char* resource;
    std::vector<Share> shares;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

const QRectF kWhole(0, 0, 1, 1);

// Bands along the four edges, where only the ground lies.
std::vector<QRectF> Border(double width)
{
    return {{0, 0, 1, width}, {0, 1 - width, 1, width}, {0, 0, width, 1}, {1 - width, 0, width, 1}};
}

std::vector<Share> SymbolShares()
{
    std::vector<Share> shares = {
        {"white object", kWhole, Anything, White, 0.05},
        {"black outline", kWhole, Anything, Black, 0.03},
        {"nothing coloured", kWhole, Anything, Neutral, 0.999},
    };
    for (const QRectF& band : Border(0.04))
        shares.push_back({"grey ground at the edge", band, Anything, MidGrey, 0.98});
    return shares;
}

const PictureCase kPictures[] = {
    {"Title", ":/art/titolo.png",
     {
         {"transparent ground", kWhole, Anything, Transparent, 0.35},
         {"clear left end", {0, 0, 0.04, 1}, Anything, Transparent, 0.99},
         {"clear right end", {0.96, 0, 0.04, 1}, Anything, Transparent, 0.99},
         // At the game's size the outline takes about half of each letter; an outline that
         // grows over the letters leaves no red at all.
         {"red letters", kWhole, Opaque, Red, 0.35},
         {"dark outline", kWhole, Opaque, [](const QColor& c) { return c.red() < 90 && c.green() < 40; }, 0.2, 0.65},
     }},
    {"Scissors", ":/art/simbolo1.png", SymbolShares()},
    {"Rock", ":/art/simbolo2.png", SymbolShares()},
    {"Paper", ":/art/simbolo3.png", SymbolShares()},
    {"AlarmClock", ":/art/sveglia.png",
     [] {
         std::vector<Share> shares = {
             {"white clock", kWhole, Anything, White, 0.15},
             {"black outline", kWhole, Anything, Black, 0.03},
         };
         for (const QRectF& band : Border(0.04))
             shares.push_back({"pink ground at the edge", band, Anything, Pink, 0.95});
         return shares;
     }()},
    {"Portrait", ":/art/velbrano.png",
     {
         // The photograph, inside its frame: 251..414 x 12..188 of 425 x 260.
         {"photograph in greys", {255.0 / 425, 16.0 / 260, 155.0 / 425, 168.0 / 260}, Anything, Neutral, 0.995},
         {"dark suit", {265.0 / 425, 160.0 / 260, 40.0 / 425, 25.0 / 260}, Anything, Black, 0.8},
         {"white caption box", {255.0 / 425, 196.0 / 260, 155.0 / 425, 50.0 / 260}, Anything, White, 0.95},
         {"white bubble", {30.0 / 425, 40.0 / 260, 190.0 / 425, 200.0 / 260}, Anything, White, 0.97},
         {"pale yellow ground", {0, 0, 1, 3.0 / 260}, Anything, PaleYellow, 0.98},
         {"pale yellow ground", {0, 0, 8.0 / 425, 1}, Anything, PaleYellow, 0.98},
     }},
    {"Icon", ":/art/icona.png",
     {
         {"green ground", kWhole, Anything, Green, 0.45},
         {"white scissors", kWhole, Anything, White, 0.02},
         {"black outline", kWhole, Anything, Black, 0.04},
     }},
};

class ArtworkTest : public ::testing::TestWithParam<PictureCase> {};

// Each design picture shows what its description fixes: measured as the share of a colour
// over regions of the picture.
TEST_P(ArtworkTest, ShowsItsDescribedColours)
{
    const PictureCase& c = GetParam();
    const QImage image = QImage(QString::fromLatin1(c.resource)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull()) << c.resource;
    for (const Share& share : c.shares) {
        const QRect r = QRectF(share.region.x() * image.width(), share.region.y() * image.height(),
                               share.region.width() * image.width(), share.region.height() * image.height())
                            .toRect()
                            .intersected(image.rect());
        ASSERT_FALSE(r.isEmpty()) << share.what;
        int among = 0, is = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                if (!share.among(colour))
                    continue;
                ++among;
                is += share.is(colour) ? 1 : 0;
            }
        }
        ASSERT_GT(among, 0) << share.what;
        const double fraction = static_cast<double>(is) / among;
        EXPECT_GE(fraction, share.least) << c.resource << ": " << share.what;
        EXPECT_LE(fraction, share.most) << c.resource << ": " << share.what;
    }
}

INSTANTIATE_TEST_SUITE_P(DesignPictures, ArtworkTest, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velbrano
