#pragma once

#include "platform/ui/View.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QPainter;

// Read-only text: one line cut with "…" by default, or wrapped over several lines.
class Label : public View {
    Q_OBJECT

public:
    // What a single line does with text wider than the label: cut with "…" or clipped at the edge.
    enum class LineBreakMode { TruncatingTail, Clipping };

    // How a text is laid out and drawn, apart from the text and its colour: what a label draws
    // with, and what a button draws its title with while it has no title label of its own.
    struct Style {
        QFont font;
        Qt::Alignment alignment = Qt::AlignLeft;
        int lines = 1;
        qreal minimumScale = 0;
        bool adjusts = false;
        LineBreakMode lineBreak = LineBreakMode::TruncatingTail;
    };

    explicit Label(const QRectF& frame = QRectF());

    [[nodiscard]] const Style& style() const { return m_style; }
    void setStyle(const Style& style);

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString& text);
    [[nodiscard]] QFont font() const { return m_style.font; }
    void setFont(const QFont& font);
    [[nodiscard]] QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    [[nodiscard]] QColor highlightedTextColor() const { return m_highlightedColor; }
    void setHighlightedTextColor(const QColor& color) { m_highlightedColor = color; update(); }
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    // Horizontal alignment: Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    [[nodiscard]] Qt::Alignment textAlignment() const { return m_style.alignment; }
    void setTextAlignment(Qt::Alignment alignment);
    // 0: as many lines as the text needs.
    [[nodiscard]] int numberOfLines() const { return m_style.lines; }
    void setNumberOfLines(int lines);
    [[nodiscard]] qreal preferredMaxLayoutWidth() const { return m_preferredMaxWidth; }
    void setPreferredMaxLayoutWidth(qreal width) { m_preferredMaxWidth = width; }
    [[nodiscard]] bool adjustsFontSizeToFitWidth() const { return m_style.adjusts; }
    void setAdjustsFontSizeToFitWidth(bool adjusts) { m_style.adjusts = adjusts; update(); }
    [[nodiscard]] qreal minimumScaleFactor() const { return m_style.minimumScale; }
    void setMinimumScaleFactor(qreal scale) { m_style.minimumScale = scale; }
    [[nodiscard]] LineBreakMode lineBreakMode() const { return m_style.lineBreak; }
    void setLineBreakMode(LineBreakMode mode) { m_style.lineBreak = mode; update(); }
    // The font the text is drawn in at the present width: the label's font, shrunk to fit
    // (not below the minimum scale) when adjustsFontSizeToFitWidth is on.
    [[nodiscard]] QFont fittedFont() const;
    // The lines as drawn at the present size.
    [[nodiscard]] QStringList displayedLines() const;

    [[nodiscard]] QSizeF sizeThatFits(const QSizeF& size) const override;
    // The text's size laid out within `width` (no limit on lines when numberOfLines is 0).
    [[nodiscard]] QSizeF textSize(qreal width) const;

    // The same for any text in any style.
    [[nodiscard]] static QSizeF textSize(const QString& text, const Style& style, qreal width);
    [[nodiscard]] static QFont fittedFont(const QString& text, const Style& style, qreal width);
    // Draws `text` as a label of `size` in `style` and `color` draws it, at the painter's origin.
    static void drawText(QPainter& painter, const QSizeF& size, const QString& text, const Style& style,
                         const QColor& color);

    // Layout requests of the auto-layout world; a label records them so a test can see them.
    void setNeedsUpdateConstraints() { ++m_constraintUpdates; }
    [[nodiscard]] int constraintUpdateCount() const { return m_constraintUpdates; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    Style m_style;
    QColor m_textColor = Qt::black;
    QColor m_highlightedColor;
    qreal m_preferredMaxWidth = 0;
    int m_constraintUpdates = 0;
    bool m_highlighted = false;
};
