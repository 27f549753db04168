#pragma once

#include "platform/ui/View.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;
class TextSelection;

// Read-only text: one line cut with "…" by default, or wrapped over several lines.
class Label : public View {
    Q_OBJECT

public:
    // What a single line does with text wider than the label: cut with "…" or clipped at the edge.
    enum class LineBreakMode { TruncatingTail, Clipping };

    // How a label lays out and draws its text, apart from the text and its colour: shared with a
    // view that draws a text the way a label would without holding one (a button's title).
    struct TextStyle {
        QFont font;
        Qt::Alignment alignment = Qt::AlignLeft;
        int lines = 1;
        bool adjustsFontSize = false;
        qreal minimumScale = 0;
        LineBreakMode lineBreak = LineBreakMode::TruncatingTail;
    };

    explicit Label(const QRectF& frame = QRectF());
    ~Label() override;

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString& text);
    [[nodiscard]] QFont font() const { return m_font; }
    void setFont(const QFont& font);
    [[nodiscard]] QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    [[nodiscard]] QColor highlightedTextColor() const { return m_highlightedColor; }
    void setHighlightedTextColor(const QColor& color) { m_highlightedColor = color; update(); }
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    // Horizontal alignment: Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    [[nodiscard]] Qt::Alignment textAlignment() const { return m_alignment; }
    void setTextAlignment(Qt::Alignment alignment);
    // 0: as many lines as the text needs.
    [[nodiscard]] int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int lines);
    [[nodiscard]] qreal preferredMaxLayoutWidth() const { return m_preferredMaxWidth; }
    void setPreferredMaxLayoutWidth(qreal width) { m_preferredMaxWidth = width; }
    [[nodiscard]] bool adjustsFontSizeToFitWidth() const { return m_adjusts; }
    void setAdjustsFontSizeToFitWidth(bool adjusts) { m_adjusts = adjusts; update(); }
    [[nodiscard]] qreal minimumScaleFactor() const { return m_minimumScale; }
    void setMinimumScaleFactor(qreal scale) { m_minimumScale = scale; }
    [[nodiscard]] LineBreakMode lineBreakMode() const { return m_lineBreak; }
    void setLineBreakMode(LineBreakMode mode) { m_lineBreak = mode; update(); }
    // The font the text is drawn in at the present width: the label's font, shrunk to fit
    // (not below the minimum scale) when adjustsFontSizeToFitWidth is on.
    [[nodiscard]] QFont fittedFont() const;
    // The lines as drawn at the present size.
    [[nodiscard]] QStringList displayedLines() const;

    [[nodiscard]] QSizeF sizeThatFits(const QSizeF& size) const override;
    // The text's size laid out within `width` (no limit on lines when numberOfLines is 0).
    [[nodiscard]] QSizeF textSize(qreal width) const;

    // What a label of `style` showing `text` does, at a frame `width` wide (textSize: laid out
    // within `width`), and its drawing into a frame of `size`, in `color`.
    [[nodiscard]] static QSizeF textSize(const QString& text, const TextStyle& style, qreal width);
    [[nodiscard]] static QFont fittedFont(const QString& text, const TextStyle& style, qreal width);
    [[nodiscard]] static QStringList displayedLines(const QString& text, const TextStyle& style, qreal width);
    static void drawText(QPainter& painter, const QSizeF& size, const QString& text, const TextStyle& style,
                         const QColor& color);

    // Text a user reads (a post, a programme's description): a drag along it from left to right
    // selects, wherever the text lies (a page that turns sideways, a side drawer around it leave
    // that drag to it), a double click takes it whole and Ctrl+C copies the selection. The screen
    // around it still takes the drags that go another way (a list the drags up or down, a swipe
    // to the left), which end the selection.
    void setSelectable(bool selectable);
    [[nodiscard]] bool isSelectable() const { return m_selection != nullptr; }
    [[nodiscard]] QString selectedText() const;

    // Layout requests of the auto-layout world; a label records them so a test can see them.
    void setNeedsUpdateConstraints() { ++m_constraintUpdates; }
    [[nodiscard]] int constraintUpdateCount() const { return m_constraintUpdates; }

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
    // The lines as drawn, for the selection.
    void placeSelectionLines();

    [[nodiscard]] TextStyle style() const
    {
        return TextStyle{m_font, m_alignment, m_lines, m_adjusts, m_minimumScale, m_lineBreak};
    }

    QString m_text;
    QFont m_font;
    QColor m_textColor = Qt::black;
    QColor m_highlightedColor;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_lines = 1;
    qreal m_preferredMaxWidth = 0;
    qreal m_minimumScale = 0;
    int m_constraintUpdates = 0;
    bool m_adjusts = false;
    bool m_highlighted = false;
    LineBreakMode m_lineBreak = LineBreakMode::TruncatingTail;
    std::unique_ptr<TextSelection> m_selection;
};
