#pragma once

#include "platform/ui/View.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <memory>

class TextSelection;

// Read-only text wrapped over as many lines as it needs, every line the same fixed height (the
// attributed text of the programme introductions: a paragraph style whose line height is fixed).
// Not editable, not scrolling; selectable (a drag, a double click) and copied with Ctrl+C.
class ParagraphTextView final : public View {
    Q_OBJECT

public:
    explicit ParagraphTextView(const QRectF& frame = QRectF());
    ~ParagraphTextView() override;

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

    // A drag along the text from left to right selects it, whatever gestures the page around
    // it has; those still take the drags that go another way (a swipe to the left opens the
    // remote panel, a drag up or down moves the list), which end the selection.
    [[nodiscard]] QString selectedText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void touchesBegan(const QPointF& point) override;
    void touchesMoved(const QPointF& point) override;
    void touchesCancelled() override;
    [[nodiscard]] bool keepsDrag(const QPointF& travel) const override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    [[nodiscard]] qreal shownLineHeight() const;
    // The lines as drawn, for the selection.
    void placeSelectionLines();

    std::unique_ptr<TextSelection> m_selection;
    QString m_text;
    QFont m_font;
    QColor m_textColor = Qt::black;
    qreal m_lineHeight = 0;
};
