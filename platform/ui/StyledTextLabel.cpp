/*
 * Paints the label's styled text by building a QTextDocument at each paint, one block per
 * paragraph and one formatted insertion per run, then centring it vertically in the frame. Without
 * styled text it paints as a plain label.
 */
#include "platform/ui/StyledTextLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

StyledTextLabel::StyledTextLabel(const QRectF& frame) : Label(frame)
{
    // 0 lets the label use as many lines as the text needs.
    setNumberOfLines(0);
}

void StyledTextLabel::setStyledText(const StyledText& text)
{
    m_styled = text;
    setText(text.plainText());
    update();
}

void StyledTextLabel::clearStyledText()
{
    m_styled.reset();
    update();
}

void StyledTextLabel::paintEvent(QPaintEvent* event)
{
    if (!m_styled) {
        Label::paintEvent(event);
        return;
    }
    QPainter painter(this);
    paintBackground(painter);
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setTextWidth(frame().width());
    QTextCursor cursor(&document);
    bool first = true;
    for (const StyledParagraph& paragraph : m_styled->paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(paragraph.alignment);
        // The document starts with one empty block, so the first paragraph takes its format
        // instead of inserting a new one.
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        first = false;
        for (const StyledRun& run : paragraph.runs) {
            QTextCharFormat format;
            QFont font = this->font();
            // The run's size is rounded and used as a pixel size, never below 1.
            font.setPixelSize(std::max(1, qRound(run.pointSize)));
            font.setBold(run.bold);
            format.setFont(font);
            format.setForeground(run.color.isValid() ? run.color : textColor());
            cursor.insertText(run.text, format);
        }
    }
    const qreal height = document.size().height();
    // A frame 100 high with a document 40 high shifts it down by 30; a taller document is drawn
    // from the top.
    painter.translate(0, std::max<qreal>(0, (frame().height() - height) / 2));
    painter.setRenderHint(QPainter::TextAntialiasing);
    document.drawContents(&painter);
}
