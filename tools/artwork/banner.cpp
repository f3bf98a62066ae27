#include "banner.h"

#include "paint_kit.h"

#include <QFont>
#include <QFontInfo>
#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QTransform>
#include <algorithm>
#include <cstdio>

namespace velbrano::artwork {

// The banner is laid out on a canvas of its design size and scaled to the picture, so the
// outline, the shadow and the margins keep their share of a letter at any size: fixed in
// pixels, an outline made for 3000 pixels covers the letters whole at a third of that.
constexpr qreal kCanvasWidth = 3000, kCanvasHeight = 340;

void paintBanner(QPainter& painter, QSize size)
{
    painter.resetTransform();
    painter.scale(size.width() / kCanvasWidth, size.height() / kCanvasHeight);
    const qreal w = kCanvasWidth, h = kCanvasHeight;

    QFont font("Liberation Serif");
    font.setBold(true);
    font.setPixelSize(400);
    font.setLetterSpacing(QFont::PercentageSpacing, 112);
    const QFontInfo info(font);
    if (info.family() != "Liberation Serif")
        std::fprintf(stderr, "velbrano-artwork: Liberation Serif missing, title drawn in %s\n",
                     qPrintable(info.family()));

    QPainterPath text;
    text.addText(0, 0, font, "VELBRANO");
    // Fit the capitals to the picture, leaving room for the outline and the shadow.
    const QRectF box = text.boundingRect();
    const qreal margin = 22, shadow = 12;
    const qreal scale = std::min((w - 2 * margin - shadow) / box.width(), (h - 2 * margin - shadow) / box.height());
    QTransform place;
    place.translate((w - shadow - box.width() * scale) / 2, (h - shadow - box.height() * scale) / 2);
    place.scale(scale, scale);
    place.translate(-box.left(), -box.top());
    const QPainterPath letters = place.map(text);
    const QRectF fitted = letters.boundingRect();

    painter.setRenderHint(QPainter::Antialiasing, true);
    // A plain offset shadow: a soft one would double the file for no visible gain at the game's size.
    constexpr qreal kOutline = 16;
    QPainterPathStroker stroker;
    stroker.setWidth(kOutline);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath solid = letters.united(stroker.createStroke(letters));
    painter.fillPath(solid.translated(shadow, shadow), QColor(0, 0, 0, 80));

    QLinearGradient red(fitted.topLeft(), fitted.bottomLeft());
    red.setColorAt(0.0, QColor(255, 96, 80));
    red.setColorAt(0.45, QColor(226, 16, 16));
    red.setColorAt(1.0, QColor(150, 0, 0));
    fillOutlined(painter, letters, red, kOutline, QColor(40, 0, 0));
}

} // namespace velbrano::artwork
