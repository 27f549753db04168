/*
 * Declares the switch's state, tint and the touch and paint overrides. paintEvent reads both
 * fields, and each setter repaints.
 */
#pragma once

#include "platform/ui/Control.h"

#include <QColor>

// An on/off switch; a tap flips it and sends ValueChanged.
class Switch : public Control {
    Q_OBJECT

public:
    explicit Switch(const QRectF& frame = QRectF(0, 0, 51, 31));

    [[nodiscard]] bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);
    // Repaints at once, so a tint change shows even while the state stays the same.
    void setOnTintColor(const QColor& color) { m_onTint = color; update(); }

protected:
    void endTracking(const QPointF& point) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_onTint = QColor(76, 217, 100);
    bool m_on = false;
};
