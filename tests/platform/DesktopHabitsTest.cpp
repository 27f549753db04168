// What a desktop user expects of the phone's views, through real key, mouse and wheel events on
// the window: Enter and Escape answer alerts, an input alert takes the keyboard, Escape and the
// mouse's back button go back one step as the screen's own back control does, the wheel turns
// pages and picker rows whole and scrolls what scrolls upright.
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebView.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TextRows.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStringList>
#include <QStyleHints>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using corvex::test::advance;
using corvex::test::processEvents;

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
    bool asksForText = false;
};

class AlertKeys : public corvex::test::ScreenTest, public ::testing::WithParamInterface<KeyCase> { };

TEST_P(AlertKeys, PressTheirButton)
{
    AlertLog log;
    auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("确认要删除此遥控器吗"), &log, GetParam().cancel,
                                GetParam().others);
    if (GetParam().asksForText)
        alert->setAlertViewStyle(AlertView::Style::PlainTextInput);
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
        KeyCase{"other_keys_do_nothing", QStringLiteral("取消"), {QStringLiteral("更新")}, Qt::Key_Space, -1},
        // A lone button of an alert asking for text takes the text: Escape must not press it.
        KeyCase{"escape_on_a_lone_button_taking_text_keeps_it", QString(), {QStringLiteral("确定")}, Qt::Key_Escape, -1, true},
        KeyCase{"enter_on_a_lone_button_taking_text", QString(), {QStringLiteral("确定")}, Qt::Key_Return, 0, true},
        KeyCase{"escape_cancels_an_alert_taking_text", QStringLiteral("取消"), {QStringLiteral("确定")}, Qt::Key_Escape, 0, true}),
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

// A plain screen with its title in the middle.
ViewController* screenTitled(const QString& title)
{
    auto* screen = new ViewController();
    screen->setTitle(title);
    auto* label = new Label(QRectF(0, 200, 375, 40));
    label->setText(title);
    screen->view()->addSubview(label);
    return screen;
}

// The shape of the app: a drawer whose centre is a navigation stack over a home with "设置" on the
// left of its bar (it opens the drawer), and a menu under it.
class BackKeys : public corvex::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        home = screenTitled(QStringLiteral("遥控器"));
        home->navigationItem()->setLeftBarButtonItem(new BarButtonItem(QStringLiteral("设置"), [this] {
            log << QStringLiteral("设置");
            drawer->toggleLeft(true);
        }));
        nav = new NavigationController(home);
        drawer = new SideDrawerController(nav, screenTitled(QStringLiteral("菜单")));
        window()->setRootViewController(drawer);
    }

public:
    // What the cases open before the key.
    void push(ViewController* screen)
    {
        nav->pushViewController(screen, true);
        advance(1.0);
    }

    // A pushed screen whose bar is hidden: it has a top bar of its own with a back button.
    void pushScreenWithItsOwnBackButton()
    {
        ViewController* screen = screenTitled(QStringLiteral("频道管理"));
        auto* back = new Button(QRectF(0, 20, 44, 44));
        back->setName(QStringLiteral("backButton"));
        back->setTitle(QStringLiteral("<"));
        back->addTarget(ControlEvent::TouchUpInside, [this](Control*) {
            log << QStringLiteral("saved");
            nav->setNavigationBarHidden(false);
            nav->popViewController(true);
        });
        screen->view()->addSubview(back);
        nav->setNavigationBarHidden(true);
        push(screen);
    }

    // A pushed screen whose back item asks first whether to drop the changes.
    void pushScreenThatAsks()
    {
        ViewController* screen = screenTitled(QStringLiteral("编辑"));
        screen->navigationItem()->setLeftBarButtonItem(new BarButtonItem(QStringLiteral("返回"), [this] {
            auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("放弃修改吗?"), nullptr, QStringLiteral("取消"),
                                        {QStringLiteral("放弃")});
            alert->setOnClick([this](AlertView*, int index) {
                if (index == 1)
                    nav->popViewController(true);
            });
            alert->show();
        }));
        push(screen);
    }

    // A screen presented over the home: a stack with "取消" on the left that closes it.
    void presentScreen()
    {
        ViewController* screen = screenTitled(QStringLiteral("登录"));
        screen->navigationItem()->setLeftBarButtonItem(new BarButtonItem(QStringLiteral("取消"), [this, screen] {
            log << QStringLiteral("取消");
            screen->navigationController()->presentingViewController()->dismissViewController(true);
        }));
        drawer->presentViewController(new NavigationController(screen), true);
        advance(1.0);
    }

    void pushScreenWithAFocusedField()
    {
        ViewController* screen = screenTitled(QStringLiteral("搜索"));
        auto* field = new TextField(QRectF(20, 100, 335, 30));
        screen->view()->addSubview(field);
        push(screen);
        field->becomeFirstResponder();
        processEvents();
        ASSERT_TRUE(field->isEditing());
    }

    void showSheet()
    {
        auto* sheet = new ActionSheet(QString(), nullptr, QStringLiteral("取消"), QString(),
                                      {QStringLiteral("拍照"), QStringLiteral("从相册选择")});
        sheet->setOnClick([this](ActionSheet*, int index) { log << QStringLiteral("sheet %1").arg(index); });
        sheet->showInView();
        advance(1.0);
    }

    void showPicker()
    {
        auto* picker = new PickerSheet({{QStringLiteral("北京"), QStringLiteral("上海")}});
        picker->setOnDone([this](const QList<int>&) { log << QStringLiteral("picker done"); });
        picker->setOnCancel([this] { log << QStringLiteral("picker cancel"); });
        picker->show();
    }

    // A page the menu put in the drawer's centre: its own back button shows the menu again.
    void showPageFromTheMenu()
    {
        ViewController* page = screenTitled(QStringLiteral("关于"));
        auto* back = new Button(QRectF(0, 20, 44, 44));
        back->setName(QStringLiteral("backButton"));
        back->setTitle(QStringLiteral("<"));
        back->addTarget(ControlEvent::TouchUpInside, [this](Control*) {
            log << QStringLiteral("menu");
            drawer->toggleLeft(true);
        });
        page->view()->addSubview(back);
        drawer->setCenterViewController(page);
        advance(1.0);
    }

    void openDrawer()
    {
        drawer->openLeft(true);
        advance(1.0);
        ASSERT_TRUE(drawer->isLeftOpen());
    }

    // 0 once the stack left the drawer's centre.
    [[nodiscard]] int depth() const { return nav ? int(nav->viewControllers().size()) : 0; }

    QStringList log;
    ViewController* home = nullptr;
    QPointer<NavigationController> nav;
    SideDrawerController* drawer = nullptr;
};

enum class BackInput { Escape, MouseBack };

struct BackCase {
    const char* name;
    std::function<void(BackKeys&)> open;
    BackInput input;
    // What is left after one press: the stack's depth, screens presented, the drawer, the log.
    int depth;
    int presented;
    bool drawerOpen;
    QStringList log;
    int alerts = 0;
};

void PrintTo(const BackCase& c, std::ostream* os)
{
    *os << c.name;
}

class BackKeyCases : public BackKeys, public ::testing::WithParamInterface<BackCase> { };

TEST_P(BackKeyCases, GoBackOneStepAsTheScreensOwnControlDoes)
{
    const BackCase& c = GetParam();
    c.open(*this);
    ASSERT_FALSE(HasFatalFailure());
    log.clear();
    if (c.input == BackInput::Escape)
        driver().pressKey(Qt::Key_Escape);
    else
        driver().pressMouseBackButton();
    advance(1.0);
    EXPECT_EQ(depth(), c.depth);
    EXPECT_EQ(window()->presentedViewControllers().size(), c.presented);
    EXPECT_EQ(drawer->isLeftOpen(), c.drawerOpen);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(AlertView::visibleAlerts().size(), c.alerts);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BackKeyCases,
    ::testing::Values(
        BackCase{"pushed_screen_pops", [](BackKeys& t) { t.push(screenTitled(QStringLiteral("电视"))); },
                 BackInput::Escape, 1, 0, false, {}},
        BackCase{"two_pushed_pop_one", [](BackKeys& t) {
                     t.push(screenTitled(QStringLiteral("电视")));
                     t.push(screenTitled(QStringLiteral("设置")));
                 },
                 BackInput::Escape, 2, 0, false, {}},
        BackCase{"mouse_back_button_pops", [](BackKeys& t) { t.push(screenTitled(QStringLiteral("电视"))); },
                 BackInput::MouseBack, 1, 0, false, {}},
        BackCase{"own_back_button_runs_its_save", [](BackKeys& t) { t.pushScreenWithItsOwnBackButton(); },
                 BackInput::Escape, 1, 0, false, {QStringLiteral("saved")}},
        BackCase{"back_that_asks_asks_and_stays", [](BackKeys& t) { t.pushScreenThatAsks(); }, BackInput::Escape, 2,
                 0, false, {}, 1},
        BackCase{"focused_field_does_not_keep_escape", [](BackKeys& t) { t.pushScreenWithAFocusedField(); },
                 BackInput::Escape, 1, 0, false, {}},
        BackCase{"presented_screen_cancels", [](BackKeys& t) { t.presentScreen(); }, BackInput::Escape, 1, 0, false,
                 {QStringLiteral("取消")}},
        BackCase{"open_drawer_closes", [](BackKeys& t) { t.openDrawer(); }, BackInput::Escape, 1, 0, false, {}},
        BackCase{"drawer_over_a_pushed_screen_closes_first", [](BackKeys& t) {
                     t.push(screenTitled(QStringLiteral("电视")));
                     t.openDrawer();
                 },
                 BackInput::Escape, 2, 0, false, {}},
        BackCase{"page_from_the_menu_shows_the_menu", [](BackKeys& t) { t.showPageFromTheMenu(); }, BackInput::Escape,
                 0, 0, true, {QStringLiteral("menu")}},
        BackCase{"action_sheet_cancels", [](BackKeys& t) { t.showSheet(); }, BackInput::Escape, 1, 0, false,
                 {QStringLiteral("sheet 2")}},
        BackCase{"sheet_over_a_pushed_screen_goes_alone", [](BackKeys& t) {
                     t.push(screenTitled(QStringLiteral("电视")));
                     t.showSheet();
                 },
                 BackInput::MouseBack, 2, 0, false, {QStringLiteral("sheet 2")}},
        BackCase{"picker_cancels", [](BackKeys& t) { t.showPicker(); }, BackInput::Escape, 1, 0, false,
                 {QStringLiteral("picker cancel")}},
        BackCase{"root_does_nothing", [](BackKeys&) {}, BackInput::Escape, 1, 0, false, {}},
        BackCase{"root_ignores_the_mouse_back_button", [](BackKeys&) {}, BackInput::MouseBack, 1, 0, false, {}},
        BackCase{"loading_overlay_holds_the_screen", [](BackKeys& t) {
                     t.push(screenTitled(QStringLiteral("电视")));
                     ProgressOverlay::shared().setDefaultMaskType(ProgressOverlay::MaskType::Clear);
                     ProgressOverlay::shared().show(QStringLiteral("加载中"));
                 },
                 BackInput::Escape, 2, 0, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackKeys, AQuestionAskedOnBackIsAnsweredByTheNextKeys)
{
    pushScreenThatAsks();
    driver().pressKey(Qt::Key_Escape);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    // Escape again is the question's cancel: the screen stays.
    driver().pressKey(Qt::Key_Escape);
    advance(1.0);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(depth(), 2);
    // Asked once more, Enter gives up the changes and the screen goes.
    driver().pressKey(Qt::Key_Escape);
    driver().pressKey(Qt::Key_Return);
    advance(1.0);
    EXPECT_EQ(depth(), 1);
    // Back at the root the keys do nothing, and "设置" on the left is not pressed.
    driver().pressKey(Qt::Key_Escape);
    driver().pressMouseBackButton();
    advance(1.0);
    EXPECT_EQ(depth(), 1);
    EXPECT_FALSE(drawer->isLeftOpen());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(BackKeys, EachPressGoesBackOneStepUntilTheRoot)
{
    push(screenTitled(QStringLiteral("电视")));
    push(screenTitled(QStringLiteral("设置")));
    presentScreen();
    showSheet();
    log.clear();
    const QList<std::tuple<int, qsizetype, QStringList>> steps{
        {3, 1, {QStringLiteral("sheet 2")}},
        {3, 0, {QStringLiteral("sheet 2"), QStringLiteral("取消")}},
        {2, 0, {QStringLiteral("sheet 2"), QStringLiteral("取消")}},
        {1, 0, {QStringLiteral("sheet 2"), QStringLiteral("取消")}},
        {1, 0, {QStringLiteral("sheet 2"), QStringLiteral("取消")}},
    };
    for (const auto& [stack, presented, said] : steps) {
        driver().pressKey(Qt::Key_Escape);
        advance(1.0);
        EXPECT_EQ(depth(), stack);
        EXPECT_EQ(window()->presentedViewControllers().size(), presented);
        EXPECT_EQ(log, said);
    }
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

using Rows = corvex::test::TextRows;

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

// A few items of a downward grid, all in view.
class Tiles final : public CollectionViewDataSource {
public:
    int numberOfItems(CollectionView*, int) override { return 4; }
    CollectionViewCell* cellForItem(CollectionView* collection, const IndexPath& indexPath) override
    {
        return collection->dequeueReusableCell(QStringLiteral("tile"), indexPath);
    }
};

// A list with too few rows to scroll (a short channel list, a grid of four cards) on the last
// page: the upright wheel over it turns no page, though nothing in the list can move.
struct FittingListCase {
    const char* name;
    std::function<ScrollView*(const QRectF& frame)> make;
};

class WheelOverFittingList : public WheelPaging, public ::testing::WithParamInterface<FittingListCase> {
protected:
    Rows fewRows{5};
    Tiles tiles;
};

TEST_P(WheelOverFittingList, TurnsNoPage)
{
    ScrollView* shortList = GetParam().make(QRectF(750, 0, 375, 667));
    if (auto* table = qobject_cast<TableView*>(shortList)) {
        table->setRowHeight(44);
        table->setDataSource(&fewRows);
        table->reloadData();
    } else if (auto* grid = qobject_cast<CollectionView*>(shortList)) {
        grid->setItemSize(QSizeF(100, 100));
        grid->registerCell(QStringLiteral("tile"), [] { return new CollectionViewCell(); });
        grid->setDataSource(&tiles);
        grid->reloadData();
    }
    pager->addSubview(shortList);
    pager->setContentOffset(QPointF(750, 0));
    advance(1.0);
    ASSERT_EQ(shortList->maximumOffset(), shortList->minimumOffset()) << "the list fits";
    log.calls.clear();

    for (int notches : {-1, 1, 3}) {
        driver().turnWheel(shortList, notches);
        advance(1.0);
        EXPECT_EQ(pager->contentOffset(), QPointF(750, 0)) << notches << " notches";
    }
    EXPECT_TRUE(log.calls.isEmpty());
    // The sideways wheel still turns the pages from over it.
    driver().turnWheel(shortList, 1, Qt::Horizontal);
    advance(1.0);
    EXPECT_EQ(pager->contentOffset(), QPointF(375, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, WheelOverFittingList,
    ::testing::Values(FittingListCase{"Rows", [](const QRectF& frame) -> ScrollView* { return new TableView(frame); }},
                      FittingListCase{"Grid", [](const QRectF& frame) -> ScrollView* { return new CollectionView(frame); }}),
    [](const auto& info) { return std::string(info.param.name); });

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

    // A notch moves the desktop's wheel lines of rows.
    driver().turnWheel(list, -2);
    EXPECT_EQ(list->contentOffset(), QPointF(0, 2 * QGuiApplication::styleHints()->wheelScrollLines() * 44));
    EXPECT_EQ(outer->contentOffset(), QPointF(0, 0));
    driver().turnWheel(list, -100);
    EXPECT_EQ(list->contentOffset(), list->maximumOffset());
    EXPECT_GT(outer->contentOffset().y(), 0);
}

// The wheel over a picker column moves its choice, never only the rows: what shows as chosen
// is what the picker reports, and the chosen row stays in view.
TEST_F(DesktopHabits, APickerColumnsWheelMovesItsChoice)
{
    QStringList digits;
    for (int i = 0; i < 30; ++i)
        digits << QString::number(i % 10);
    QList<int> changes;
    auto* picker = new PickerSheet({digits, digits});
    picker->setOnChange([&](int row, int) { changes << row; });
    QList<int> done;
    picker->setOnDone([&](const QList<int>& rows) { done = rows; });
    picker->show();
    TableView* column = picker->columnTable(0);
    const qreal row = column->rectForRow({0, 1}).height();
    ASSERT_GT(row, 0);
    auto shownWhole = [column](int r) {
        const QRectF rect = column->rectForRow({0, r}).translated(0, -column->contentOffset().y());
        return rect.top() >= 0 && rect.bottom() <= column->height();
    };

    driver().turnWheel(column, -2);
    advance(1.0);
    EXPECT_EQ(picker->selectedRowInColumn(0), 2);
    EXPECT_EQ(changes, QList<int>({1, 2})) << "each notch chooses, as each tap would";
    // Far down the choice stays in the middle of the column as it turns.
    driver().turnWheel(column, -12);
    advance(1.0);
    EXPECT_EQ(picker->selectedRowInColumn(0), 14);
    ASSERT_TRUE(shownWhole(14));
    EXPECT_TRUE(column->cellForRow({0, 14})->isSelected());
    EXPECT_NEAR(column->rectForRow({0, 14}).center().y() - column->contentOffset().y(), column->height() / 2, 1);
    // A drag only scrolls; the next notch moves on from the choice, wherever the rows are.
    const QPointF middle = column->mapTo(window(), QPointF(column->width() / 2, column->height() / 2));
    driver().drag(middle, middle + QPointF(0, 2.5 * row), 10, corvex::test::DragRelease::AfterRest);
    advance(1.0);
    driver().turnWheel(column, 1);
    advance(1.0);
    EXPECT_EQ(picker->selectedRowInColumn(0), 13);
    EXPECT_TRUE(shownWhole(13));
    // Past the first row nothing moves; the other column kept its own.
    driver().turnWheel(column, 40);
    advance(1.0);
    EXPECT_EQ(picker->selectedRowInColumn(0), 0);
    EXPECT_EQ(column->contentOffset().y(), 0);
    EXPECT_EQ(picker->selectedRowInColumn(1), 0);
    // A touchpad moves the choice a row for every row's height of pixels.
    driver().scrollPixels(picker->columnTable(1), QPoint(0, -int(row / 2)), 5);
    EXPECT_EQ(picker->selectedRowInColumn(1), 2);

    ASSERT_TRUE(driver().tapText(QStringLiteral("确定")));
    EXPECT_EQ(done, QList<int>({0, 2}));
}

// A web page's engine takes every key and button it is given, so they never reach the window:
// Escape and the back button pressed while the page has the focus still go back (real engine).
struct PageFinished final : WebViewDelegate {
    bool finished = false;
    void webViewDidFinishLoad(WebView*) override { finished = true; }
};

class WebPageBackKeys : public BackKeys, public ::testing::WithParamInterface<BackInput> { };

TEST_P(WebPageBackKeys, GoBackWhileThePageHasTheFocus)
{
    if (!WebEngine::isAvailable())
        GTEST_SKIP() << "built without QtWebEngine";
    ViewController* screen = screenTitled(QStringLiteral("网页"));
    auto* page = new WebView(QRectF(0, 64, 375, 560));
    PageFinished loaded;
    page->setDelegate(&loaded);
    screen->view()->addSubview(page);
    push(screen);
    ASSERT_EQ(depth(), 2);
    page->loadHTMLString(QStringLiteral("<html><body><p>text</p></body></html>"));
    ASSERT_TRUE(corvex::test::waitWithProgress([&] { return loaded.finished; }));
    // A click into the page gives it the focus, as on the desktop.
    driver().tap(page);
    ASSERT_TRUE(corvex::test::waitUntil(
        [&] {
            // The window's focus, which its keys go to (the application's is unset while
            // another window is active).
            QWidget* focus = window()->focusWidget();
            return focus && page->isAncestorOf(focus);
        },
        10000));
    page->setDelegate(nullptr);
    if (GetParam() == BackInput::Escape)
        driver().pressKey(Qt::Key_Escape);
    else
        driver().pressMouseBackButton();
    advance(1.0);
    EXPECT_EQ(depth(), 1);
}

INSTANTIATE_TEST_SUITE_P(Inputs, WebPageBackKeys, ::testing::Values(BackInput::Escape, BackInput::MouseBack),
                         [](const ::testing::TestParamInfo<BackInput>& info) {
                             return std::string(info.param == BackInput::Escape ? "Escape" : "MouseBack");
                         });

// Opens what a tapped row stands for, as a list opens its detail.
class OpeningRows final : public TableViewDelegate {
public:
    explicit OpeningRows(std::function<void()> open)
        : m_open(std::move(open))
    {
    }
    void didSelectRow(TableView*, const IndexPath&) override { m_open(); }

private:
    std::function<void()> m_open;
};

// The app's shape with screens that open by taps: each list screen holds rows that push the
// next list screen, and a button "登录" that presents a screen with "取消" on its bar.
class BackDuringMoves : public BackKeys {
public:
    // A list screen titled `title`: a tap on a row pushes the next one.
    ViewController* listScreen(const QString& title)
    {
        ViewController* screen = screenTitled(title);
        auto* table = new TableView(QRectF(0, 260, 375, 300));
        table->setRowHeight(44);
        table->setDataSource(&m_rows);
        auto opener = std::make_unique<OpeningRows>([this] {
            nav->pushViewController(listScreen(QStringLiteral("详情%1").arg(++m_opened)), true);
        });
        table->setDelegate(opener.get());
        m_openers.push_back(std::move(opener));
        screen->view()->addSubview(table);
        table->reloadData();
        auto* login = new Button(QRectF(100, 140, 175, 44));
        login->setTitle(QStringLiteral("登录"));
        login->addTarget(ControlEvent::TouchUpInside, [this, screen](Control*) {
            ViewController* presented = screenTitled(QStringLiteral("登录页"));
            presented->navigationItem()->setLeftBarButtonItem(new BarButtonItem(QStringLiteral("取消"), [this, presented] {
                log << QStringLiteral("取消");
                presented->navigationController()->presentingViewController()->dismissViewController(true);
            }));
            screen->presentViewController(new NavigationController(presented), true);
        });
        screen->view()->addSubview(login);
        m_tables.append(table);
        return screen;
    }

    void tapText(const QString& text) { ASSERT_TRUE(driver().tapText(text)); }

    // Taps the first row of the list on top of the stack.
    void tapFirstRow()
    {
        auto* top = nav->topViewController();
        for (TableView* table : m_tables) {
            if (table && table->window() == window() && table->isVisible() && top->view()->isAncestorOf(table)) {
                ASSERT_TRUE(driver().tapRow(table, IndexPath{0, 0}));
                return;
            }
        }
        FAIL() << "no list on top";
    }

protected:
    void SetUp() override
    {
        BackKeys::SetUp();
        nav->pushViewController(listScreen(QStringLiteral("频道")), false);
        advance(1.0);
    }

private:
    Rows m_rows{3};
    std::vector<std::unique_ptr<OpeningRows>> m_openers;
    QList<QPointer<TableView>> m_tables;
    int m_opened = 0;
};

struct MoveCase {
    const char* name;
    // Settles what lies under the move, then starts the move with a tap through the window.
    std::function<void(BackDuringMoves&)> settle;
    std::function<void(BackDuringMoves&)> start;
    // Escape presses made while it moves, 0.15 s apart from the tap on.
    int presses;
    // What is left once everything settled.
    int depth;
    int presented;
    bool drawerOpen;
    QStringList log;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class BackDuringMove : public BackDuringMoves, public ::testing::WithParamInterface<MoveCase> { };

TEST_P(BackDuringMove, GoesBackOnceTheMoveEnds)
{
    const MoveCase& c = GetParam();
    c.settle(*this);
    ASSERT_FALSE(HasFatalFailure());
    advance(1.0);
    log.clear();
    c.start(*this);
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 0; i < c.presses; ++i) {
        advance(0.15);
        driver().pressKey(Qt::Key_Escape);
    }
    advance(1.5);
    EXPECT_EQ(depth(), c.depth);
    EXPECT_EQ(window()->presentedViewControllers().size(), c.presented);
    EXPECT_EQ(drawer->isLeftOpen(), c.drawerOpen);
    EXPECT_EQ(log, c.log);
    // The keys work as before once everything is still.
    driver().pressKey(Qt::Key_Escape);
    advance(1.0);
    EXPECT_EQ(depth(), std::max(1, c.depth - 1));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, BackDuringMove,
    ::testing::Values(
        MoveCase{"row_pushes_its_detail", [](BackDuringMoves&) {}, [](BackDuringMoves& t) { t.tapFirstRow(); }, 1, 2,
                 0, false, {}},
        MoveCase{"two_presses_during_one_push_go_back_once", [](BackDuringMoves& t) { t.tapFirstRow(); },
                 [](BackDuringMoves& t) { t.tapFirstRow(); }, 2, 3, 0, false, {}},
        MoveCase{"button_presents_a_screen", [](BackDuringMoves&) {},
                 [](BackDuringMoves& t) { t.tapText(QStringLiteral("登录")); }, 1, 2, 0, false,
                 {QStringLiteral("取消")}},
        MoveCase{"back_button_pops", [](BackDuringMoves& t) { t.tapFirstRow(); },
                 [](BackDuringMoves& t) { t.tapText(QStringLiteral("频道")); }, 1, 1, 0, false,
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
