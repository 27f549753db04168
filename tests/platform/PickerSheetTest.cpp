// The picker sheet's chosen rows.
#include "tests/platform/ScreenViewsFixture.h"

using corvex::test::advance;
using corvex::test::PaintCounter;
using corvex::test::processEvents;

namespace {

using PickerSheetTest = ScreenViewsFixture;

// The first column is left where it opens and only the second column is moved before the sheet is
// confirmed, so the expected result tells an untouched column apart from a chosen one.
TEST_F(PickerSheetTest, PickerSheetReportsTheChosenRowOfEachColumn)
{
    // Two columns: the first has two rows, the second has three, and each row is found by its
    // visible title.
    auto* picker = new PickerSheet({{QStringLiteral("浙江"), QStringLiteral("江苏")},
                                    {QStringLiteral("杭州"), QStringLiteral("宁波"), QStringLiteral("温州")}});
    QList<int> chosen;
    picker->setOnDone([&](const QList<int>& rows) { chosen = rows; });
    picker->show();
    driver().tapText(QStringLiteral("宁波"));
    driver().tapText(QStringLiteral("确定"));
    // The untouched first column reports row 0. Tapping the second title of the second column
    // makes it report row 1.
    EXPECT_EQ(chosen, QList<int>({0, 1}));
}

} // namespace
