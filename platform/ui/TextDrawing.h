#pragma once

#include <QRectF>
#include <QString>
#include <Qt>

class QPainter;

// Text drawn straight into a rectangle in a view's paint call, with the painter's font and pen,
// the way the phone's string drawing does it.
enum class TextBreak {
    TruncateTail,   // one line, "…" at the end when it does not fit
    TruncateMiddle, // one line, "…" in the middle
    WrapWords,      // lines broken between words (anywhere inside a word longer than a line)
    WrapCharacters, // lines broken at any character
};

// Draws the text; wrapped lines are set 1.2 times the font size apart and a line that would
// reach below the rectangle is not drawn. A single line may reach past a rectangle lower than
// itself. Returns the number of lines drawn.
int drawTextInRect(QPainter& painter, const QRectF& rect, const QString& text, TextBreak mode,
                   Qt::Alignment alignment = Qt::AlignLeft);
