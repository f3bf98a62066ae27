#include "alarm_clock.h"
#include "banner.h"
#include "paint_kit.h"
#include "portrait.h"
#include "symbols.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>
#include <cstdio>
#include <functional>

using namespace velbrano::artwork;

namespace {

// Colours of the two sides, as the window uses them (light green 0xC0FFC0, light red 0xC0C0FF).
const QColor kHumanGround(192, 255, 192);
const QColor kComputerGround(255, 192, 192);
const QColor kHumanFrame(40, 160, 40);
const QColor kComputerFrame(210, 40, 40);

struct Output {
    QString relativePath;
    QSize size;
    std::function<void(QPainter&, const QImage&)> paint;
    int quality = -1;       // JPEG quality, or -1 for a PNG
    bool transparent = false; // keep the alpha channel (title and icons)
};

void greyGround(QPainter& painter)
{
    paintGround(painter, QRectF(0, 0, kDesign, kDesign), QColor(172, 172, 172), QColor(128, 128, 128));
}

// The winner's picture: its side's colour as ground and a broad frame in a deeper tone.
void winnerGround(QPainter& painter, const QColor& ground, const QColor& frame)
{
    paintGround(painter, QRectF(0, 0, kDesign, kDesign), ground.lighter(104), ground.darker(108));
    QPainterPath border;
    border.addRect(0, 0, kDesign, kDesign);
    border.addRoundedRect(QRectF(26, 26, kDesign - 52, kDesign - 52), 26, 26);
    painter.fillPath(border, frame);
    painter.setPen(QPen(Qt::white, 5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(30, 30, kDesign - 60, kDesign - 60), 23, 23);
}

void paintIcon(QPainter& painter, const QImage& image)
{
    QPainterPath tile;
    tile.addRoundedRect(QRectF(4, 4, kDesign - 8, kDesign - 8), 70, 70);
    QLinearGradient green(QPointF(0, 0), QPointF(0, kDesign));
    green.setColorAt(0.0, QColor(70, 190, 70));
    green.setColorAt(1.0, QColor(20, 128, 40));
    painter.fillPath(tile, green);
    // At least a pixel and a bit of outline, so the small window icon keeps its white inside.
    const qreal outline = std::max(14.0, 1.3 * kDesign / image.width());
    painter.save();
    painter.translate(250, 250);
    painter.scale(0.9, 0.9);
    painter.translate(-250, -262);
    paintScissors(painter, outline, false);
    painter.restore();
}

bool write(const QString& root, const Output& out)
{
    QImage image = blankCanvas(out.size);
    {
        QPainter painter(&image);
        beginDesign(painter, image);
        out.paint(painter, image);
    }
    const QString path = QDir(root).filePath(out.relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    bool ok = false;
    if (out.quality >= 0)
        ok = image.convertToFormat(QImage::Format_RGB32).save(path, "JPG", out.quality);
    else if (out.transparent)
        ok = image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG", 9);
    else
        ok = image.convertToFormat(QImage::Format_RGB32).save(path, "PNG", 9);
    if (!ok) {
        std::fprintf(stderr, "velbrano-artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%7lld  %s\n", static_cast<long long>(QFileInfo(path).size()), qPrintable(out.relativePath));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // Painting needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velbrano-artwork REPOSITORY_ROOT\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    if (!QFileInfo(root).isDir()) {
        std::fprintf(stderr, "velbrano-artwork: %s is not a folder\n", argv[1]);
        return 2;
    }

    // The move pictures are JPEG files, decoded straight at the size they are drawn; the design
    // pictures are PNG, decoded whole at start-up, so they are painted at twice the size of
    // their place on the design screen: sharp up to a 1536-pixel-high screen, and cheap to load.
    const QSize square(500, 500);
    const QSize designSquare(254, 254); // ImgSimbolo and ImgTempo: 1905 twips, 127 pixels
    std::vector<Output> outputs;
    const char* names[] = {"1", "2", "3"};
    for (int m = 1; m <= 3; ++m) {
        const Move move = static_cast<Move>(m);
        const QString code = names[m - 1];
        outputs.push_back({"src/qt/resources/simbolo" + code + ".png", designSquare,
                           [move](QPainter& p, const QImage&) { greyGround(p); paintMove(p, move); }});
        outputs.push_back({"data/Velbrano/Immagini/" + code + ".jpg", square,
                           [move](QPainter& p, const QImage&) { greyGround(p); paintMove(p, move); }, 85});
        outputs.push_back({"data/Velbrano/Immagini/" + code + "H.jpg", square,
                           [move](QPainter& p, const QImage&) {
                               winnerGround(p, kHumanGround, kHumanFrame);
                               paintMove(p, move);
                           },
                           85});
        outputs.push_back({"data/Velbrano/Immagini/" + code + "Pc.jpg", square,
                           [move](QPainter& p, const QImage&) {
                               winnerGround(p, kComputerGround, kComputerFrame);
                               paintMove(p, move);
                           },
                           85});
    }
    outputs.push_back({"src/qt/resources/sveglia.png", designSquare,
                       [](QPainter& p, const QImage&) { paintAlarmClock(p); }});
    outputs.push_back({"src/qt/resources/velbrano.png", QSize(425, 260),
                       [](QPainter& p, const QImage& image) { paintPortrait(p, image.size()); }});
    outputs.push_back({"src/qt/resources/titolo.png", QSize(982, 114), // ImgVari: 7365 x 855 twips
                       [](QPainter& p, const QImage& image) { paintBanner(p, image.size()); }, -1, true});
    outputs.push_back({"src/qt/resources/icona.png", QSize(50, 50), paintIcon, -1, true});
    // The desktop's icon at the standard sizes of the hicolor theme, each painted at its size.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QString("data/icons/hicolor/%1x%1/apps/").arg(size);
        outputs.push_back({folder + "velbrano.png", QSize(size, size), paintIcon, -1, true});
    }

    for (const Output& out : outputs)
        if (!write(root, out))
            return 1;
    return 0;
}
