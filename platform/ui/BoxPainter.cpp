#include "platform/ui/BoxPainter.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QPixmapCache>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>

#include <cmath>
#include <functional>

namespace {

// A box drawn once per size and look and then copied. An opaque box with a border: a stroked
// border is filled a line at a time, and a tall one is split over Qt's fill threads, so that
// the cards of a scrolling grid spent most of a frame handing lines to those threads and
// waiting for them; the copy is a plain blit of the same pixels (the box covers all of them).
// A box with round corners (the panels' rockers, key groups and cards): its antialiased rim
// costs more to fill than the rest of a panel's background together, every time a panel opens;
// it is drawn on a clear picture laid over the background, which can differ from drawing it in
// place by a step or two of 255 where it blends (the rim, a see-through fill).
QPixmap cachedBox(const QSize& size, qreal dpr, const QColor& fill, const QColor& border, qreal borderWidth,
                  qreal cornerRadius, const std::function<void(QPainter&)>& paint)
{
    // Asked for at every paint of every card: numbers joined, not formatted.
    const QLatin1Char bar('|');
    const QString key = QLatin1String("corvex:box|") + QString::number(size.width()) + bar + QString::number(size.height())
                        + bar + QString::number(qRound(dpr * 1000)) + bar + QString::number(fill.rgba64().toArgb32())
                        + bar + QString::number(border.rgba64().toArgb32()) + bar + QString::number(qRound64(borderWidth * 1e6))
                        + bar + QString::number(qRound64(cornerRadius * 1e6));
    QPixmap box;
    if (QPixmapCache::find(key, &box))
        return box;
    box = QPixmap(QSize(qRound(size.width() * dpr), qRound(size.height() * dpr)));
    box.setDevicePixelRatio(dpr);
    if (cornerRadius > 0)
        box.fill(Qt::transparent);
    {
        QPainter painter(&box);
        paint(painter);
    }
    QPixmapCache::insert(key, box);
    return box;
}

void paintBoxDirectly(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& border, qreal borderWidth,
                      qreal cornerRadius)
{
    painter.setRenderHint(QPainter::Antialiasing, cornerRadius > 0);
    if (fill.alpha() > 0) {
        if (cornerRadius > 0) {
            QPainterPath path;
            path.addRoundedRect(rect, cornerRadius, cornerRadius);
            painter.fillPath(path, fill);
        } else {
            painter.fillRect(rect, fill);
        }
    }
    if (borderWidth > 0) {
        QPen pen(border, borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const qreal half = borderWidth / 2;
        const QRectF inner = rect.adjusted(half, half, -half, -half);
        if (cornerRadius > 0)
            painter.drawRoundedRect(inner, cornerRadius, cornerRadius);
        else
            painter.drawRect(inner);
    }
}

} // namespace

void BoxPainter::paint(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& border, qreal borderWidth,
                       qreal cornerRadius)
{
    if (fill.alpha() == 0 && borderWidth <= 0)
        return;
    // The copy stands for the drawing only where the painter draws in whole device pixels at
    // a whole density (the device's scale, which a widget rendered into a sharper picture does
    // not report as its own), with no rotation or opacity; a square box only when it is opaque.
    const QTransform device = painter.deviceTransform();
    const qreal dpr = device.m11();
    const auto whole = [](qreal v) { return qFuzzyCompare(v + 1, std::round(v) + 1); };
    const bool onPixelGrid = painter.opacity() >= 1.0 && device.type() <= QTransform::TxScale
                             && qFuzzyCompare(device.m22(), dpr) && dpr >= 1 && whole(dpr) && whole(device.dx())
                             && whole(device.dy()) && painter.compositionMode() == QPainter::CompositionMode_SourceOver
                             && !rect.isEmpty();
    const bool opaqueSquareBox = borderWidth > 0 && cornerRadius <= 0 && fill.alpha() == 255;
    if (onPixelGrid && (opaqueSquareBox || cornerRadius > 0)) {
        const QPixmap box = cachedBox(rect.size().toSize(), dpr, fill, border, borderWidth, cornerRadius,
                                      [&](QPainter& p) { paintBoxDirectly(p, rect, fill, border, borderWidth, cornerRadius); });
        painter.drawPixmap(QPointF(0, 0), box);
        // What the drawing leaves set, for a subclass painting on after it.
        painter.setRenderHint(QPainter::Antialiasing, cornerRadius > 0);
        if (borderWidth > 0) {
            QPen pen(border, borderWidth);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
        }
        return;
    }
    paintBoxDirectly(painter, rect, fill, border, borderWidth, cornerRadius);
}

void BoxPainter::paintFilled(QPainter& painter, const QSize& size, const QColor& fill, qreal cornerRadius)
{
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), fill, Qt::black, 0, cornerRadius);
}
