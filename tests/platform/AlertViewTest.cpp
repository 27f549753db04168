// Alerts: the numbers of their buttons, their delegates, and the text field of an input alert.
#include "tests/platform/ScreenViewsFixture.h"

#include <ostream>

using corvex::test::advance;
using corvex::test::PaintCounter;
using corvex::test::processEvents;

namespace {

// Records the buttons an alert reports.
struct AlertLog : AlertViewDelegate {
    // Indices in the order they were reported. Each alert in the first test gets its own log, so a
    // mixed-up delegate would show up here.
    QList<int> clicked;
    void alertViewClickedButtonAtIndex(AlertView*, int index) override { clicked.append(index); }
};

using AlertViewTest = ScreenViewsFixture;

// Cancel takes index 0 and other titles follow from 1. Both alerts are visible at once, and each
// tap must reach only its own alert's delegate.
TEST_F(AlertViewTest, AlertNumbersCancelZeroAndEachAlertReportsToItsOwnDelegate)
{
    AlertLog first;
    AlertLog second;
    auto* older = new AlertView(QStringLiteral("删除确认"), QStringLiteral("确认要删除此遥控器吗"), &first,
                                QStringLiteral("取消"), {QStringLiteral("确认")});
    older->show();
    // This alert has only a cancel title, so tapping it reports 0.
    auto* newer = new AlertView(QStringLiteral("提示"), QStringLiteral("第二个"), &second, QStringLiteral("好的"));
    newer->show();
    EXPECT_EQ(AlertView::visibleAlerts().size(), 2);
    driver().tapText(QStringLiteral("好的"));
    EXPECT_EQ(second.clicked, QList<int>({0}));
    // The older alert's only other button comes after its cancel, so it reports 1.
    driver().tapText(QStringLiteral("确认"));
    EXPECT_EQ(first.clicked, QList<int>({1}));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST_F(AlertViewTest, AlertWithoutCancelNumbersItsFirstButtonZero)
{
    AlertLog log;
    // With an empty cancel title there is no cancel button: cancelButtonIndex is -1 and the first
    // other title takes 0.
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
    // Until PlainTextInput is set there is no field. After it is set, only index 0 exists.
    EXPECT_EQ(alert->textFieldAtIndex(0), nullptr);
    alert->setAlertViewStyle(AlertView::Style::PlainTextInput);
    ASSERT_TRUE(alert->textFieldAtIndex(0));
    EXPECT_EQ(alert->textFieldAtIndex(1), nullptr);
    // The preset text comes first and typed text is appended, so the field ends up as "客厅"
    // followed by "电视".
    alert->textFieldAtIndex(0)->setText(QStringLiteral("客厅"));
    alert->show();
    corvex::test::ScreenDriver::type(alert->textFieldAtIndex(0), QStringLiteral("电视"));
    driver().tapText(QStringLiteral("确定"));
    // The delegate read the field during the click, so it saw the combined text even though the
    // alert has closed since.
    EXPECT_EQ(reader.text, QStringLiteral("客厅电视"));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

// A message of any length: an update note of 816 characters, a book of 100,000. The box stays
// inside the window with both buttons in it, the text scrolls, and the keys answer as always.
struct LongMessage {
    // Used both as the test name suffix and for printing the row.
    const char* name;
    // Exact message length in characters, reached by repeating the note.
    int length;
    // The key pressed to answer the alert.
    Qt::Key key;
    // The index the key should report: 0 for cancel, 1 for the other button.
    int clicked;
};

// Lets gtest print a failing row by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const LongMessage& row)
{
    return out << row.name;
}

class LongAlertTest : public ScreenViewsFixture, public ::testing::WithParamInterface<LongMessage> {};

TEST_P(LongAlertTest, KeepsItsButtonsInTheWindowAndAnswersTheKeys)
{
    const LongMessage& row = GetParam();
    QString message;
    const QString note = QStringLiteral("本次更新修复了若干问题，优化了节目指南的加载速度。");
    // The note is repeated until the message is long enough, then truncated to exactly the row's
    // length, e.g. 816 characters.
    while (message.size() < row.length)
        message += note;
    message.truncate(row.length);
    AlertLog log;
    auto* alert = new AlertView(QStringLiteral("发现新版本"), message, &log, QStringLiteral("取消"), {QStringLiteral("更新")});
    alert->show();
    // Runs pending events so the layout is settled before button geometry is read.
    processEvents();
    const QRect inside = window()->rect();
    for (int i = 0; i < alert->numberOfButtons(); ++i) {
        Button* button = alert->buttonAtIndex(i);
        // The button's rectangle in window coordinates, comparable with the window's own rect.
        const QRect inWindow(button->mapTo(window(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(inside.contains(inWindow)) << "button " << i << " at " << inWindow.y() << ".." << inWindow.bottom()
                                               << " of a window " << inside.height() << " high";
    }
    // The alert's text area is looked up by its object name.
    auto* text = window()->findChild<ScrollView*>(QStringLiteral("alertText"));
    ASSERT_TRUE(text);
    EXPECT_GT(text->contentSize().height(), text->bounds().height()) << "the text scrolls";
    // A negative wheel turn scrolls down, which must move the content offset below 0.
    driver().turnWheel(text, -3);
    EXPECT_GT(text->contentOffset().y(), 0.0);

    // Escape must report the cancel index 0 and Return the other button 1, at either length.
    driver().pressKey(row.key);
    EXPECT_EQ(log.clicked, QList<int>({row.clicked}));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

// Two lengths times two keys give four rows, and the lambda turns each row's name into the test
// name.
INSTANTIATE_TEST_SUITE_P(Lengths, LongAlertTest,
                         ::testing::Values(LongMessage{"UpdateNoteEscape", 816, Qt::Key_Escape, 0},
                                           LongMessage{"UpdateNoteEnter", 816, Qt::Key_Return, 1},
                                           LongMessage{"BookEscape", 100000, Qt::Key_Escape, 0},
                                           LongMessage{"BookEnter", 100000, Qt::Key_Return, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
