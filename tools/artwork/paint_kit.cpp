/*
 * Shared painting helpers for the artwork pictures. blankCanvas gives a transparent image, and
 * beginDesign scales the painter so that every picture is drawn in one kDesign square. The
 * remaining helpers fill gradients, outlined shapes and layered shadows, and smooth point lists
 * into Catmull-Rom curves.
 */
#include "paint_kit.h"

#include <QLinearGradient>
#include <QPen>
#include <algorithm>

namespace velbrano::artwork {

QImage blankCanvas(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void beginDesign(QPainter& painter, const QImage& image)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A non-square image stretches the design square unevenly along its two axes.
    painter.scale(image.width() / kDesign, image.height() / kDesign);
}

void paintGround(QPainter& painter, const QRectF& rect, const QColor& top, const QColor& bottom)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, top);
    gradient.setColorAt(1.0, bottom);
    painter.fillRect(rect, gradient);
}

void fillOutlined(QPainter& painter, const QPainterPath& path, const QBrush& fill, qreal outline,
                  const QColor& ink)
{
    painter.save();
    // The pen is centred on the path's edge, so half the outline lies outside the filled shape.
    painter.setPen(QPen(ink, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(path);
    painter.restore();
}

void softShadow(QPainter& painter, const QPainterPath& path, QPointF offset, qreal spread, int alpha)
{
    painter.save();
    painter.translate(offset);
    constexpr int kLayers = 6;
    // Layers run from widest to narrowest at equal faint alpha, so the middle stacks all six and
    // the edge only one. Alpha 70 gives 11 per layer, and max keeps each layer at least 1 when
    // alpha is below 6.
    for (int i = kLayers; i >= 1; --i) {
        const qreal width = spread * i / kLayers;
        QColor shade(0, 0, 0, std::max(1, alpha / kLayers));
        painter.setPen(QPen(shade, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(shade);
        painter.drawPath(path);
    }
    painter.restore();
}

namespace {

// Bézier control points for the segment p1 -> p2 of a Catmull-Rom spline.
void catmullSegment(QPainterPath& path, QPointF p0, QPointF p1, QPointF p2, QPointF p3)
{
    // The tangent at p1 is (p2 - p0) / 2; a cubic control point lies a third of that away.
    const QPointF c1 = p1 + (p2 - p0) / 6.0;
    const QPointF c2 = p2 - (p3 - p1) / 6.0;
    path.cubicTo(c1, c2, p2);
}

} // namespace

QPainterPath smoothClosed(const std::vector<QPointF>& points)
{
    QPainterPath path;
    const auto n = points.size();
    // Fewer than three points yield an empty path.
    if (n < 3)
        return path;
    path.moveTo(points[0]);
    for (std::size_t i = 0; i < n; ++i)
        catmullSegment(path, points[(i + n - 1) % n], points[i], points[(i + 1) % n], points[(i + 2) % n]);
    path.closeSubpath();
    return path;
}

QPainterPath smoothOpen(const std::vector<QPointF>& points)
{
    QPainterPath path;
    const auto n = points.size();
    if (n < 2)
        return path;
    path.moveTo(points[0]);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // A missing neighbour at either end is replaced by the endpoint itself, giving n - 1
        // segments.
        const QPointF p0 = i == 0 ? points[0] : points[i - 1];
        const QPointF p3 = i + 2 < n ? points[i + 2] : points[n - 1];
        catmullSegment(path, p0, points[i], points[i + 1], p3);
    }
    return path;
}

} // namespace velbrano::artwork
