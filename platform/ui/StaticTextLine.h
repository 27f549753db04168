#pragma once

#include <QFont>
#include <QStaticText>
#include <QString>
#include <Qt>

class QPainter;
class QRectF;

// One line of plain text, shaped once and drawn where the painter's text call puts a single line
// in a box: on the same pixels, but for a glyph on a rounding edge of some fractional boxes, which
// may land one pixel away. Lines are kept by text and font and shared by every caller: a screen's
// captions and the status bar's texts are the same at every opening, and shaping them again at
// each paint was a good part of painting a panel. Made again once the fonts change (a font added
// to the app), and forgotten wholesale once many are kept.
class StaticTextLine final {
public:
    [[nodiscard]] static StaticTextLine of(const QString& text, const QFont& font);

    // The line's advance and height (its fonts' ascent and descent), as the painter lays it out.
    [[nodiscard]] qreal advance() const { return m_advance; }
    [[nodiscard]] qreal height() const { return m_height; }
    // Draws the line in `box` with the painter's pen: across as `alignment` says (left, centred
    // or right), centred down the box. The painter is left with the line's font.
    void draw(QPainter& painter, const QRectF& box, Qt::Alignment alignment) const;

private:
    QStaticText m_text;
    QFont m_font;
    qreal m_advance = 0;
    qreal m_height = 0;
};
