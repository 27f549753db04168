// Alerts: the numbers of their buttons, their delegates, and the text field of an input alert.
#include "tests/platform/ScreenViewsFixture.h"

using corvex::test::advance;
using corvex::test::PaintCounter;
using corvex::test::processEvents;

namespace {

// Records the buttons an alert reports.
struct AlertLog : AlertViewDelegate {
    QList<int> clicked;
    void alertViewClickedButtonAtIndex(AlertView*, int index) override { clicked.append(index); }
};

using AlertViewTest = ScreenViewsFixture;

TEST_F(AlertViewTest, AlertNumbersCancelZeroAndEachAlertReportsToItsOwnDelegate)
{
    AlertLog first;
    AlertLog second;
    auto* older = new AlertView(QStringLiteral("删除确认"), QStringLiteral("确认要删除此遥控器吗"), &first,
                                QStringLiteral("取消"), {QStringLiteral("确认")});
    older->show();
    auto* newer = new AlertView(QStringLiteral("提示"), QStringLiteral("第二个"), &second, QStringLiteral("好的"));
    newer->show();
    EXPECT_EQ(AlertView::visibleAlerts().size(), 2);
    driver().tapText(QStringLiteral("好的"));
    EXPECT_EQ(second.clicked, QList<int>({0}));
    driver().tapText(QStringLiteral("确认"));
    EXPECT_EQ(first.clicked, QList<int>({1}));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST_F(AlertViewTest, AlertWithoutCancelNumbersItsFirstButtonZero)
{
    AlertLog log;
    auto* alert = new AlertView(QString(), QStringLiteral("无标题"), &log, QString(), {QStringLiteral("知道了")});
    alert->show();
    EXPECT_EQ(alert->cancelButtonIndex(), -1);
    driver().tapText(QStringLiteral("知道了"));
    EXPECT_EQ(log.clicked, QList<int>({0}));
}

// Reads the alert's text field when a button is tapped, as a rename does.
struct FieldReader : AlertViewDelegate {
    QString text;
    void alertViewClickedButtonAtIndex(AlertView* alert, int) override
    {
        text = alert->textFieldAtIndex(0) ? alert->textFieldAtIndex(0)->text() : QStringLiteral("<none>");
    }
};

TEST_F(AlertViewTest, AnInputAlertHandsItsTypedTextToTheDelegateAndAPlainAlertHasNoField)
{
    FieldReader reader;
    auto* alert = new AlertView(QString(), QStringLiteral("给你的遥控器取一个名字吧"), &reader, QString(), {QStringLiteral("确定")});
    EXPECT_EQ(alert->textFieldAtIndex(0), nullptr);
    alert->setAlertViewStyle(AlertView::Style::PlainTextInput);
    ASSERT_TRUE(alert->textFieldAtIndex(0));
    EXPECT_EQ(alert->textFieldAtIndex(1), nullptr);
    alert->textFieldAtIndex(0)->setText(QStringLiteral("客厅"));
    alert->show();
    corvex::test::ScreenDriver::type(alert->textFieldAtIndex(0), QStringLiteral("电视"));
    driver().tapText(QStringLiteral("确定"));
    EXPECT_EQ(reader.text, QStringLiteral("客厅电视"));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

} // namespace
