// What a desktop user expects of the phone's views, through real key and wheel events on the
// window: Enter and Escape answer alerts, an input alert takes the keyboard, the wheel turns
// pages and picker rows whole and scrolls what scrolls upright.
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTest.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

using corvex::test::advance;

namespace {

// Records the buttons an alert reports and what its field held then.
struct AlertLog : AlertViewDelegate {
    QList<int> clicked;
    QString field;
    void alertViewClickedButtonAtIndex(AlertView* alert, int index) override
    {
        clicked.append(index);
        if (alert->textFieldAtIndex(0))
            field = alert->textFieldAtIndex(0)->text();
    }
};

struct KeyCase {
    const char* name;
    QString cancel; // null: no cancel button
    QStringList others;
    Qt::Key key;
    int pressed; // -1: the alert stays
};

class AlertKeys : public corvex::test::ScreenTest, public ::testing::WithParamInterface<KeyCase> { };

TEST_P(AlertKeys, PressTheirButton)
{
    AlertLog log;
    auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("确认要删除此遥控器吗"), &log, GetParam().cancel,
                                GetParam().others);
    alert->show();
    driver().pressKey(GetParam().key);
    if (GetParam().pressed < 0) {
        EXPECT_TRUE(log.clicked.isEmpty());
        EXPECT_EQ(AlertView::visibleAlerts().size(), 1);
    } else {
        EXPECT_EQ(log.clicked, QList<int>({GetParam().pressed}));
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Alerts, AlertKeys,
    ::testing::Values(
        KeyCase{"enter_presses_the_last", QStringLiteral("取消"), {QStringLiteral("更新")}, Qt::Key_Return, 1},
        KeyCase{"keypad_enter_too", QStringLiteral("取消"), {QStringLiteral("更新")}, Qt::Key_Enter, 1},
        KeyCase{"escape_presses_cancel", QStringLiteral("取消"), {QStringLiteral("更新")}, Qt::Key_Escape, 0},
        KeyCase{"enter_on_three_buttons", QStringLiteral("取消"), {QStringLiteral("拍照"), QStringLiteral("相册")},
                Qt::Key_Return, 2},
        KeyCase{"escape_on_a_lone_cancel", QStringLiteral("好的"), {}, Qt::Key_Escape, 0},
        KeyCase{"escape_on_a_lone_button", QString(), {QStringLiteral("知道了")}, Qt::Key_Escape, 0},
        KeyCase{"escape_without_cancel_keeps_it", QString(), {QStringLiteral("删除"), QStringLiteral("保留")},
                Qt::Key_Escape, -1},
        KeyCase{"other_keys_do_nothing", QStringLiteral("取消"), {QStringLiteral("更新")}, Qt::Key_Space, -1}),
    [](const auto& info) { return std::string(info.param.name); });

class DesktopHabits : public corvex::test::ScreenTest { };

TEST_F(DesktopHabits, KeysGoToTheNewestAlertThenBackToTheOneBelow)
{
    AlertLog older;
    AlertLog newer;
    (new AlertView(QStringLiteral("版本有更新"), QString(), &older, QStringLiteral("取消"), {QStringLiteral("更新")}))->show();
    (new AlertView(QStringLiteral("提示"), QString(), &newer, QStringLiteral("取消"), {QStringLiteral("好的")}))->show();
    driver().pressKey(Qt::Key_Return);
    EXPECT_EQ(newer.clicked, QList<int>({1}));
    EXPECT_TRUE(older.clicked.isEmpty());
    driver().pressKey(Qt::Key_Escape);
    EXPECT_EQ(older.clicked, QList<int>({0}));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST_F(DesktopHabits, AnInputAlertTakesTheTypingAndEnterConfirmsIt)
{
    AlertLog log;
    auto* alert = new AlertView(QString(), QStringLiteral("给你的遥控器取一个名字吧"), &log, QStringLiteral("取消"),
                                {QStringLiteral("确定")});
    alert->setAlertViewStyle(AlertView::Style::PlainTextInput);
    alert->textFieldAtIndex(0)->setText(QStringLiteral("客厅"));
    alert->show();
    EXPECT_TRUE(alert->textFieldAtIndex(0)->isEditing());
    driver().typeKeys(QStringLiteral("TV"));
    driver().pressKey(Qt::Key_Return);
    EXPECT_EQ(log.clicked, QList<int>({1}));
    EXPECT_EQ(log.field, QStringLiteral("客厅TV"));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

// Hears a scroll view the way a paged screen does.
struct PageLog : ScrollViewDelegate {
    QStringList calls;
    void scrollViewWillBeginDragging(ScrollView*) override { calls << QStringLiteral("begin"); }
    void scrollViewDidEndDragging(ScrollView*, bool decelerate) override
    {
        calls << (decelerate ? QStringLiteral("end+settle") : QStringLiteral("end"));
    }
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override
    {
        calls << QStringLiteral("page %1").arg(scrollView->contentOffset().x() / scrollView->bounds().width());
    }
};

// Rows of text, as a list on a page.
class Rows final : public TableViewDataSource {
public:
    explicit Rows(int count)
        : m_count(count)
    {
    }
    int numberOfRows(TableView*, int) override { return m_count; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
        cell->textLabel()->setText(QStringLiteral("第%1行").arg(path.row));
        return cell;
    }

private:
    int m_count;
};

class WheelPaging : public corvex::test::ScreenTest {
protected:
    // Three pages side by side; the middle one holds a list taller than the page.
    void SetUp() override
    {
        ScreenTest::SetUp();
        pager = new ScrollView(window()->bounds());
        pager->setPagingEnabled(true);
        pager->setContentSize(QSizeF(3 * 375, 667));
        pager->setDelegate(&log);
        window()->addSubview(pager);
        list = new TableView(QRectF(375, 0, 375, 667));
        list->setRowHeight(44);
        list->setDataSource(&rows);
        pager->addSubview(list);
        list->reloadData();
    }

    PageLog log;
    Rows rows{40};
    ScrollView* pager = nullptr;
    TableView* list = nullptr;
};

TEST_F(WheelPaging, ANotchTurnsOneWholePageReportedAsASwipe)
{
    driver().turnWheel(pager, -1);
    EXPECT_EQ(pager->contentOffset(), QPointF(375, 0));
    advance(1.0);
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("begin"), QStringLiteral("end+settle"), QStringLiteral("page 1")}));
    EXPECT_EQ(pager->contentView()->frame().topLeft(), QPointF(-375, 0));

    // Over the list the upright wheel scrolls the list, never the pages.
    log.calls.clear();
    driver().turnWheel(list, -3);
    advance(1.0);
    EXPECT_EQ(pager->contentOffset(), QPointF(375, 0));
    EXPECT_GT(list->contentOffset().y(), 0);
    EXPECT_TRUE(log.calls.isEmpty());

    // A sideways wheel turns pages anywhere; past the last page nothing moves.
    driver().turnWheel(list, -1, Qt::Horizontal);
    advance(1.0);
    EXPECT_EQ(pager->contentOffset(), QPointF(750, 0));
    driver().turnWheel(pager, -1, Qt::Horizontal);
    advance(1.0);
    EXPECT_EQ(pager->contentOffset(), QPointF(750, 0));
    driver().turnWheel(pager, 2, Qt::Horizontal);
    advance(1.0);
    EXPECT_EQ(pager->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(log.calls.last(), QStringLiteral("page 0"));
}

TEST_F(DesktopHabits, TheWheelScrollsAnUprightListAndHandsItsEndToTheViewAround)
{
    auto* outer = new ScrollView(window()->bounds());
    outer->setContentSize(QSizeF(375, 2000));
    window()->addSubview(outer);
    Rows rows(20);
    auto* list = new TableView(QRectF(0, 100, 375, 300));
    list->setRowHeight(44);
    list->setDataSource(&rows);
    outer->addSubview(list);
    list->reloadData();

    driver().turnWheel(list, -2);
    EXPECT_EQ(list->contentOffset(), QPointF(0, 80));
    EXPECT_EQ(outer->contentOffset(), QPointF(0, 0));
    driver().turnWheel(list, -100);
    EXPECT_EQ(list->contentOffset(), list->maximumOffset());
    EXPECT_GT(outer->contentOffset().y(), 0);
}

TEST_F(DesktopHabits, APickerColumnSettlesOnARowAfterTheWheel)
{
    QStringList digits;
    for (int i = 0; i < 30; ++i)
        digits << QString::number(i % 10);
    auto* picker = new PickerSheet({digits, digits});
    picker->show();
    TableView* column = picker->columnTable(0);
    const qreal row = column->rectForRow({0, 1}).height();
    ASSERT_GT(row, 0);

    driver().turnWheel(column, -2);
    advance(1.0);
    EXPECT_EQ(column->contentOffset().y(), 2 * row);
    // A drag leaves the column between two rows; the next notch lands on the next row down.
    const QPointF middle = column->mapTo(window(), QPointF(column->width() / 2, column->height() / 2));
    driver().drag(middle, middle - QPointF(0, 1.5 * row));
    advance(1.0);
    const qreal dragged = column->contentOffset().y();
    const qreal between = dragged / row;
    ASSERT_GT(between - std::floor(between), 0.1) << dragged;
    driver().turnWheel(column, -1);
    advance(1.0);
    EXPECT_EQ(column->contentOffset().y(), (std::floor(between) + 1) * row);
    driver().turnWheel(column, 1);
    advance(1.0);
    EXPECT_EQ(column->contentOffset().y(), std::floor(between) * row);
    EXPECT_EQ(picker->columnTable(1)->contentOffset().y(), 0);
}

} // namespace
