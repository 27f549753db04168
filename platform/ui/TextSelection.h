#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QKeyEvent;
class QPainter;

// The part of a drawn, read-only text the user selected with the mouse, for the views that draw
// their text line by line themselves (a label, a paragraph). The view tells where each line is
// drawn; a press on the text starts a selection, a drag extends it, a double click takes the
// whole text, and Ctrl+C copies the selection to the desktop's clipboard.
class TextSelection final {
public:
    // One line as drawn: where it starts in the whole text, its characters, and the box its
    // glyphs fill (left at its first glyph).
    struct Line {
        qsizetype start = 0;
        QString text;
        QRectF box;
    };

    // The lines of `whole` as the view draws them in `font`: each is found in the text from
    // where the one before ended, so the copy is the text itself, line breaks and all.
    void setLines(const QString& whole, const QList<Line>& lines, const QFont& font);
    // The same lines from their texts alone, each drawn at a left edge in a box of its own.
    static QList<Line> linesAt(const QString& whole, const QStringList& texts, const QList<QRectF>& boxes);

    // Whether a drag gone `travel` (in points) so far runs along the lines, from left to right:
    // the drag that selects, which the text keeps from the gestures of the screen around it (a
    // swipe to the left, a drag up or down stay theirs; so does a click that barely moved).
    [[nodiscard]] static bool runsAlongLines(const QPointF& travel)
    {
        constexpr qreal kSlop = 4;
        return travel.x() > kSlop && travel.x() >= qAbs(travel.y());
    }

    // The position in the whole text nearest the point.
    [[nodiscard]] qsizetype positionAt(const QPointF& point) const;
    void begin(const QPointF& point);
    void extend(const QPointF& point);
    void selectAll();
    void clear();
    [[nodiscard]] bool isEmpty() const { return m_anchor == m_caret; }
    [[nodiscard]] QString selectedText() const;

    // Fills the selected part of each line behind its glyphs.
    void paint(QPainter& painter, const QColor& colour) const;
    // Ctrl+C copies the selection, Ctrl+A selects the whole text; true when the key was one of them.
    bool handleKey(QKeyEvent* event);

private:
    [[nodiscard]] qreal xOf(const Line& line, qsizetype position) const;

    QString m_whole;
    QList<Line> m_lines;
    QFont m_font;
    qsizetype m_anchor = 0;
    qsizetype m_caret = 0;
};
