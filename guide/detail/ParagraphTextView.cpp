/*
 * Draws read-only text as fixed-height lines and lets the user select and copy it. Measuring,
 * painting and the selection geometry all run the same layoutLines pass over the current text,
 * font and width, so lineCount, sizeThatFits, paintEvent and placeSelectionLines agree on where
 * the lines break. A TextSelection owned by the view holds the selection. Its line boxes are
 * rebuilt before each paint that has a selection, at each touch start and on each double click,
 * and the selection is cleared on cancelled touches and on focus loss. The setters only store the
 * value and schedule a repaint.
 */
#include "guide/detail/ParagraphTextView.h"

#include "platform/ui/TextSelection.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace {

// Lays the text out line by line within the width and calls `line` for each (its text range
// and natural width).
template <class LineFn>
void layoutLines(const QString& text, const QFont& font, qreal width, LineFn line)
{
    // Splitting on newlines makes each line break start a new line; "a\n\nb" yields three
    // paragraphs, the middle one empty.
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        // A word wider than the line is broken anywhere instead of overflowing.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(width);
            line(paragraph.mid(l.textStart(), l.textLength()), l.naturalTextWidth());
            any = true;
        }
        layout.endLayout();
        // An empty paragraph still yields one empty line of width 0, so blank lines keep their
        // height: "a\n" gives two lines.
        if (!any)
            line(QString(), 0.0);
    }
}

} // namespace

ParagraphTextView::ParagraphTextView(const QRectF& frame)
    : View(frame)
    , m_selection(std::make_unique<TextSelection>())
{
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::IBeamCursor);
}

ParagraphTextView::~ParagraphTextView() = default;

void ParagraphTextView::setText(const QString& text)
{
    m_text = text;
    update();
}

void ParagraphTextView::setFont(const QFont& font)
{
    m_font = font;
    update();
}

void ParagraphTextView::setLineHeight(qreal height)
{
    m_lineHeight = height;
    update();
}

void ParagraphTextView::setTextColor(const QColor& color)
{
    m_textColor = color;
    update();
}

int ParagraphTextView::lineCount(qreal width) const
{
    // Empty text counts as no lines, although layoutLines would report one empty line for it.
    if (m_text.isEmpty())
        return 0;
    int lines = 0;
    layoutLines(m_text, m_font, width, [&lines](const QString&, qreal) { ++lines; });
    return lines;
}

QSizeF ParagraphTextView::sizeThatFits(const QSizeF& size) const
{
    if (m_text.isEmpty())
        return QSizeF(0, 0);
    int lines = 0;
    qreal widest = 0;
    layoutLines(m_text, m_font, size.width(), [&](const QString&, qreal w) {
        ++lines;
        widest = std::max(widest, w);
    });
    // A line height that is unset or not positive falls back to the font's height. Three lines
    // with the widest at 120.4 and a line height of 20 give 121×60.
    const qreal lineHeight = m_lineHeight > 0 ? m_lineHeight : QFontMetricsF(m_font).height();
    return QSizeF(std::ceil(widest), lines * lineHeight);
}

void ParagraphTextView::paintEvent(QPaintEvent* event)
{
    View::paintEvent(event);
    QPainter painter(this);
    // The highlight is painted before the text so it lies behind the glyphs.
    if (!m_selection->isEmpty()) {
        // Rebuilt here because the frame's width may have changed since the selection was made.
        placeSelectionLines();
        m_selection->paint(painter, palette().color(QPalette::Highlight).lighter(150));
    }
    painter.setFont(m_font);
    painter.setPen(m_textColor);
    const qreal lineHeight = shownLineHeight();
    const QFontMetricsF metrics(m_font);
    // Each line sits on the bottom of its fixed-height box, as a maximum line height does.
    const qreal baselineOffset = lineHeight - metrics.descent();
    qreal y = 0;
    layoutLines(m_text, m_font, frame().width(), [&](const QString& line, qreal) {
        // With a line height of 24 and a descent of 4, the baselines fall at 20, 44 and 68.
        painter.drawText(QPointF(0, y + baselineOffset), line);
        y += lineHeight;
    });
}

qreal ParagraphTextView::shownLineHeight() const
{
    return m_lineHeight > 0 ? m_lineHeight : QFontMetricsF(m_font).height();
}

void ParagraphTextView::placeSelectionLines()
{
    QStringList lines;
    QList<QRectF> boxes;
    const qreal lineHeight = shownLineHeight();
    qreal y = 0;
    // Each box ends where its line's text ends, not at the view's edge.
    layoutLines(m_text, m_font, frame().width(), [&](const QString& line, qreal width) {
        lines.append(line);
        boxes.append(QRectF(0, y, width, lineHeight));
        y += lineHeight;
    });
    m_selection->setLines(m_text, TextSelection::linesAt(m_text, lines, boxes), m_font);
}

QString ParagraphTextView::selectedText() const
{
    return m_selection->selectedText();
}

void ParagraphTextView::touchesBegan(const QPointF& point)
{
    // Taking focus lets Ctrl+C reach keyPressEvent and lets a later loss of focus clear the
    // selection.
    setFocus(Qt::MouseFocusReason);
    placeSelectionLines();
    m_selection->begin(point);
    update();
}

void ParagraphTextView::touchesMoved(const QPointF& point)
{
    m_selection->extend(point);
    update();
}

bool ParagraphTextView::keepsDrag(const QPointF& travel) const
{
    // Which drags stay with the view, and so with the selection, is left to TextSelection's test
    // on the drag's travel.
    return TextSelection::runsAlongLines(travel);
}

void ParagraphTextView::touchesCancelled()
{
    if (!m_selection->isEmpty()) {
        m_selection->clear();
        update();
    }
}

void ParagraphTextView::mouseDoubleClickEvent(QMouseEvent*)
{
    placeSelectionLines();
    m_selection->selectAll();
    update();
}

void ParagraphTextView::keyPressEvent(QKeyEvent* event)
{
    // Keys that the selection handles stop here; all other keys go on to View.
    if (m_selection->handleKey(event)) {
        update();
        return;
    }
    View::keyPressEvent(event);
}

void ParagraphTextView::focusOutEvent(QFocusEvent* event)
{
    View::focusOutEvent(event);
    if (!m_selection->isEmpty()) {
        m_selection->clear();
        update();
    }
}
