/*
 * Draws text into a rectangle in one of two ways, chosen by drawTextInRect from the TextBreak
 * mode. Wrapped text goes through a QTextLayout whose lines sit a fixed pitch of 1.2 times the
 * font's pixel size apart. Truncated text is drawn as one elided line through QPainter::drawText.
 * Either way the caller gets back the number of lines drawn.
 */
#include "platform/ui/TextDrawing.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

namespace {

// The phone's line spacing, tighter than the CJK face's own.
constexpr qreal kLinePitch = 1.2;

int drawWrapped(QPainter& painter, const QRectF& rect, const QString& text, QTextOption::WrapMode wrap,
                Qt::Alignment alignment)
{
    const qreal pitch = QFontInfo(painter.font()).pixelSize() * kLinePitch;
    QTextLayout layout(text, painter.font());
    QTextOption option;
    option.setWrapMode(wrap);
    option.setAlignment(alignment);
    layout.setTextOption(option);
    layout.beginLayout();
    int fitting = 0;
    // Every line is laid out, but only those whose bottom (y + pitch) lies within the height
    // count; e.g. a 17 px font gives pitch 20.4, so a 50-high rect fits two lines (40.8) and not
    // three (61.2).
    for (qreal y = 0;; y += pitch) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        line.setPosition(QPointF(0, y));
        if (y + pitch <= rect.height() + 0.01)
            ++fitting;
    }
    layout.endLayout();
    for (int i = 0; i < fitting && i < layout.lineCount(); ++i)
        layout.lineAt(i).draw(&painter, rect.topLeft());
    return qMin(fitting, layout.lineCount());
}

} // namespace

int drawTextInRect(QPainter& painter, const QRectF& rect, const QString& text, TextBreak mode, Qt::Alignment alignment)
{
    // Empty text or a rectangle without width draws nothing and reports 0 lines.
    if (text.isEmpty() || rect.width() <= 0)
        return 0;
    switch (mode) {
    case TextBreak::WrapWords:
        return drawWrapped(painter, rect, text, QTextOption::WrapAtWordBoundaryOrAnywhere, alignment);
    case TextBreak::WrapCharacters:
        return drawWrapped(painter, rect, text, QTextOption::WrapAnywhere, alignment);
    case TextBreak::TruncateTail:
    case TextBreak::TruncateMiddle:
        break;
    }
    const Qt::TextElideMode elide = mode == TextBreak::TruncateMiddle ? Qt::ElideMiddle : Qt::ElideRight;
    const QString shown = QFontMetricsF(painter.font()).elidedText(text, elide, rect.width());
    // Top alignment is added only when the caller gave no vertical flag, and TextDontClip lets the
    // single line reach past a rectangle lower than itself.
    const Qt::Alignment vertical = alignment & Qt::AlignVertical_Mask ? Qt::Alignment() : Qt::AlignTop;
    painter.drawText(rect, int(alignment | vertical | Qt::TextSingleLine | Qt::TextDontClip), shown);
    return 1;
}
