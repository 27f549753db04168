#include "platform/ui/Label.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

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

} // namespace
