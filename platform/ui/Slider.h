/*
 * Declares the slider's range accessors, the track and thumb geometry that painting and
 * hit-testing share, and the Control tracking hooks that turn touches into values.
 */
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/SystemColors.h"

#include <QColor>

// A value between a minimum and a maximum chosen by dragging a round thumb along a track.
class Slider : public Control {
    Q_OBJECT

public:
    static constexpr qreal kThumbSize = 28;
    static constexpr qreal kTrackHeight = 2;

    explicit Slider(const QRectF& frame = QRectF());

    [[nodiscard]] float value() const { return m_value; }
    void setValue(float value, bool animated = false);
    [[nodiscard]] float minimumValue() const { return m_min; }
    void setMinimumValue(float value);
    [[nodiscard]] float maximumValue() const { return m_max; }
    void setMaximumValue(float value);
    void setMinimumTrackTintColor(const QColor& color) { m_minTrack = color; update(); }
    void setMaximumTrackTintColor(const QColor& color) { m_maxTrack = color; update(); }

    // Virtual so a subclass can change the geometry; beginTracking, moveTo and paintEvent all go
    // through these.
    [[nodiscard]] virtual QRectF trackRectForBounds(const QRectF& bounds) const;
    [[nodiscard]] virtual QRectF thumbRectForBounds(const QRectF& bounds, const QRectF& track, float value) const;

protected:
    bool beginTracking(const QPointF& point) override;
    bool continueTracking(const QPointF& point) override;
    void endTracking(const QPointF& point) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void moveTo(const QPointF& point);

    float m_value = 0;
    float m_min = 0;
    float m_max = 1;
    // The finger's horizontal offset from the thumb's centre at the press, or 0 when the press
    // missed the thumb.
    qreal m_grab = 0;
    QColor m_minTrack = SystemColors::tint();
    QColor m_maxTrack = QColor(183, 183, 183);
    QColor m_thumb = Qt::white;
    bool m_continuous = true;
    // Whether the last press landed on the thumb, which decides whether beginTracking moves the
    // value at once.
    bool m_onThumb = false;
};
