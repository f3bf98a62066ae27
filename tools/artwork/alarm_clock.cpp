/*
 * Draws the timeout picture, an alarm clock, in design coordinates placed around kCentre, on a
 * painter that the caller has already scaled to the design square. The legs, bells, hammer and
 * body are built as paths, and their union casts one soft shadow. They are then filled with
 * outlines from back to front, so each later shape covers the joins of the ones behind it. The
 * dial, hands and ringing arcs use plain pens between save and restore, so the pen and brush set
 * here go back to what they were.
 */
#include "alarm_clock.h"

#include "paint_kit.h"

#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>
#include <numbers>

namespace velbrano::artwork {
namespace {

const QPointF kCentre(250, 280);
constexpr qreal kRadius = 148;
constexpr qreal kOutline = 12;

QPointF onDial(qreal clockHours, qreal radius)
{
    // Angles run clockwise from twelve o'clock and y is negated because screen y grows downwards;
    // clockHours 3 gives a = pi/2, a point radius to the right of the centre.
    const double a = clockHours / 12.0 * 2 * std::numbers::pi;
    return kCentre + QPointF(radius * std::sin(a), -radius * std::cos(a));
}

// A bell's dome with its rim on the x axis, opening downwards, turned by `tilt` degrees.
QPainterPath bell(QPointF base, qreal tilt)
{
    // The rim is centred on the origin, so the rotation turns the bell about its own rim.
    QPainterPath dome;
    dome.moveTo(-64, 8);
    dome.cubicTo(-66, -66, 66, -66, 64, 8);
    dome.quadTo(0, 22, -64, 8);
    dome.closeSubpath();
    dome.addEllipse(QPointF(0, -52), 11, 11);
    QTransform place;
    place.translate(base.x(), base.y());
    place.rotate(tilt);
    // simplified merges the knob into the dome so no outline is drawn where they overlap.
    return place.map(dome.simplified());
}

QPainterPath stroke(const QPainterPath& line, qreal width)
{
    // Turns a line into a closed area with round ends, so it can be united and outlined like the
    // other shapes.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line);
}

} // namespace

void paintAlarmClock(QPainter& painter)
{
    paintGround(painter, QRectF(0, 0, kDesign, kDesign), QColor(255, 196, 214), QColor(240, 150, 182));

    const QBrush white(Qt::white);
    QRadialGradient bodyShade(kCentre + QPointF(-60, -70), kRadius * 1.5);
    bodyShade.setColorAt(0.0, Qt::white);
    bodyShade.setColorAt(0.6, QColor(248, 248, 248));
    bodyShade.setColorAt(1.0, QColor(205, 205, 205));

    QPainterPath body;
    body.addEllipse(kCentre, kRadius, kRadius);

    // Feet, bells and hammer lie behind the body.
    QPainterPath legL, legR;
    legL.moveTo(kCentre + QPointF(-78, 110));
    legL.lineTo(kCentre + QPointF(-122, 172));
    legR.moveTo(kCentre + QPointF(78, 110));
    legR.lineTo(kCentre + QPointF(122, 172));
    const QPainterPath legs = stroke(legL, 30).united(stroke(legR, 30));

    const QPainterPath bellL = bell(kCentre + QPointF(-104, -122), -40);
    const QPainterPath bellR = bell(kCentre + QPointF(104, -122), 40);
    QPainterPath hammerLine;
    hammerLine.moveTo(kCentre + QPointF(0, -kRadius + 10));
    hammerLine.lineTo(kCentre + QPointF(0, -kRadius - 34));
    QPainterPath hammer = stroke(hammerLine, 18);
    hammer.addEllipse(kCentre + QPointF(0, -kRadius - 44), 17, 17);
    // Merges the shaft and the ball into a single outline.
    hammer = hammer.simplified();

    // One shadow for the union, so overlapping parts are not darkened twice.
    softShadow(painter, body.united(legs).united(bellL).united(bellR), QPointF(10, 14), 16, 70);

    // The body is filled last so it covers the inner ends of the legs, hammer and bells.
    fillOutlined(painter, legs, white, kOutline);
    fillOutlined(painter, hammer, white, kOutline);
    fillOutlined(painter, bellL, bodyShade, kOutline);
    fillOutlined(painter, bellR, bodyShade, kOutline);
    fillOutlined(painter, body, bodyShade, kOutline);

    // The dial: a ring, twelve ticks, the hands at three o'clock (three seconds are up).
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 5));
    painter.drawEllipse(kCentre, kRadius - 24, kRadius - 24);
    for (int h = 0; h < 12; ++h) {
        const bool major = h % 3 == 0;
        painter.setPen(QPen(Qt::black, major ? 11 : 6, Qt::SolidLine, Qt::RoundCap));
        // Major ticks at 0, 3, 6 and 9 reach inwards from radius 104 to 76; the others stop at 88.
        painter.drawLine(onDial(h, kRadius - 44), onDial(h, kRadius - (major ? 72 : 60)));
    }
    painter.setPen(QPen(Qt::black, 16, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(kCentre, onDial(3, 62));
    painter.setPen(QPen(Qt::black, 11, Qt::SolidLine, Qt::RoundCap));
    // The longer hand points straight up to twelve.
    painter.drawLine(kCentre, onDial(0, 94));
    painter.restore();
    QPainterPath cap;
    cap.addEllipse(kCentre, 13, 13);
    // Drawn after the hands to cover where they meet at the centre.
    fillOutlined(painter, cap, white, 7);

    // Ringing strokes beside the bells.
    painter.save();
    painter.setPen(QPen(Qt::black, 10, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    for (int side : {-1, 1}) {
        const QPointF bellCentre = kCentre + QPointF(side * 110, -128);
        for (int k = 0; k < 2; ++k) {
            const qreal r = 84 + 26 * k;
            const QRectF arc(bellCentre.x() - r, bellCentre.y() - r, 2 * r, 2 * r);
            // Angles in sixteenths of a degree, counter-clockwise from three o'clock.
            const int start = side < 0 ? 112 : 28;
            // Each arc spans 40 degrees: 112 to 152 on the left bell, 28 to 68 on the right, both
            // opening upwards and outwards, at radii 84 and 110.
            painter.drawArc(arc, start * 16, 40 * 16);
        }
    }
    painter.restore();
}

} // namespace velbrano::artwork
