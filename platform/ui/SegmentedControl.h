#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/SystemColors.h"

#include <QColor>
#include <QList>
#include <QStringList>

// A row of joined segments of which one is selected; a tap on a segment selects it and sends
// ValueChanged. Each segment is a view of its own that answers the tap (the control draws
// them), so the keyboard reaches and presses each one.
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
    // The view that answers the taps on a segment.
    [[nodiscard]] View* segmentView(int index) const { return m_segments.value(index); }

    void setEnabled(bool enabled) override;
    void layoutSubviews() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void choose(int index);

    QStringList m_items;
    QList<View*> m_segments;
    QColor m_tint = SystemColors::tint();
    int m_selected = -1;
};
