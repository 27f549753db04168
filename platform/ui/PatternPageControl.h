#pragma once

#include "platform/ui/View.h"

#include <QHash>
#include <QPixmap>
#include <QString>

#include <functional>

// A page indicator laid out by a pattern text: one key character per page, and for each key a
// picture and a highlighted picture (the current page shows the highlighted one). Every time
// the current page is set, also to the page it already shows, the listener hears the new page,
// so an owner can follow the indicator with its pages.
class PatternPageControl : public View {
    Q_OBJECT

public:
    using PageListener = std::function<void(int page)>;

    static constexpr qreal kDotSpacing = 6;

    explicit PatternPageControl(const QRectF& frame = QRectF());

    [[nodiscard]] QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    [[nodiscard]] int numberOfPages() const { return int(m_pattern.size()); }
    void setImage(QChar key, const QPixmap& image, const QPixmap& highlighted);
    [[nodiscard]] int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    void setPageListener(PageListener listener) { m_listener = std::move(listener); }

    // Where the dot of a page is drawn, in this view's coordinates (dots are centred as a row).
    [[nodiscard]] QRectF rectOfPage(int page) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QSizeF dotSize(int page) const;

    QString m_pattern;
    QHash<QChar, QPixmap> m_images;
    QHash<QChar, QPixmap> m_highlighted;
    int m_current = 0;
    PageListener m_listener;
};
