/*
 * Checks that a Label breaks its text at a line feed and keeps only as many lines as its line
 * count allows. It also checks that each change to text, font, frame width, line count or
 * line-break mode leaves a label showing the same lines and fitting size as a fresh label given
 * the same calls. The parameterized test lays one label out, records its lines and size, applies
 * the change, and compares the result with a label never queried before the change. It also fails
 * any case whose change alters nothing.
 */
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class LabelLines : public corvex::test::AppTest { };

TEST_F(LabelLines, ALineFeedStartsANewLine)
{
    Label label(QRectF(0, 0, 300, 60));
    // Two lines let both parts of the line-feed text show, and the expected output shows 300 is
    // wide enough that neither part wraps.
    label.setNumberOfLines(2);
    label.setText(QStringLiteral("第1/3套遥控方案\nLED-011"));
    EXPECT_EQ(label.displayedLines(), (QStringList{QStringLiteral("第1/3套遥控方案"), QStringLiteral("LED-011")}));
    // Lowering the count after the text is set must drop the second line, so the line count is
    // read again, not taken from the earlier layout.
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

// Every label gets these calls in the same order, so any difference between them comes only from
// the change applied afterwards.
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
    // Measured at 120, the width giveLook set, so the same measure can be taken again after the
    // change.
    const QSizeF sizeBefore = label.sizeThatFits(QSizeF(120, 0));
    GetParam().change(label);

    // Receives the same calls as label but is never queried before the change, so lines kept from
    // the first look could only show up in label.
    Label fresh;
    giveLook(fresh);
    GetParam().change(fresh);
    // And the look before the change still shows its own lines.
    Label other;
    giveLook(other);
    EXPECT_EQ(label.displayedLines(), fresh.displayedLines());
    // Each label is measured at its own present width, so the width case compares both labels at
    // 60, not 120.
    EXPECT_EQ(label.sizeThatFits(QSizeF(label.frame().width(), 0)), fresh.sizeThatFits(QSizeF(fresh.frame().width(), 0)));
    // A case whose change leaves lines and size as they were would pass the comparisons trivially,
    // so it fails here instead.
    EXPECT_TRUE(label.displayedLines() != before || label.sizeThatFits(QSizeF(120, 0)) != sizeBefore)
        << "the change did not change the lines: the case shows nothing";
    // other shares label's first look but is never changed, so it must still show the lines
    // recorded before the change.
    EXPECT_EQ(other.displayedLines(), before);
}

// The lines case sets the count to 0 and the clipping case switches the break mode; each case's
// name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Changes, LabelRelayout,
    ::testing::Values(RelayoutCase{"text", [](Label& l) { l.setText(QStringLiteral("音量")); }},
                      RelayoutCase{"font", [](Label& l) { l.setFont(systemFont(9)); }},
                      RelayoutCase{"width", [](Label& l) { l.setFrame(QRectF(0, 0, 60, 60)); }},
                      RelayoutCase{"lines", [](Label& l) { l.setNumberOfLines(0); }},
                      RelayoutCase{"clipping", [](Label& l) { l.setLineBreakMode(Label::LineBreakMode::Clipping); }}),
    [](const ::testing::TestParamInfo<RelayoutCase>& info) { return std::string(info.param.name); });

} // namespace
