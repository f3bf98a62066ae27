#include "portrait.h"

#include "paint_kit.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace velbrano::artwork {
namespace {

// The picture is stretched over a window element at left 7770, top 2940, 6945 x 4110 twips.
// The game's text labels over it, in picture pixels of the 425 x 260 picture:
//   the bubble's text: twips 8190..11460 x 3465..6945  -> x 25.7..225.8,  y 33.2..253.4
//   the caption lines: twips 11865..14505 x 6090..6735 -> x 250.6..412.2, y 199.3..240.1
// The bubble and the white caption box below are drawn around those rectangles with a margin.
const QRectF kBubble(12, 21, 226, 237.5);
const QRectF kCard(244, 5, 177, 249);
const QRectF kPhoto(251, 12, 163, 176);

const QColor kInk(20, 20, 20);

QPen ink(qreal width, const QColor& colour = kInk)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void paintSuit(QPainter& p)
{
    QPainterPath suit;
    suit.moveTo(254, 192);
    suit.lineTo(262, 158);
    suit.cubicTo(267, 140, 290, 131, 314, 126);
    suit.lineTo(350, 126);
    suit.cubicTo(374, 131, 397, 140, 402, 158);
    suit.lineTo(410, 192);
    suit.closeSubpath();
    QLinearGradient cloth(QPointF(262, 130), QPointF(402, 190));
    cloth.setColorAt(0.0, QColor(70, 70, 70));
    cloth.setColorAt(0.45, QColor(34, 34, 34));
    cloth.setColorAt(1.0, QColor(14, 14, 14));
    p.fillPath(suit, cloth);

    // Shirt front and wing collar, then the tie knot.
    QPainterPath shirt;
    shirt.moveTo(312, 126);
    shirt.lineTo(352, 126);
    shirt.lineTo(340, 174);
    shirt.lineTo(324, 174);
    shirt.closeSubpath();
    p.fillPath(shirt, QColor(238, 238, 238));
    p.setPen(ink(1.0, QColor(120, 120, 120)));
    p.drawLine(QPointF(332, 140), QPointF(332, 174));

    // Lapels: lighter edges on the dark cloth.
    p.setPen(ink(1.6, QColor(95, 95, 95)));
    p.setBrush(Qt::NoBrush);
    QPainterPath lapels;
    lapels.moveTo(312, 127);
    lapels.lineTo(300, 150);
    lapels.lineTo(312, 156);
    lapels.lineTo(323, 190);
    lapels.moveTo(352, 127);
    lapels.lineTo(364, 150);
    lapels.lineTo(352, 156);
    lapels.lineTo(341, 190);
    p.drawPath(lapels);
}

void paintHead(QPainter& p)
{
    // Neck and ears sit behind the face.
    p.fillRect(QRectF(318, 106, 28, 24), QColor(170, 170, 170));
    QRadialGradient skin(QPointF(324, 62), 52);
    skin.setColorAt(0.0, QColor(236, 236, 236));
    skin.setColorAt(0.7, QColor(205, 205, 205));
    skin.setColorAt(1.0, QColor(150, 150, 150));
    p.setPen(ink(1.2, QColor(70, 70, 70)));
    p.setBrush(skin);
    p.drawEllipse(QPointF(302.5, 78), 6, 11);
    p.drawEllipse(QPointF(361.5, 78), 6, 11);
    p.drawEllipse(QPointF(332, 72), 30, 40);

    // Receding grey hair at the temples and the back of the head.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(105, 105, 105));
    p.drawPath(smoothClosed({{302, 70}, {305, 48}, {314, 40}, {311, 56}, {308, 74}}));
    p.drawPath(smoothClosed({{362, 70}, {359, 48}, {350, 40}, {353, 56}, {356, 74}}));
    p.setPen(ink(0.9, QColor(160, 160, 160)));
    p.drawLine(QPointF(306, 54), QPointF(307, 68));
    p.drawLine(QPointF(358, 54), QPointF(357, 68));

    // A high forehead with a line or two.
    p.setPen(ink(0.9, QColor(150, 150, 150)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smoothOpen({{321, 50}, {332, 48}, {343, 50}}));
    p.drawPath(smoothOpen({{323, 55}, {332, 54}, {341, 55}}));

    // Brows, eyes and nose: the face of a man who has just done a sum in his head.
    p.setPen(ink(2.6));
    p.drawPath(smoothOpen({{313, 66}, {319, 62.5}, {326, 64}}));
    p.drawPath(smoothOpen({{338, 64}, {345, 62.5}, {351, 66}}));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(320, 72), 2.8, 2.1);
    p.drawEllipse(QPointF(344, 72), 2.8, 2.1);
    p.setPen(ink(0.9, QColor(130, 130, 130)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smoothOpen({{314, 76}, {320, 77.5}, {326, 76}}));
    p.drawPath(smoothOpen({{338, 76}, {344, 77.5}, {350, 76}}));
    p.setPen(ink(1.4, QColor(80, 80, 80)));
    p.drawPath(smoothOpen({{333, 70}, {335, 82}, {337, 88}, {332, 90}}));
    p.drawPath(smoothOpen({{326, 88}, {329, 90}}));
}

void paintBeard(QPainter& p)
{
    // Sideburns from the temples into a full, rounded beard; the upper edge leaves the cheeks bare.
    QPainterPath beard = smoothClosed({{301, 64},
                                       {301, 92},
                                       {307, 118},
                                       {315, 140},
                                       {324, 152},
                                       {332, 155},
                                       {340, 152},
                                       {349, 140},
                                       {357, 118},
                                       {363, 92},
                                       {363, 64},
                                       {358, 84},
                                       {348, 96},
                                       {332, 99},
                                       {316, 96},
                                       {306, 84}});
    QLinearGradient grey(QPointF(332, 86), QPointF(332, 156));
    grey.setColorAt(0.0, QColor(92, 92, 92));
    grey.setColorAt(1.0, QColor(58, 58, 58));
    p.setPen(ink(1.2, QColor(30, 30, 30)));
    p.setBrush(grey);
    p.drawPath(beard);

    // Strands: short wavy strokes, light and dark, falling down and inwards to the point.
    p.save();
    p.setClipPath(beard);
    const qreal offsets[] = {0.0, 0.4, -0.3, 0.2, -0.5, 0.1, 0.35, -0.2};
    for (int i = 0; i < 16; ++i) {
        const qreal x = 306 + i * 3.5;
        const qreal top = 96 + (i % 4) * 7;
        const qreal pull = (332 - x) * 0.45;
        const qreal wave = 2.2 * offsets[i % 8] + (i % 2 ? 1.2 : -1.2);
        const bool light = i % 3 != 0;
        p.setPen(ink(light ? 0.9 : 1.1, light ? QColor(150, 150, 150, 200) : QColor(30, 30, 30, 200)));
        p.drawPath(smoothOpen({{x, top}, {x + wave + pull * 0.3, top + 20}, {x - wave + pull * 0.7, top + 38},
                               {x + pull, top + 56}}));
    }
    p.restore();

    // Moustache over the mouth.
    QPainterPath moustache = smoothClosed(
        {{332, 92}, {341, 91}, {351, 96}, {355, 103}, {344, 100}, {332, 101}, {320, 100}, {309, 103}, {313, 96}, {323, 91}});
    p.setPen(ink(1.0, QColor(25, 25, 25)));
    p.setBrush(QColor(48, 48, 48));
    p.drawPath(moustache);
}

void paintPhoto(QPainter& p)
{
    p.save();
    QPainterPath frame;
    frame.addRoundedRect(kPhoto, 3, 3);
    p.setClipPath(frame);
    // An old studio backdrop: light behind the head, darker towards the corners.
    QRadialGradient backdrop(QPointF(340, 70), 150);
    backdrop.setColorAt(0.0, QColor(228, 228, 228));
    backdrop.setColorAt(0.55, QColor(176, 176, 176));
    backdrop.setColorAt(1.0, QColor(96, 96, 96));
    p.fillRect(kPhoto, backdrop);
    paintSuit(p);
    paintHead(p);
    paintBeard(p);
    p.restore();
    p.setPen(ink(1.4, QColor(40, 40, 40)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
}

void paintBubble(QPainter& p)
{
    QPainterPath box;
    box.addRoundedRect(kBubble, 20, 20);
    // The tail leaves the bubble's right side and points at his mouth.
    QPainterPath tail;
    tail.moveTo(kBubble.right() - 6, 70);
    tail.quadTo(kBubble.right() + 10, 82, 268, 96);
    tail.quadTo(kBubble.right() + 6, 98, kBubble.right() - 6, 106);
    tail.closeSubpath();
    const QPainterPath bubble = box.united(tail).simplified();
    softShadow(p, bubble, QPointF(3, 3.5), 4, 60);
    p.setPen(ink(2.2));
    p.setBrush(Qt::white);
    p.drawPath(bubble);
}

} // namespace

void paintPortrait(QPainter& painter, QSize size)
{
    painter.resetTransform();
    painter.scale(size.width() / 425.0, size.height() / 260.0);
    paintGround(painter, QRectF(0, 0, 425, 260), QColor(255, 251, 212), QColor(250, 238, 176));

    QPainterPath card;
    card.addRoundedRect(kCard, 4, 4);
    softShadow(painter, card, QPointF(3, 3.5), 4, 60);
    painter.setPen(ink(1.4, QColor(60, 60, 60)));
    painter.setBrush(Qt::white);
    painter.drawPath(card);
    paintPhoto(painter);
    paintBubble(painter);
}

} // namespace velbrano::artwork
