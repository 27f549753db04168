#include "platform/ui/Font.h"
#include "platform/ui/StaticTextLine.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A line shaped once and kept is drawn pixel for pixel as the painter's text call draws it in
// the same box: the status bar's time and carrier at each screen width, and captions in boxes
// on whole pixels. The status bar moved from one to the other without a pixel changing.
struct LineRow {
    const char* name;
    QString text;
    std::function<QFont()> font;
    QRectF box;
    Qt::Alignment alignment;
};

class StaticTextLineDrawing : public corvex::test::AppTest, public ::testing::WithParamInterface<LineRow> {};

QImage drawn(const QSize& size, const std::function<void(QPainter&)>& draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 90, 160));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::white);
    draw(painter);
    return image;
}

TEST_P(StaticTextLineDrawing, DrawsAsThePaintersTextCall)
{
    const LineRow& row = GetParam();
    const QSize size(420, 60);
    const QImage expected = drawn(size, [&](QPainter& painter) {
        painter.setFont(row.font());
        painter.drawText(row.box, int(row.alignment | Qt::AlignVCenter), row.text);
    });
    // Twice: the first drawing shapes the kept line, the second draws it as kept.
    for (int round = 0; round < 2; ++round) {
        const QImage shown = drawn(size, [&](QPainter& painter) {
            StaticTextLine::of(row.text, row.font()).draw(painter, row.box, row.alignment);
        });
        EXPECT_EQ(shown, expected) << "round " << round;
        if (shown != expected) { shown.save("/tmp/x/shown.png"); expected.save("/tmp/x/expected.png"); }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StaticTextLineDrawing,
    ::testing::Values(
        LineRow{"time320", QStringLiteral("9:41"), [] { return boldSystemFont(12); }, QRectF(0, 0, 320, 20), Qt::AlignHCenter},
        LineRow{"time375", QStringLiteral("9:41"), [] { return boldSystemFont(12); }, QRectF(0, 0, 375, 20), Qt::AlignHCenter},
        LineRow{"time414", QStringLiteral("9:41"), [] { return boldSystemFont(12); }, QRectF(0, 0, 414, 20), Qt::AlignHCenter},
        LineRow{"carrier320", QStringLiteral("●●●●● 中国移动"), [] { return systemFont(12); }, QRectF(6, 0, 314, 20), Qt::AlignLeft},
        LineRow{"carrier375", QStringLiteral("●●●●● 中国移动"), [] { return systemFont(12); }, QRectF(6, 0, 369, 20), Qt::AlignLeft},
        LineRow{"carrier414", QStringLiteral("●●●●● 中国移动"), [] { return systemFont(12); }, QRectF(6, 0, 408, 20), Qt::AlignLeft},
        LineRow{"captionRight", QStringLiteral("输入 HDMI"), [] { return systemFont(17); }, QRectF(0, 10, 180, 24),
                Qt::AlignRight},
        LineRow{"latinLarge", QStringLiteral("Vol 26"), [] { return boldSystemFont(26); }, QRectF(0, 0, 200, 60),
                Qt::AlignHCenter}),
    [](const ::testing::TestParamInfo<LineRow>& info) { return std::string(info.param.name); });

} // namespace
