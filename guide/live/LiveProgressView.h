#pragma once

#include "platform/ui/View.h"

#include <QColor>

// The thin bar under a channel row that shows how far the current programme has run (0 to 1).
class LiveProgressView final : public View {
    Q_OBJECT

public:
    explicit LiveProgressView(const QRectF& frame = QRectF());

    [[nodiscard]] qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    void setTrackTintColor(const QColor& color);

    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_progress = 0;
    QColor m_track = QColor(230, 230, 230);
    QColor m_fill = QColor(51, 120, 199);
};
