/*
 * Paints the three move objects in the 500-unit design square: each builds its outline as a
 * QPainterPath in design units, lays a soft shadow under it, then fills and outlines it through
 * the paint_kit helpers. paintMove picks the painter by Move, and paintScissors fixes where the
 * scissors sit before delegating to paintScissorsAt. The rock and the paper wrap their clip and
 * transform changes in save/restore.
 */
#include "symbols.h"

#include "paint_kit.h"

#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace velbrano::artwork {
namespace {

const QColor kShade(200, 200, 200);

// A white object with a faint shade towards the lower right, so it reads as solid.
QBrush whiteBody(QPointF light, qreal radius)
{
    // White at `light`, fading to kShade at `radius`; past the radius Qt's default pad spread
    // keeps kShade.
    QRadialGradient gradient(light, radius);
    gradient.setColorAt(0.0, Qt::white);
    gradient.setColorAt(0.65, QColor(246, 246, 246));
    gradient.setColorAt(1.0, kShade);
    return gradient;
}

// One half of the scissors around its pivot at the origin, blade up: the blade's cutting edge
// faces +x, and the handle ring sits below on the same straight arm.
QPainterPath scissorsHalf()
{
    // Runs from just below the pivot up to the tip at (10, -232); the right edge is nearly
    // straight, and the back bulges out to x = -31.
    QPainterPath blade;
    blade.moveTo(17, 30);
    blade.lineTo(10, -232);
    blade.cubicTo(-8, -196, -31, -120, -31, -40);
    blade.lineTo(-31, 30);
    blade.closeSubpath();

    QPainterPath arm;
    arm.moveTo(0, 0);
    arm.lineTo(34, 138);
    // Turns the arm's centre line into a 40-unit band with round ends, so it can be united with
    // the other shapes as an area.
    QPainterPathStroker stroker;
    stroker.setWidth(40);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath shank = stroker.createStroke(arm);

    const QPointF ringCentre(40, 146);
    QPainterPath ring;
    ring.addEllipse(ringCentre, 64, 54);
    QPainterPath hole;
    // The hole is offset by (2, 2), so the ring's wall is about 25 units at the upper left and 21
    // at the lower right. It is subtracted last, so it also cuts away any blade or shank inside
    // it.
    hole.addEllipse(ringCentre + QPointF(2, 2), 41, 31);

    return blade.united(shank).united(ring).subtracted(hole).simplified();
}

void paintScissorsAt(QPainter& painter, const QTransform& place, qreal outline, bool withShadow)
{
    QTransform tilt;
    tilt.rotate(-17);
    const QPainterPath half = tilt.map(scissorsHalf());
    const QPainterPath halfA = place.map(half);
    // Mirrored across the y axis before placing, so both halves turn on the origin and their
    // pivots meet at place.map(0, 0).
    const QPainterPath halfB = place.map(QTransform::fromScale(-1, 1).map(half));

    if (withShadow)
        softShadow(painter, halfA.united(halfB), QPointF(10, 14), 16, 70);
    const QBrush body = whiteBody(place.map(QPointF(-60, -120)), 300);
    // Both halves share one brush lit from a single placed point. halfB goes first, so halfA lies
    // over it where they cross.
    fillOutlined(painter, halfB, body, outline);
    fillOutlined(painter, halfA, body, outline);

    // The pivot screw.
    const QPointF pivot = place.map(QPointF(0, 0));
    QPainterPath screw;
    screw.addEllipse(pivot, 15, 15);
    // Drawn after both halves, so the screw sits on top of their crossing.
    fillOutlined(painter, screw, QColor(235, 235, 235), outline * 0.75);
    painter.save();
    painter.setPen(QPen(Qt::black, outline * 0.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(pivot + QPointF(-7, 5), pivot + QPointF(7, -5));
    painter.restore();
}

// A closed polygon whose corners are rounded off by `cut` units along each edge.
QPainterPath roundedPolygon(const std::vector<QPointF>& corners, qreal cut)
{
    QPainterPath path;
    const auto n = corners.size();
    // Returns the point `cut` units from `from` towards `to`, capped at half the edge. On a
    // 40-unit edge with cut 26 it gives min(26, 20) = 20, the midpoint, so neighbouring corners'
    // cuts never pass each other.
    auto towards = [cut](QPointF from, QPointF to) {
        const QPointF d = to - from;
        const qreal len = std::hypot(d.x(), d.y());
        return from + d * std::min(cut, len / 2) / len;
    };
    // Each corner adds a straight run to its incoming cut point, then a quadratic curve with the
    // corner as control point to its outgoing cut point. closeSubpath then joins the last curve
    // back to the first point.
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF prev = corners[(i + n - 1) % n], here = corners[i], next = corners[(i + 1) % n];
        const QPointF in = towards(here, prev), out = towards(here, next);
        if (i == 0)
            path.moveTo(in);
        else
            path.lineTo(in);
        path.quadTo(here, out);
    }
    path.closeSubpath();
    return path;
}

// The rock's corners, and the inner points where its faces meet.
const QPointF kRockCorners[] = {{88, 330}, {112, 232}, {172, 160}, {258, 118}, {348, 134},
                                {414, 196}, {430, 292}, {396, 366}, {300, 394}, {168, 388}};
// The inner points where the faces meet.
const QPointF kFaceA(214, 236), kFaceB(326, 222), kFaceC(262, 304);

void fillFace(QPainter& painter, const std::vector<QPointF>& face, const QColor& colour)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(face.begin(), face.end())));
    path.closeSubpath();
    painter.fillPath(path, colour);
}

void paintRock(QPainter& painter, qreal outline)
{
    const auto& c = kRockCorners;
    const QPainterPath stone = roundedPolygon(std::vector<QPointF>(std::begin(c), std::end(c)), 26);
    softShadow(painter, stone, QPointF(10, 14), 16, 70);
    fillOutlined(painter, stone, Qt::white, outline);

    // Faces in light greys, lit from the upper left; they overshoot and are clipped to the stone.
    painter.save();
    // The face polygons reach out to points like farLeft, which lie outside the stone; the clip
    // trims them to its rounded edge.
    painter.setClipPath(stone);
    const QPointF farLeft(40, 200), farBottom(250, 460), farRight(470, 300);
    fillFace(painter, {farLeft, c[2], kFaceA, kFaceC, c[9], {40, 420}}, QColor(238, 238, 238));
    // The top face is the lightest (250), the left face 238, the lower face 230 and the right face
    // 210.
    fillFace(painter, {kFaceA, kFaceB, kFaceC}, QColor(250, 250, 250));
    fillFace(painter, {kFaceC, kFaceB, c[7], farBottom, c[9]}, QColor(230, 230, 230));
    fillFace(painter, {kFaceB, c[5], farRight, {470, 460}, farBottom, c[7]}, QColor(210, 210, 210));

    painter.setPen(QPen(Qt::black, outline * 0.55, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF({c[2], kFaceA, kFaceB, c[5]}));
    painter.drawPolyline(QPolygonF({kFaceA, kFaceC, kFaceB}));
    painter.drawLine(kFaceC, c[9]);
    painter.drawLine(kFaceB, c[7]);
    // Pits and a hairline crack.
    painter.setPen(QPen(QColor(110, 110, 110), outline * 0.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(smoothOpen({{250, 160}, {270, 172}, {292, 168}}));
    painter.drawPath(smoothOpen({{150, 300}, {166, 312}}));
    painter.drawPath(smoothOpen({{372, 262}, {380, 290}, {372, 310}}));
    painter.drawPath(smoothOpen({{270, 340}, {292, 352}}));
    painter.restore();
    // The outline is drawn again after the clip is lifted, so the faces don't cover it and the
    // outer half of its stroke isn't clipped away.
    fillOutlined(painter, stone, Qt::NoBrush, outline);
}

void paintPaper(QPainter& painter, qreal outline)
{
    QTransform place;
    place.translate(250, 246);
    place.rotate(-9);

    constexpr qreal w = 132, h = 172, fold = 66;
    QPainterPath sheet;
    sheet.moveTo(-w, -h);
    sheet.lineTo(w - fold, -h);
    sheet.lineTo(w, -h + fold);
    sheet.lineTo(w, h);
    sheet.lineTo(-w, h);
    sheet.closeSubpath();

    // The shadow is mapped by `place` by hand, because the painter's transform is only set after
    // it.
    softShadow(painter, place.map(sheet), QPointF(10, 14), 16, 70);
    painter.save();
    // With combine on, `place` is applied on top of the caller's design mapping instead of
    // replacing it.
    painter.setTransform(place, true);
    QLinearGradient paperShade(QPointF(-w, -h), QPointF(w, h));
    paperShade.setColorAt(0.0, Qt::white);
    paperShade.setColorAt(0.7, QColor(248, 248, 248));
    paperShade.setColorAt(1.0, QColor(222, 222, 222));
    fillOutlined(painter, sheet, paperShade, outline);

    // Ruled lines, as on a page of notes.
    painter.setPen(QPen(QColor(150, 150, 150), 6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 7; ++i) {
        const qreal y = -h + 70 + i * 40;
        // The first line stops at 132 - 66 - 20 = 46, clear of the dog-ear; the last is short and
        // ends at 20; the others end at 98.
        const qreal right = i == 0 ? w - fold - 20 : (i == 6 ? 20 : w - 34);
        painter.drawLine(QPointF(-w + 34, y), QPointF(right, y));
    }

    QPainterPath dogEar;
    dogEar.moveTo(w - fold, -h);
    dogEar.lineTo(w - fold, -h + fold);
    dogEar.lineTo(w, -h + fold);
    dogEar.closeSubpath();
    // The shade runs from the inner corner (66, -106) to (99, -139), the midpoint of the fold's
    // diagonal edge.
    QLinearGradient earShade(QPointF(w - fold, -h + fold), QPointF(w - fold / 2, -h + fold / 2));
    earShade.setColorAt(0.0, QColor(205, 205, 205));
    earShade.setColorAt(1.0, QColor(240, 240, 240));
    fillOutlined(painter, dogEar, earShade, outline);
    painter.restore();
}

} // namespace

void paintScissors(QPainter& painter, qreal outline, bool withShadow)
{
    QTransform place;
    // Puts the pivot at (236, 264) in the design square and turns the pair by -28 degrees.
    place.translate(236, 264);
    place.rotate(-28);
    paintScissorsAt(painter, place, outline, withShadow);
}

void paintMove(QPainter& painter, Move move, qreal outline)
{
    // Handles the three enumerators; any other value paints nothing.
    switch (move) {
    case Move::Scissors:
        paintScissors(painter, outline, true);
        break;
    case Move::Rock:
        paintRock(painter, outline);
        break;
    case Move::Paper:
        paintPaper(painter, outline);
        break;
    }
}

} // namespace velbrano::artwork
