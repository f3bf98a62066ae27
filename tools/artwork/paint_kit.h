#pragma once
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <vector>

namespace velbrano::artwork {

// Every picture is painted in a fixed design square of this many units and scaled to its size.
inline constexpr qreal kDesign = 500.0;

// A transparent ARGB canvas: the painters decide what ground to lay.
QImage blankCanvas(QSize size);

// A painter with antialiasing on and the design square mapped onto the whole image.
void beginDesign(QPainter& painter, const QImage& image);

// Top-to-bottom gradient: rows stay uniform, which keeps the PNGs small.
void paintGround(QPainter& painter, const QRectF& rect, const QColor& top, const QColor& bottom);

// White-ish fill with a round-joined black outline, the look every symbol shares.
void fillOutlined(QPainter& painter, const QPainterPath& path, const QBrush& fill, qreal outline,
                  const QColor& ink = Qt::black);

// A soft shadow: the shape laid several times with widening translucent strokes.
void softShadow(QPainter& painter, const QPainterPath& path, QPointF offset, qreal spread, int alpha);

// A closed smooth curve through the points (Catmull-Rom turned into cubic Béziers).
QPainterPath smoothClosed(const std::vector<QPointF>& points);

// A smooth open curve through the points.
QPainterPath smoothOpen(const std::vector<QPointF>& points);

} // namespace velbrano::artwork
