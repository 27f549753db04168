/*
 * Draws text into a 400 by 120 white image with each break mode and box size from the table at the
 * end, and checks the line count drawTextInRect returns. Each DrawRow gives the case name, the
 * mode, UTF-8 text, the box placed at (10, 10) and the expected count. For the two wrapping modes,
 * lowestInk also scans the image from the bottom for the first dark pixel, to show that no part of
 * a line that did not fit was drawn below the box.
 */
#include "platform/ui/Font.h"
#include "platform/ui/TextDrawing.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

struct DrawRow {
    const char* name;
    TextBreak mode;
    const char* text;
    QSizeF box;
    // The count drawTextInRect must return: 1 for either truncation, up to the box's room when
    // wrapping, 0 for empty text.
    int lines;
};

class TextDrawing : public ::testing::TestWithParam<DrawRow> {};

// The lowest row with ink in the image.
int lowestInk(const QImage& image)
{
    // Scans from the bottom row up, so the first pixel darker than gray 128 gives the lowest inked
    // row; -1 means the image has no dark pixel.
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return y;
    return -1;
}

} // namespace

TEST_P(TextDrawing, LinesThatFitAreDrawn)
{
    const DrawRow& row = GetParam();
    // White background with a black pen, so any pixel below gray 128 is ink from the drawing.
    QImage image(400, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(systemFont(18));
    painter.setPen(Qt::black);
    const int drawn = drawTextInRect(painter, QRectF(QPointF(10, 10), row.box), QString::fromUtf8(row.text), row.mode);
    painter.end();
    EXPECT_EQ(drawn, row.lines);
    if (row.mode == TextBreak::WrapCharacters || row.mode == TextBreak::WrapWords) {
        // The box's top is at y = 10, so a 50-high box allows ink down to row 10 + 50 + 6 = 66,
        // six pixels of slack below the box's bottom edge.
        EXPECT_LE(lowestInk(image), 10 + row.box.height() + 6); // nothing of a line that did not fit
    }
}

// Each case is named by its name field through the last lambda, which becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextDrawing,
    ::testing::Values(
        DrawRow{"TailTruncationIsOneLine", TextBreak::TruncateTail, "国务院常务会议部署进一步促进消费的措施", QSizeF(120, 20), 1},
        DrawRow{"MiddleTruncationIsOneLine", TextBreak::TruncateMiddle, "国务院常务会议部署进一步促进消费", QSizeF(60, 15), 1},
        DrawRow{"CharactersTwoLinesInFifty", TextBreak::WrapCharacters, "国务院常务会议部署进一步促进消费的措施推动服务消费提质扩容",
                QSizeF(220, 50), 2},
        DrawRow{"CharactersShortTextOneLine", TextBreak::WrapCharacters, "晚间新闻", QSizeF(220, 50), 1},
        DrawRow{"WordsBreakBetweenWords", TextBreak::WrapWords, "answer three riddles to win a gift", QSizeF(180, 30), 1},
        DrawRow{"WordsRoomForThree", TextBreak::WrapWords, "answer three riddles to win a gift box today", QSizeF(120, 70), 3},
        DrawRow{"EmptyTextDrawsNothing", TextBreak::WrapWords, "", QSizeF(120, 70), 0}),
    [](const auto& info) { return std::string(info.param.name); });
