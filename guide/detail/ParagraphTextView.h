#pragma once

#include "platform/ui/View.h"

#include <QColor>
#include <QFont>
#include <QString>

// Read-only text wrapped over as many lines as it needs, every line the same fixed height (the
// attributed text of the programme introductions: a paragraph style whose line height is fixed).
// Not editable, not selectable, not scrolling.
class ParagraphTextView final : public View {
    Q_OBJECT

public:
    explicit ParagraphTextView(const QRectF& frame = QRectF());

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString& text);
    void setFont(const QFont& font);
    [[nodiscard]] QFont font() const { return m_font; }
    void setLineHeight(qreal height);
    [[nodiscard]] qreal lineHeight() const { return m_lineHeight; }
    void setTextColor(const QColor& color);

    // The lines the text takes within `width` (a line break of the text always starts a line).
    [[nodiscard]] int lineCount(qreal width) const;
    // Width: the widest line; height: lines × line height.
    [[nodiscard]] QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_textColor = Qt::black;
    qreal m_lineHeight = 0;
};
