#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/SystemColors.h"

#include <QColor>
#include <QStringList>

// A row of joined segments of which one is selected; a touch selects a segment and sends
// ValueChanged.
class SegmentedControl : public Control {
    Q_OBJECT

public:
    explicit SegmentedControl(const QStringList& items = {}, const QRectF& frame = QRectF());

    void setTitle(const QString& title, int index);
    // -1 when none is selected.
    [[nodiscard]] int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);
    void setTintColor(const QColor& color) { m_tint = color; update(); }
    [[nodiscard]] QRectF segmentRect(int index) const;

protected:
    void endTracking(const QPointF& point) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_items;
    QColor m_tint = SystemColors::tint();
    int m_selected = -1;
};
