/*
 * Keeps a selection as two positions in the whole text, anchor and caret, and maps points to
 * positions through the drawn lines. A line is picked by its box's vertical extent, and a column
 * by measuring the line's prefixes in the font. selectedText, paint and the copy key all read the
 * range between the two positions, whichever comes first.
 */
#include "platform/ui/TextSelection.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

void TextSelection::setLines(const QString& whole, const QList<Line>& lines, const QFont& font)
{
    // New text resets the selection; the same text laid out again keeps it.
    if (whole != m_whole)
        m_anchor = m_caret = 0;
    m_whole = whole;
    m_lines = lines;
    m_font = font;
}

QList<TextSelection::Line> TextSelection::linesAt(const QString& whole, const QStringList& texts, const QList<QRectF>& boxes)
{
    QList<Line> lines;
    qsizetype from = 0;
    for (qsizetype i = 0; i < texts.size() && i < boxes.size(); ++i) {
        const QString& text = texts.at(i);
        // A line cut short ("…") is not found whole: it starts where the one before ended.
        const qsizetype found = text.isEmpty() ? -1 : whole.indexOf(text, from);
        const qsizetype start = found >= 0 ? found : from;
        lines.append({start, text, boxes.at(i)});
        // A line not found takes up no characters, and from never passes the end of the text.
        from = std::min(whole.size(), start + (found >= 0 ? text.size() : 0));
    }
    return lines;
}

qreal TextSelection::xOf(const Line& line, qsizetype position) const
{
    // Positions outside the line clamp to its ends, so the x stays within the line's glyphs.
    const qsizetype column = std::clamp<qsizetype>(position - line.start, 0, line.text.size());
    return line.box.left() + QFontMetricsF(m_font).horizontalAdvance(line.text.left(column));
}

qsizetype TextSelection::positionAt(const QPointF& point) const
{
    if (m_lines.isEmpty())
        return 0;
    // The line under the point, or the nearest one above or below the text.
    qsizetype index = 0;
    // The point moves down past every line whose bottom it is at or below, stopping at the last
    // line, so a point below the text lands on the last line.
    while (index + 1 < m_lines.size() && point.y() >= m_lines.at(index).box.bottom())
        ++index;
    const Line& line = m_lines.at(index);
    // Only a point above the first line snaps to its start; a point in a gap between lines is
    // measured on the line below it.
    if (point.y() < line.box.top() && index == 0)
        return line.start;
    // The character boundary nearest the point across the line.
    qsizetype best = line.start;
    qreal bestDistance = std::abs(point.x() - xOf(line, line.start));
    for (qsizetype column = 1; column <= line.text.size(); ++column) {
        const qreal distance = std::abs(point.x() - xOf(line, line.start + column));
        // Only a strictly smaller distance replaces the best, so a tie keeps the earlier boundary.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = line.start + column;
        }
    }
    return std::min(best, m_whole.size());
}

void TextSelection::begin(const QPointF& point)
{
    m_anchor = m_caret = positionAt(point);
}

void TextSelection::extend(const QPointF& point)
{
    m_caret = positionAt(point);
}

void TextSelection::selectAll()
{
    m_anchor = 0;
    m_caret = m_whole.size();
}

void TextSelection::clear()
{
    m_anchor = m_caret = 0;
}

QString TextSelection::selectedText() const
{
    const qsizetype from = std::min(m_anchor, m_caret);
    return m_whole.mid(from, std::max(m_anchor, m_caret) - from);
}

void TextSelection::paint(QPainter& painter, const QColor& colour) const
{
    if (isEmpty())
        return;
    const qsizetype from = std::min(m_anchor, m_caret);
    const qsizetype to = std::max(m_anchor, m_caret);
    for (const Line& line : m_lines) {
        const qsizetype end = line.start + line.text.size();
        if (end < from || line.start > to)
            continue;
        const qreal left = xOf(line, std::max(from, line.start));
        const qreal right = xOf(line, std::min(to, end));
        // A line that meets the range only at one end gives zero width and is skipped here.
        if (right > left)
            painter.fillRect(QRectF(left, line.box.top(), right - left, line.box.height()), colour);
    }
}

bool TextSelection::handleKey(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        if (!isEmpty())
            QGuiApplication::clipboard()->setText(selectedText());
        // Copy counts as handled even with nothing selected.
        return true;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return true;
    }
    return false;
}
