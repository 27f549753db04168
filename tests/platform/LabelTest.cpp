#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "tests/support/TestSupport.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <algorithm>
#include <functional>
#include <string>

namespace {

class LabelLines : public corvex::test::AppTest { };

TEST_F(LabelLines, ALineFeedStartsANewLine)
{
    Label label(QRectF(0, 0, 300, 60));
    label.setNumberOfLines(2);
    label.setText(QStringLiteral("第1/3套遥控方案\nLED-011"));
    EXPECT_EQ(label.displayedLines(), (QStringList{QStringLiteral("第1/3套遥控方案"), QStringLiteral("LED-011")}));
    label.setNumberOfLines(1);
    EXPECT_EQ(label.displayedLines(), QStringList{QStringLiteral("第1/3套遥控方案")});
}

// Labels keep the text they laid out; every change that decides the lines (text, font, width,
// line count, clipping) is laid out anew, the same as a fresh label with that look shows.
struct RelayoutCase {
    const char* name;
    std::function<void(Label&)> change;
};

class LabelRelayout : public LabelLines, public ::testing::WithParamInterface<RelayoutCase> {};

void giveLook(Label& label)
{
    label.setFrame(QRectF(0, 0, 120, 60));
    label.setFont(systemFont(17));
    label.setNumberOfLines(1);
    label.setText(QStringLiteral("遥控方案 LED-011 电视"));
}

TEST_P(LabelRelayout, ShowsTheLinesOfItsPresentLook)
{
    Label label;
    giveLook(label);
    const QStringList before = label.displayedLines();
    const QSizeF sizeBefore = label.sizeThatFits(QSizeF(120, 0));
    GetParam().change(label);

    Label fresh;
    giveLook(fresh);
    GetParam().change(fresh);
    // And the look before the change still shows its own lines.
    Label other;
    giveLook(other);
    EXPECT_EQ(label.displayedLines(), fresh.displayedLines());
    EXPECT_EQ(label.sizeThatFits(QSizeF(label.frame().width(), 0)), fresh.sizeThatFits(QSizeF(fresh.frame().width(), 0)));
    EXPECT_TRUE(label.displayedLines() != before || label.sizeThatFits(QSizeF(120, 0)) != sizeBefore)
        << "the change did not change the lines: the case shows nothing";
    EXPECT_EQ(other.displayedLines(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LabelRelayout,
    ::testing::Values(RelayoutCase{"text", [](Label& l) { l.setText(QStringLiteral("音量")); }},
                      RelayoutCase{"font", [](Label& l) { l.setFont(systemFont(9)); }},
                      RelayoutCase{"width", [](Label& l) { l.setFrame(QRectF(0, 0, 60, 60)); }},
                      RelayoutCase{"lines", [](Label& l) { l.setNumberOfLines(0); }},
                      RelayoutCase{"clipping", [](Label& l) { l.setLineBreakMode(Label::LineBreakMode::Clipping); }}),
    [](const ::testing::TestParamInfo<RelayoutCase>& info) { return std::string(info.param.name); });

// Where a label's text shows: its ink sits where the painter's text call puts a line in the
// label's box (the same alignment, centred across the height), within a pixel, for each
// alignment, font and script; a text drawn in one font and then another shows each at its size.
QRect inkBounds(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 160)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// The ink of `label` as painted lies within a pixel of where the painter's text call puts
// `text` in `font` in a box of the label's size (aligned as given, centred across the height).
void expectInkAsDrawn(Label& label, const QString& text, const QFont& font, Qt::Alignment alignment)
{
    const QSize box = label.frame().size().toSize();
    QImage shown(box, QImage::Format_RGB32);
    shown.fill(Qt::white);
    label.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);

    QImage expected(box, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const qreal lineHeight = QFontMetricsF(font).lineSpacing();
        painter.drawText(QRectF(0, (box.height() - lineHeight) / 2, box.width(), lineHeight),
                         int(alignment | Qt::AlignVCenter), text);
    }
    const QRect got = inkBounds(shown);
    const QRect want = inkBounds(expected);
    ASSERT_FALSE(want.isEmpty());
    EXPECT_LE(std::abs(got.left() - want.left()), 1) << got.left() << " " << want.left();
    EXPECT_LE(std::abs(got.right() - want.right()), 1) << got.right() << " " << want.right();
    EXPECT_LE(std::abs(got.top() - want.top()), 1) << got.top() << " " << want.top();
    EXPECT_LE(std::abs(got.bottom() - want.bottom()), 1) << got.bottom() << " " << want.bottom();
}

TEST_F(LabelLines, TextShowsWhereThePaintersTextCallPutsIt)
{
    const QSize box(160, 40);
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight}) {
        for (const qreal size : {12.0, 17.0, 26.0}) {
            for (const QString& text : {QStringLiteral("电源开关"), QStringLiteral("Vol 26"), QStringLiteral("输入 HDMI")}) {
                SCOPED_TRACE(QStringLiteral("%1 at %2, alignment %3").arg(text).arg(size).arg(int(alignment)).toStdString());
                Label label(QRectF(QPointF(0, 0), QSizeF(box)));
                label.setFont(systemFont(size));
                label.setTextColor(Qt::black);
                label.setTextAlignment(alignment);
                label.setText(text);
                expectInkAsDrawn(label, text, systemFont(size), alignment);
            }
        }
    }
}

// A label painted once and then given another text, font or alignment shows the new look, not
// the lines it drew before: what it drew is kept by text and font, never by label.
struct RepaintCase {
    const char* name;
    std::function<void(Label&)> change;
    QString text;
    qreal size;
    Qt::Alignment alignment;
};

class LabelRepaint : public LabelLines, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(LabelRepaint, ShowsItsNewLook)
{
    const RepaintCase& c = GetParam();
    Label label(QRectF(0, 0, 160, 40));
    label.setFont(systemFont(17));
    label.setTextColor(Qt::black);
    label.setText(QStringLiteral("电源开关"));
    QImage before(160, 40, QImage::Format_RGB32);
    before.fill(Qt::white);
    label.render(&before, QPoint(), QRegion(), QWidget::DrawChildren);

    c.change(label);
    expectInkAsDrawn(label, c.text, systemFont(c.size), c.alignment);
    QImage after(160, 40, QImage::Format_RGB32);
    after.fill(Qt::white);
    label.render(&after, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_NE(inkBounds(after), inkBounds(before)) << "the change did not move the ink: the case shows nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LabelRepaint,
    ::testing::Values(
        RepaintCase{"text", [](Label& l) { l.setText(QStringLiteral("输入 HDMI")); }, QStringLiteral("输入 HDMI"), 17, Qt::AlignLeft},
        RepaintCase{"font", [](Label& l) { l.setFont(systemFont(26)); }, QStringLiteral("电源开关"), 26, Qt::AlignLeft},
        RepaintCase{"alignment", [](Label& l) { l.setTextAlignment(Qt::AlignRight); }, QStringLiteral("电源开关"), 17,
                    Qt::AlignRight}),
    [](const ::testing::TestParamInfo<RepaintCase>& info) { return std::string(info.param.name); });

// A label that shrinks its font to fit shows its text in the size that fits its present text,
// font, width and minimum scale: after each change, the size worked out afresh.
struct FitCase {
    const char* name;
    std::function<void(Label&)> change;
};

class LabelFit : public LabelLines, public ::testing::WithParamInterface<FitCase> {};

int sizeThatFits(const Label& label)
{
    const QFont font = label.font();
    const qreal natural = QFontMetricsF(font).horizontalAdvance(label.text());
    const qreal width = label.frame().width();
    if (!label.adjustsFontSizeToFitWidth() || natural <= width)
        return font.pixelSize();
    return std::max(1, int(std::floor(font.pixelSize() * std::max(width / natural, label.minimumScaleFactor()))));
}

TEST_P(LabelFit, ShrinksToWhatFitsItsPresentLook)
{
    Label label(QRectF(0, 0, 100, 30));
    label.setFont(systemFont(20));
    label.setAdjustsFontSizeToFitWidth(true);
    label.setText(QStringLiteral("空调温度调节"));
    QImage canvas(100, 30, QImage::Format_RGB32);
    label.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    const int before = label.fittedFont().pixelSize();
    ASSERT_LT(before, 20) << "the text fits as it is: nothing to shrink";

    GetParam().change(label);
    label.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(label.fittedFont().pixelSize(), sizeThatFits(label));
    EXPECT_NE(label.fittedFont().pixelSize(), before) << "the change did not change the size: the case shows nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LabelFit,
    ::testing::Values(FitCase{"longerText", [](Label& l) { l.setText(QStringLiteral("空调温度调节模式")); }},
                      FitCase{"textThatFits", [](Label& l) { l.setText(QStringLiteral("温度")); }},
                      FitCase{"narrower", [](Label& l) { l.setFrame(QRectF(0, 0, 60, 30)); }},
                      FitCase{"wideEnough", [](Label& l) { l.setFrame(QRectF(0, 0, 200, 30)); }},
                      FitCase{"minimumScale", [](Label& l) { l.setMinimumScaleFactor(0.95); }},
                      FitCase{"smallerFont", [](Label& l) { l.setFont(systemFont(14)); }},
                      FitCase{"stopsFitting",
                              [](Label& l) { l.setAdjustsFontSizeToFitWidth(false); }}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

} // namespace
