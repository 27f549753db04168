#include "platform/ui/StaticTextLine.h"

#include "platform/ui/KeptUntilFontsChange.h"

#include <QHashFunctions>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QTextLayout>

namespace {

// The lines of the last few screens shown (a screen shows up to about a hundred).
constexpr qsizetype kMostLinesKept = 256;
// The width the painter's text call gives a line it does not wrap.
constexpr qreal kUnboundedLineWidth = 0x01000000;

struct LineKey {
    QString text;
    QFont font;
    friend bool operator==(const LineKey& a, const LineKey& b) noexcept { return a.text == b.text && a.font == b.font; }
};

size_t qHash(const LineKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.text, key.font);
}

} // namespace

StaticTextLine StaticTextLine::of(const QString& text, const QFont& font)
{
    static KeptUntilFontsChange<LineKey, StaticTextLine> kept(kMostLinesKept);
    return kept.get(LineKey{text, font}, [&] {
        // Measured as the painter's text call lays out one unwrapped line, so the line sits where
        // that call puts it: its advance and its height (ascent and descent of its fonts).
        StaticTextLine made;
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine measured = layout.createLine();
        if (measured.isValid()) {
            measured.setLineWidth(kUnboundedLineWidth);
            made.m_advance = measured.horizontalAdvance();
            made.m_height = measured.height();
        }
        layout.endLayout();
        made.m_text = QStaticText(text);
        made.m_text.setTextFormat(Qt::PlainText);
        made.m_text.setPerformanceHint(QStaticText::AggressiveCaching);
        made.m_font = font;
        return made;
    });
}

void StaticTextLine::draw(QPainter& painter, const QRectF& box, Qt::Alignment alignment) const
{
    qreal x = box.left();
    if (alignment & Qt::AlignRight)
        x = box.right() - m_advance;
    else if (alignment & Qt::AlignHCenter)
        x = box.left() + (box.width() - m_advance) / 2;
    // A static text is shaped in the painter's font at its first drawing and again whenever it
    // is drawn in another.
    painter.setFont(m_font);
    painter.drawStaticText(QPointF(x, box.top() + (box.height() - m_height) / 2), m_text);
}
