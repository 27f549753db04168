#pragma once

#include "platform/ui/Control.h"

#include <QColor>
#include <QPixmap>

// A row of dots showing which page of a pager is in view; pictures can replace the dots.
class PageControl : public Control {
    Q_OBJECT

public:
    explicit PageControl(const QRectF& frame = QRectF());

    [[nodiscard]] int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    [[nodiscard]] int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    void setPageImages(const QPixmap& normal, const QPixmap& current);

protected:
    void endTracking(const QPointF& point) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshVisibility();

    QColor m_dot = QColor(255, 255, 255, 90);
    QColor m_currentDot = Qt::white;
    QPixmap m_image;
    QPixmap m_currentImage;
    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSingle = false;
};
