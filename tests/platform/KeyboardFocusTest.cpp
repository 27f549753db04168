// The keyboard over the phone's views, through real key events on the window: Tab and Shift+Tab
// go through the controls on view in reading order and round again, Space and Enter press the
// focused one as a tap does, the arrows walk lists and grids and bring the next row into view,
// and an alert or a sheet holds the focus while it is up. The focus is drawn.
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/platform/KeyboardScreenTest.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TextRows.h"

#include <QImage>
#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using corvex::test::advance;
using corvex::test::processEvents;

namespace {

// Names the view KeyboardFocus holds, or an empty string when it holds none; tests rely on the
// empty string for 'nothing focused', which a focused view with no name would also give.
QString focusedName()
{
    View* focused = KeyboardFocus::focusedView();
    return focused ? focused->name() : QString();
}

// Makes a button the tests can find both ways they look: driver().findByName and focusedName read
// the name, and the title shows it. The light grey fill keeps the button apart from the amber band
// the focus-ring test samples.
Button* namedButton(const QString& name, const QRectF& frame)
{
    auto* button = new Button(frame);
    button->setName(name);
    button->setTitle(name);
    button->setBackgroundColor(QColor(230, 230, 230));
    return button;
}

using Rows = corvex::test::TextRows;

// Square tiles of a downward grid, three to a line.
class Tiles final : public CollectionViewDataSource {
public:
    explicit Tiles(int count)
        : m_count(count)
    {
    }
    // The section argument is ignored, so every section asked about reports the same count; the
    // grid test only asks for items in section 0.
    int numberOfItems(CollectionView*, int) override { return m_count; }
    // Each cell comes from the queue registered under 'tile' (the grid test registers it before
    // reloadData) and bears the same name, so tiles are told apart by comparing cell pointers, not
    // with focusedName.
    CollectionViewCell* cellForItem(CollectionView* grid, const IndexPath& path) override
    {
        CollectionViewCell* cell = grid->dequeueReusableCell(QStringLiteral("tile"), path);
        cell->setName(QStringLiteral("tile"));
        cell->setBackgroundColor(QColor(200, 220, 255));
        return cell;
    }

private:
    int m_count;
};

using KeyboardFocusTest = KeyboardScreenTest;

// A screen whose controls were made in another order than they read, beside controls a tap
// cannot reach: disabled, hidden, inside a view that takes no touches, under another view, or on
// a pager's other page.
class ReadingOrder : public KeyboardFocusTest {
protected:
    // Buttons go in out of reading order, with fourth added first, so an order that followed the
    // order of adding would fail at once. The stops in reading order are first, second, third,
    // fourth, field, switch, pager and thisPage; each of the rest is cut off from a tap in a
    // different way.
    void SetUp() override
    {
        KeyboardFocusTest::SetUp();
        add(namedButton(QStringLiteral("fourth"), QRectF(200, 300, 150, 44)));
        add(namedButton(QStringLiteral("first"), QRectF(20, 100, 150, 44)));
        // Centred on the line of the first, a little lower.
        add(namedButton(QStringLiteral("second"), QRectF(200, 106, 150, 32)));
        // first's centre lies at y 100 + 44 / 2 = 122 and second's at 106 + 32 / 2 = 122, so the
        // two share a line and second follows first though its top is lower; third and fourth,
        // both at y 300, then go left to right.
        add(namedButton(QStringLiteral("third"), QRectF(20, 300, 150, 44)));
        auto* field = new TextField(QRectF(20, 380, 335, 30));
        field->setName(QStringLiteral("field"));
        add(field);
        auto* toggle = new Switch(QRectF(20, 440, 51, 31));
        toggle->setName(QStringLiteral("switch"));
        add(toggle);
        auto* disabled = namedButton(QStringLiteral("disabled"), QRectF(200, 440, 150, 31));
        // Disabled: kept out of both expected orders, though it sits on the switch's line.
        disabled->setEnabled(false);
        add(disabled);
        // Hidden just after adding; at y 200 it would read between first and third, and neither
        // order holds it.
        add(namedButton(QStringLiteral("hidden"), QRectF(20, 200, 150, 44)))->setHidden(true);
        auto* untouchable = add(new View(QRectF(200, 180, 150, 80)));
        // Only the parent takes no touches; the button inside stays enabled and visible, yet
        // neither it nor its parent is a stop.
        untouchable->setUserInteractionEnabled(false);
        untouchable->addSubview(namedButton(QStringLiteral("untouchable"), QRectF(0, 0, 150, 44)));
        add(namedButton(QStringLiteral("covered"), QRectF(20, 500, 100, 30)));
        // This dark view covers y 490 to 540 and x 0 to 160, over the whole of 'covered' at y 500
        // to 530 and x 20 to 120; added later, it lies on top, so 'covered' is no stop.
        add(new View(QRectF(0, 490, 160, 50)))->setBackgroundColor(Qt::darkGray);
        auto* pager = new ScrollView(QRectF(0, 560, 375, 80));
        pager->setName(QStringLiteral("pager"));
        pager->setPagingEnabled(true);
        // Content twice the pager's width: thisPage at x 20 lies on the first page, and nextPage
        // at x 395, past 375, lies only on the second. The orders therefore hold the pager and
        // thisPage but never nextPage.
        pager->setContentSize(QSizeF(750, 80));
        pager->addSubview(namedButton(QStringLiteral("thisPage"), QRectF(20, 20, 150, 40)));
        pager->addSubview(namedButton(QStringLiteral("nextPage"), QRectF(395, 20, 150, 40)));
        add(pager);
        processEvents();
    }
};

struct TabCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Both how many times the key is pressed and the name expected after each press.
    QStringList visited;
};

class TabOrder : public ReadingOrder, public ::testing::WithParamInterface<TabCase> { };

TEST_P(TabOrder, GoesThroughWhatATapReachesInReadingOrderAndRoundAgain)
{
    // The ninth name repeats the start of the round (first forward, thisPage backward), which
    // checks that the focus wraps past the last stop.
    EXPECT_TRUE(focusedName().isEmpty()) << "nothing has the focus before the first key";
    EXPECT_EQ(walk(int(GetParam().visited.size()), GetParam().key, GetParam().modifiers), GetParam().visited);
}

// Eight stops, then first again; walking forward from no focus begins at the top.
const QStringList kForward{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third"), QStringLiteral("fourth"),
                           QStringLiteral("field"), QStringLiteral("switch"), QStringLiteral("pager"), QStringLiteral("thisPage"),
                           QStringLiteral("first")};
// The exact reverse: from no focus, Shift+Tab begins at the last stop, thisPage, and after first
// it wraps round to thisPage again.
const QStringList kBackward{QStringLiteral("thisPage"), QStringLiteral("pager"), QStringLiteral("switch"), QStringLiteral("field"), QStringLiteral("fourth"),
                            QStringLiteral("third"),    QStringLiteral("second"), QStringLiteral("first"), QStringLiteral("thisPage")};

// Shift+Tab spelled as Tab with Shift and as Backtab must give the same order, so both are checked
// against kBackward.
INSTANTIATE_TEST_SUITE_P(
    Keys, TabOrder,
    ::testing::Values(TabCase{"tab", Qt::Key_Tab, Qt::NoModifier, kForward},
                      TabCase{"shift_tab", Qt::Key_Tab, Qt::ShiftModifier, kBackward},
                      // What an X server sends for Shift+Tab.
                      TabCase{"backtab", Qt::Key_Backtab, Qt::ShiftModifier, kBackward}),
    [](const auto& info) { return std::string(info.param.name); });

// Four Tabs leave the focus on fourth; going backward then gives third and second. Backward
// therefore moves on from the focus Tab left, rather than starting from the end as it does when
// nothing has the focus.
TEST_F(ReadingOrder, ShiftTabGoesBackFromWhereTabLeftIt)
{
    walk(4);
    EXPECT_EQ(walk(2, Qt::Key_Backtab, Qt::ShiftModifier), QStringList({QStringLiteral("third"), QStringLiteral("second")}));
}

// Five Tabs reach the field, and reaching it starts editing. Space then types a space instead of
// pressing anything, Tab ends editing on the way to switch, and Shift+Tab back starts editing
// again.
TEST_F(ReadingOrder, ATextFieldTakesTheTypingAndTabLeavesIt)
{
    auto* field = static_cast<TextField*>(driver().findByName(QStringLiteral("field")));
    walk(5);
    ASSERT_EQ(focusedName(), QStringLiteral("field"));
    EXPECT_TRUE(field->isEditing());
    driver().typeKeys(QStringLiteral("ab"));
    driver().pressKey(Qt::Key_Space);
    driver().typeKeys(QStringLiteral("c"));
    EXPECT_EQ(field->text(), QStringLiteral("ab c")) << "Space types in the field";
    EXPECT_EQ(walk(1), QStringList({QStringLiteral("switch")}));
    EXPECT_FALSE(field->isEditing());
    // Back into it from the switch, and a click in the field then Tab moves on from the field.
    EXPECT_EQ(walk(1, Qt::Key_Backtab, Qt::ShiftModifier), QStringList({QStringLiteral("field")}));
    EXPECT_TRUE(field->isEditing());
}

// Here a tap, not Tab, starts editing; one Tab must still go to switch, the stop after field, so
// the keyboard's place follows the field the mouse chose.
TEST_F(ReadingOrder, TabFromAFieldTheMouseChoseMovesOnFromThatField)
{
    auto* field = static_cast<TextField*>(driver().findByName(QStringLiteral("field")));
    ASSERT_TRUE(driver().tap(field));
    ASSERT_TRUE(field->isEditing());
    EXPECT_EQ(walk(1), QStringList({QStringLiteral("switch")}));
}

// The ring is sampled from a grab of the whole window after processEvents, at the middle of each
// of first's four sides, and a pixel counts as amber when each channel is within 40.
TEST_F(ReadingOrder, TheFocusIsDrawnAndAPressOfTheMouseTakesItAway)
{
    walk(1);
    View* first = driver().findByName(QStringLiteral("first"));
    ASSERT_EQ(KeyboardFocus::focusedView(), first);
    processEvents();
    const QImage picture = window()->grab().toImage();
    corvex::test::grabPng(window(), QStringLiteral("platform-keyboard-focus"));
    const QPoint corner = first->mapTo(window(), QPoint(0, 0));
    // The ring's bright band lies just inside the button's edges, all round.
    const QColor band(255, 176, 0);
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
    };
    const int middleX = corner.x() + first->width() / 2;
    const int middleY = corner.y() + first->height() / 2;
    EXPECT_TRUE(near(picture.pixelColor(middleX, corner.y() + 2), band)) << "top";
    // height - 3 is two pixels in from the last row at height - 1, matching the + 2 at the top;
    // the right edge is sampled the same way.
    EXPECT_TRUE(near(picture.pixelColor(middleX, corner.y() + first->height() - 3), band)) << "bottom";
    EXPECT_TRUE(near(picture.pixelColor(corner.x() + 2, middleY), band)) << "left";
    EXPECT_TRUE(near(picture.pixelColor(corner.x() + first->width() - 3, middleY), band)) << "right";
    // Nothing else wears it.
    View* second = driver().findByName(QStringLiteral("second"));
    // The same spot on second's top edge, a button without the focus, must not be amber.
    const QPoint other = second->mapTo(window(), QPoint(second->width() / 2, 2));
    EXPECT_FALSE(near(picture.pixelColor(other), band));

    ASSERT_TRUE(driver().tap(driver().findByName(QStringLiteral("third"))));
    // A tap with the mouse clears the keyboard focus: nothing is focused, and no child widget
    // named focusRing is left in the window.
    EXPECT_EQ(KeyboardFocus::focusedView(), nullptr);
    EXPECT_EQ(window()->findChild<QWidget*>(QStringLiteral("focusRing")), nullptr);
    // Space with no focus drawn presses nothing.
    int pressed = 0;
    // The target is added after the tap, so the count sees only the Space below; 0 shows that
    // Space did not fall back to first, the button last focused.
    static_cast<Button*>(first)->addTarget(ControlEvent::TouchUpInside, [&](Control*) { ++pressed; });
    driver().pressKey(Qt::Key_Space);
    EXPECT_EQ(pressed, 0);
}

// A view filling first's whole bounds, added after first has the focus, would hide a ring drawn
// under the button's content. The top-edge sample must still read amber (red above 200, blue below
// 80), not the filling's grey of 40, 40, 40.
TEST_F(ReadingOrder, TheRingStaysOverWhatTheFocusedViewShowsLater)
{
    walk(1);
    View* first = driver().findByName(QStringLiteral("first"));
    ASSERT_EQ(KeyboardFocus::focusedView(), first);
    // The button fills itself anew (a cell given its content, a badge) while it has the focus.
    auto* filling = new View(first->bounds());
    filling->setBackgroundColor(QColor(40, 40, 40));
    first->addSubview(filling);
    processEvents();
    const QImage picture = window()->grab().toImage();
    const QColor edge = picture.pixelColor(first->mapTo(window(), QPoint(first->width() / 2, 2)));
    EXPECT_GT(edge.red(), 200) << edge.name().toStdString();
    EXPECT_LT(edge.blue(), 80) << edge.name().toStdString();
}

// Space, Return and the keypad's Enter each press the focused control once, as a tap does.
class PressKeys : public KeyboardFocusTest, public ::testing::WithParamInterface<Qt::Key> {
protected:
    // The button at y 80 and the switch at y 86 share a line, so Tab reaches button then switch.
    // As the list test shows, a table's first stop is row 0 and not the table itself, so three
    // more Tabs land on row 2.
    void SetUp() override
    {
        KeyboardFocusTest::SetUp();
        auto* button = namedButton(QStringLiteral("button"), QRectF(20, 80, 150, 44));
        button->addTarget(ControlEvent::TouchUpInside, [this](Control*) { ++buttonPresses; });
        add(button);
        toggle = new Switch(QRectF(200, 86, 51, 31));
        toggle->setName(QStringLiteral("switch"));
        add(toggle);
        table = new TableView(QRectF(0, 200, 375, 300));
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        add(table);
        table->reloadData();
        processEvents();
    }

    int buttonPresses = 0;
    Switch* toggle = nullptr;
    TableView* table = nullptr;
    // TextRows serves the table as data source and delegate; its chosen list records the rows
    // selected.
    Rows rows{20};
};

// Each key is pressed once per control. The switch must go on and then off, one change per press,
// and the table must record row 2 alone as chosen.
TEST_P(PressKeys, PressTheFocusedControlOnceAsATapDoes)
{
    walk(1);
    ASSERT_EQ(focusedName(), QStringLiteral("button"));
    driver().pressKey(GetParam());
    EXPECT_EQ(buttonPresses, 1);

    walk(1);
    ASSERT_EQ(focusedName(), QStringLiteral("switch"));
    driver().pressKey(GetParam());
    EXPECT_TRUE(toggle->isOn());
    driver().pressKey(GetParam());
    EXPECT_FALSE(toggle->isOn());

    walk(3);
    ASSERT_EQ(KeyboardFocus::focusedView(), table->cellForRow(IndexPath::forRow(2, 0)));
    driver().pressKey(GetParam());
    EXPECT_EQ(rows.chosen, QList<int>({2}));
    EXPECT_EQ(buttonPresses, 1) << "nothing else was pressed";
}

INSTANTIATE_TEST_SUITE_P(Keys, PressKeys, ::testing::Values(Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter),
                         [](const auto& info) {
                             // Names the three keys for the test names; anything other than Space
                             // and Return is named keypad_enter, which fits because only three
                             // keys are listed.
                             return std::string(info.param == Qt::Key_Space ? "space"
                                                : info.param == Qt::Key_Return ? "return" : "keypad_enter");
                         });

// An alert or a sheet holds the focus while it is up: Tab goes round inside it, and what lies
// under it is never reached, nor pressed.
struct HoldCase {
    // show raises the overlay, returns its root and logs the index of any of its buttons clicked.
    // controls is the count of distinct stops expected inside it: the first alert's two buttons,
    // those two plus the text field in the second, and the sheet's two choices plus its cancel.
    const char* name;
    std::function<View*(QStringList& log)> show;
    int controls;
};

class HeldFocus : public ReadingOrder, public ::testing::WithParamInterface<HoldCase> { };

TEST_P(HeldFocus, TabGoesRoundInsideWhatIsUp)
{
    // first takes the focus before the overlay goes up; advance(1.0) lets a second of the test
    // clock pass before the window is grabbed.
    walk(1);
    ASSERT_EQ(focusedName(), QStringLiteral("first"));
    QStringList log;
    const QPointer<View> over = GetParam().show(log);
    advance(1.0);
    // The ring left on the screen under it is not drawn while it is up, not even dimmed.
    View* first = driver().findByName(QStringLiteral("first"));
    const QImage covered = window()->grab().toImage();
    const QColor edge = covered.pixelColor(first->mapTo(window(), QPoint(first->width() / 2, 2)));
    // Amber has red far above blue (255 against 0); a gap under 60 means no ring shows beneath the
    // overlay, neither bright nor dimmed by its shade.
    EXPECT_LT(edge.red() - edge.blue(), 60) << "an amber edge under it: " << edge.name().toStdString();
    QList<View*> visited;
    // Twice as many Tabs as controls forces at least one wrap; every press must land inside the
    // overlay, and exactly `controls` distinct views must be seen.
    for (int i = 0; i < 2 * GetParam().controls; ++i) {
        driver().pressKey(Qt::Key_Tab);
        View* focused = KeyboardFocus::focusedView();
        ASSERT_TRUE(focused && over->isAncestorOf(focused)) << "press " << i << " left it for " << focusedName().toStdString();
        if (!visited.contains(focused))
            visited.append(focused);
    }
    EXPECT_EQ(visited.size(), GetParam().controls);
    // The arrows stay inside too.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
        driver().pressKey(key);
        ASSERT_TRUE(over->isAncestorOf(KeyboardFocus::focusedView())) << key;
    }
    // Empty: neither Tab nor the arrows clicked any of the overlay's buttons.
    EXPECT_TRUE(log.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, HeldFocus,
    ::testing::Values(
        HoldCase{"alert",
                 [](QStringList& log) -> View* {
                     auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("确认要删除此遥控器吗"), nullptr,
                                                 QStringLiteral("取消"), {QStringLiteral("删除")});
                     alert->setOnClick([&log](AlertView*, int index) { log << QString::number(index); });
                     alert->show();
                     return alert;
                 },
                 2},
        HoldCase{"alert_taking_text",
                 [](QStringList& log) -> View* {
                     auto* alert = new AlertView(QString(), QStringLiteral("给你的遥控器取一个名字吧"), nullptr,
                                                 QStringLiteral("取消"), {QStringLiteral("确定")});
                     // The text field this style adds is the third stop of this case.
                     alert->setAlertViewStyle(AlertView::Style::PlainTextInput);
                     alert->setOnClick([&log](AlertView*, int index) { log << QString::number(index); });
                     alert->show();
                     return alert;
                 },
                 3},
        HoldCase{"sheet",
                 [](QStringList& log) -> View* {
                     // The two choices and the cancel button make the three stops.
                     auto* sheet = new ActionSheet(QString(), nullptr, QStringLiteral("取消"), QString(),
                                                   {QStringLiteral("拍照"), QStringLiteral("从相册选择")});
                     sheet->setOnClick([&log](ActionSheet*, int index) { log << QString::number(index); });
                     sheet->showInView();
                     return sheet;
                 },
                 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Each alertUp shows an alert whose cancel button is index 0 and whose one other button is index
// 1, and appends the clicked index to clicked.
TEST_F(ReadingOrder, EnterPressesTheAlertButtonTheFocusRestsOnAndTheLastOneWithoutIt)
{
    QList<int> clicked;
    const auto alertUp = [&] {
        auto* alert = new AlertView(QStringLiteral("版本有更新"), QString(), nullptr, QStringLiteral("取消"),
                                    {QStringLiteral("更新")});
        alert->setOnClick([&clicked](AlertView*, int index) { clicked.append(index); });
        alert->show();
        return alert;
    };
    // Without a drawn focus Enter keeps its meaning: the last button.
    alertUp();
    driver().pressKey(Qt::Key_Return);
    // Return with no focus drawn clicks index 1, the last button.
    EXPECT_EQ(clicked, QList<int>({1}));
    // The focus on 取消 (the first of the line): Enter presses that one.
    AlertView* alert = alertUp();
    walk(1);
    // One Tab under an alert starts at its first button, cancel.
    ASSERT_EQ(KeyboardFocus::focusedView(), alert->buttonAtIndex(0));
    driver().pressKey(Qt::Key_Return);
    EXPECT_EQ(clicked, QList<int>({1, 0}));
    // Both alerts are gone: each Return clicked and dismissed its own.
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    // The alert gone, Tab is back among the screen's controls.
    processEvents();
    walk(1);
    ASSERT_NE(KeyboardFocus::focusedView(), nullptr);
    // The focus is back inside the screen's view, not on anything the alert left.
    EXPECT_TRUE(screen->view()->isAncestorOf(KeyboardFocus::focusedView())) << focusedName().toStdString();
    ASSERT_TRUE(tabTo(QStringLiteral("first")));
    // A focus left under a new alert is not pressed: Space reaches the alert, which ignores it.
    int firstPresses = 0;
    static_cast<Button*>(driver().findByName(QStringLiteral("first")))
        ->addTarget(ControlEvent::TouchUpInside, [&](Control*) { ++firstPresses; });
    alertUp();
    // Space goes to the new alert, which holds the focus and ignores the key; first, under it, is
    // not pressed, and the alert stays up.
    driver().pressKey(Qt::Key_Space);
    EXPECT_EQ(firstPresses, 0);
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1);
    driver().pressKey(Qt::Key_Escape);
    // Escape clicks index 0, cancel, the third click in all.
    EXPECT_EQ(clicked, QList<int>({1, 0, 0}));
}

// Two screens on a navigation stack: advance(1.0) lets the animated push end on the test clock.
// Four Tabs, enough for the pushed screen's stops and a wrap, must never reach 'underneath' on the
// screen below, but must reach power and the bar's back button.
TEST_F(KeyboardFocusTest, OnlyThePushedScreenIsReachedNotTheOneUnderIt)
{
    auto* home = new ViewController();
    home->setTitle(QStringLiteral("遥控器"));
    home->view()->addSubview(namedButton(QStringLiteral("underneath"), QRectF(20, 200, 150, 44)));
    auto* stack = new NavigationController(home);
    window()->setRootViewController(stack);
    auto* pushed = new ViewController();
    pushed->setTitle(QStringLiteral("客厅电视"));
    pushed->view()->addSubview(namedButton(QStringLiteral("power"), QRectF(20, 200, 150, 44)));
    stack->pushViewController(pushed, true);
    advance(1.0);
    const QStringList names = walk(4);
    EXPECT_FALSE(names.contains(QStringLiteral("underneath"))) << names.join(u' ').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("power")));
    EXPECT_TRUE(names.contains(QStringLiteral("back"))) << "the bar's back button";
    // Pressing the back button goes back as its tap does; the screen under it is on view again.
    ASSERT_TRUE(tabTo(QStringLiteral("back")));
    // Space on back pops as a tap does; after the animation the stack holds only home, and one Tab
    // reaches 'underneath' again.
    driver().pressKey(Qt::Key_Space);
    advance(1.0);
    EXPECT_EQ(stack->viewControllers().size(), 1);
    EXPECT_EQ(walk(1), QStringList({QStringLiteral("underneath")}));
}

// Forty rows in a 300-point table, so the Down presses must scroll. Each focused cell must be that
// row's cell and lie whole inside the table's bounds, compared in the table's own coordinates.
TEST_F(KeyboardFocusTest, ArrowsWalkAListBringingEachRowIntoView)
{
    Rows rows(40);
    auto* table = new TableView(QRectF(0, 100, 375, 300));
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    add(table);
    table->reloadData();
    processEvents();
    walk(1);
    ASSERT_EQ(KeyboardFocus::focusedView(), table->cellForRow(IndexPath::forRow(0, 0)));
    const auto wholeInView = [&](View* cell) {
        const QRectF place(cell->convertPointToView(QPointF(0, 0), table), cell->bounds().size());
        return table->bounds().contains(place);
    };
    for (int row = 1; row <= 30; ++row) {
        driver().pressKey(Qt::Key_Down);
        ASSERT_EQ(KeyboardFocus::focusedView(), table->cellForRow(IndexPath::forRow(row, 0))) << row;
        ASSERT_TRUE(wholeInView(KeyboardFocus::focusedView())) << row;
    }
    EXPECT_GT(table->contentOffset().y(), 0);
    // order(window) lists the current Tab stops; the scrolled-to cell being one of them lets Tab
    // carry on from where the arrows left the focus.
    EXPECT_TRUE(KeyboardFocus::order(window()).contains(KeyboardFocus::focusedView())) << "Tab goes on from there";
    for (int row = 29; row >= 0; --row) {
        driver().pressKey(Qt::Key_Up);
        ASSERT_EQ(KeyboardFocus::focusedView(), table->cellForRow(IndexPath::forRow(row, 0))) << row;
        ASSERT_TRUE(wholeInView(KeyboardFocus::focusedView())) << row;
    }
    // Walking back up to row 0 scrolls back exactly to offset 0, no further.
    EXPECT_EQ(table->contentOffset().y(), 0);
    driver().pressKey(Qt::Key_Space);
    // Space selects the row the arrows left the focus on, row 0.
    EXPECT_EQ(rows.chosen, QList<int>({0}));
}

TEST_F(KeyboardFocusTest, ArrowsBringARowClearOfABarTheListScrollsUnder)
{
    // A list from the window's top whose first 64 points lie under a translucent bar.
    Rows rows(40);
    auto* table = new TableView(QRectF(0, 0, 375, 400));
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    // The 64-point top inset matches the bar's height.
    table->setContentInset(EdgeInsets{64, 0, 0, 0});
    add(table);
    table->reloadData();
    table->setContentOffset(table->minimumOffset());
    // Added after the table, so it is drawn over it; an alpha of 230 out of 255 leaves it
    // translucent.
    auto* bar = add(new View(QRectF(0, 0, 375, 64)));
    bar->setBackgroundColor(QColor(248, 248, 248, 230));
    processEvents();
    walk(1);
    ASSERT_EQ(KeyboardFocus::focusedView(), table->cellForRow(IndexPath::forRow(0, 0)));
    for (int i = 0; i < 20; ++i)
        driver().pressKey(Qt::Key_Down);
    for (int row = 19; row >= 0; --row) {
        driver().pressKey(Qt::Key_Up);
        View* cell = KeyboardFocus::focusedView();
        ASSERT_EQ(cell, table->cellForRow(IndexPath::forRow(row, 0))) << row;
        // Each row brought into view on the way up must have its top at y 64 or lower in the
        // window, clear of the bar, so bringing a row into view counts the inset and not only the
        // table's bounds.
        EXPECT_GE(cell->convertPointToView(QPointF(0, 0), window()).y(), 64) << "row " << row << " lies under the bar";
    }
    driver().pressKey(Qt::Key_Space);
    EXPECT_EQ(rows.chosen, QList<int>({0})) << "the row clear of the bar takes the press";
}

// One arrow press and the item index the focus must rest on after it.
struct GridStep {
    Qt::Key key;
    int item; // where the focus rests after the key
};

// With 10-point insets on both sides, 355 points remain across a line. Three 110-point items take
// 330 and a fourth would need 440, so item i sits at line i / 3, column i % 3, and the 30 items
// fill ten lines, more than the 300-point grid shows.
TEST_F(KeyboardFocusTest, ArrowsWalkAGridByLinesAndColumnsBringingEachItemIntoView)
{
    Tiles tiles(30);
    auto* grid = new CollectionView(QRectF(0, 100, 375, 300));
    grid->setItemSize(QSizeF(110, 110));
    grid->setSectionInset(EdgeInsets{10, 10, 10, 10});
    grid->setMinimumLineSpacing(10);
    grid->registerCell(QStringLiteral("tile"), [] { return new CollectionViewCell(); });
    grid->setDataSource(&tiles);
    add(grid);
    grid->reloadData();
    processEvents();
    walk(1);
    ASSERT_EQ(KeyboardFocus::focusedView(), grid->cellForItem(IndexPath::forItem(0, 0)));
    // From 0: Right gives 1, and the Downs add 3 each up to 13. Right from 14, the end of its
    // line, goes on to 15 at the start of the next, and Left from 15 goes back to 14. Down from 29
    // on the last line stays, Up gives 26, and Left gives 25.
    const QList<GridStep> steps{{Qt::Key_Right, 1}, {Qt::Key_Down, 4},  {Qt::Key_Down, 7},  {Qt::Key_Down, 10},
                                {Qt::Key_Down, 13}, {Qt::Key_Right, 14}, {Qt::Key_Right, 15}, {Qt::Key_Left, 14},
                                {Qt::Key_Down, 17}, {Qt::Key_Down, 20}, {Qt::Key_Down, 23}, {Qt::Key_Down, 26},
                                {Qt::Key_Down, 29}, {Qt::Key_Down, 29}, {Qt::Key_Up, 26},   {Qt::Key_Left, 25}};
    for (const GridStep& step : steps) {
        driver().pressKey(step.key);
        View* focused = KeyboardFocus::focusedView();
        ASSERT_EQ(focused, grid->cellForItem(IndexPath::forItem(step.item, 0))) << "to item " << step.item;
        const QRectF place(focused->convertPointToView(QPointF(0, 0), grid), focused->bounds().size());
        // Each step must also scroll the focused item whole into the grid's bounds.
        ASSERT_TRUE(grid->bounds().contains(place)) << "item " << step.item << " in view";
    }
}

TEST_F(KeyboardFocusTest, ArrowsReachKeysScrolledOutOfAKeyAreaAndBringThemIntoView)
{
    // A panel's key area: five lines of keys, two of them on view.
    auto* keys = new ScrollView(QRectF(0, 100, 375, 200));
    keys->setContentSize(QSizeF(375, 5 * 100));
    for (int line = 0; line < 5; ++line) {
        keys->addSubview(namedButton(QStringLiteral("left%1").arg(line), QRectF(20, line * 100 + 20, 150, 60)));
        keys->addSubview(namedButton(QStringLiteral("right%1").arg(line), QRectF(205, line * 100 + 20, 150, 60)));
    }
    add(keys);
    processEvents();
    // Out of view, right4 is not among the Tab stops; only the Down presses below can reach it.
    ASSERT_FALSE(KeyboardFocus::order(window()).contains(driver().findByName(QStringLiteral("right4"))))
        << "the last line starts out of view";
    ASSERT_TRUE(tabTo(QStringLiteral("right0")));
    const auto inView = [&](View* key) {
        const QRectF place(key->convertPointToView(QPointF(0, 0), keys), key->bounds().size());
        return keys->bounds().contains(place);
    };
    for (int line = 1; line < 5; ++line) {
        driver().pressKey(Qt::Key_Down);
        ASSERT_EQ(focusedName(), QStringLiteral("right%1").arg(line));
        EXPECT_TRUE(inView(KeyboardFocus::focusedView())) << line;
    }
    // Left from right4 goes to left4 on the same line.
    EXPECT_EQ(walk(1, Qt::Key_Left), QStringList({QStringLiteral("left4")}));
    for (int line = 3; line >= 0; --line) {
        driver().pressKey(Qt::Key_Up);
        ASSERT_EQ(focusedName(), QStringLiteral("left%1").arg(line));
        EXPECT_TRUE(inView(KeyboardFocus::focusedView())) << line;
    }
    // left0's top is at y 20, so bringing it whole into view needs an offset of at most 20.
    EXPECT_LE(keys->contentOffset().y(), 20) << "scrolled back no further than the first line needs";
}

TEST_F(KeyboardFocusTest, SidewaysArrowsDragASlidersThumbAsTheMouseDoesAndSpaceLeavesIt)
{
    // 'above' gives Up a stop to leave the slider for at the end.
    add(namedButton(QStringLiteral("above"), QRectF(20, 100, 150, 44)));
    auto* slider = new Slider(QRectF(20, 200, 335, 40));
    slider->setName(QStringLiteral("slider"));
    slider->setValue(0.5F);
    QList<float> told;
    slider->addTarget(ControlEvent::ValueChanged, [&](Control*) { told.append(slider->value()); });
    add(slider);
    processEvents();
    ASSERT_TRUE(tabTo(QStringLiteral("slider")));
    driver().pressKey(Qt::Key_Space);
    EXPECT_FLOAT_EQ(slider->value(), 0.5F) << "Space does not throw the value to the middle";
    // Each step is told as during and after a drag, the thumb a tenth of the track further.
    const auto step = [&](Qt::Key key) {
        const qsizetype before = told.size();
        driver().pressKey(key);
        // The last value told during the press, or -1 when the key told nothing, which fails every
        // EXPECT_NEAR below.
        return told.size() > before ? told.last() : -1.0F;
    };
    const float right = step(Qt::Key_Right);
    EXPECT_NEAR(right, 0.6F, 0.05F);
    const float further = step(Qt::Key_Right);
    EXPECT_NEAR(further, 0.7F, 0.05F);
    // Left moves back a tenth, from 0.7 to 0.6.
    EXPECT_NEAR(step(Qt::Key_Left), 0.6F, 0.05F);
    EXPECT_EQ(focusedName(), QStringLiteral("slider")) << "sideways keeps the focus on it";
    // Up, unlike the sideways keys, leaves the slider for the button above.
    EXPECT_EQ(walk(1, Qt::Key_Up), QStringList({QStringLiteral("above")}));
}

// A keypad of three lines of three keys, as on a remote: the arrows go to the key beside.
struct KeypadCase {
    const char* name;
    Qt::Key key;
    QString from;
    QString to;
};

class Keypad : public KeyboardFocusTest, public ::testing::WithParamInterface<KeypadCase> { };

TEST_P(Keypad, ArrowsGoToTheNearestKeyThatWay)
{
    // Keys 1 to 9 go row by row: key i + 1 sits at x 40 + (i % 3) * 105 and y 150 + (i / 3) * 80.
    // Column centres therefore lie at x 82.5, 187.5 and 292.5, and lines start at y 150, 230 and
    // 310.
    for (int i = 0; i < 9; ++i)
        add(namedButton(QString::number(i + 1), QRectF(40 + (i % 3) * 105, 150 + (i / 3) * 80, 85, 60)));
    // A wide key under the pad, nearer the middle column than the sides.
    add(namedButton(QStringLiteral("ok"), QRectF(40, 420, 295, 50)));
    processEvents();
    ASSERT_TRUE(tabTo(GetParam().from));
    // From 7 on the last line, Down can only reach ok. ok's centre at 40 + 295 / 2 = 187.5 matches
    // the middle column, so Up from ok gives 8. Left from 1 finds no key, and the focus stays.
    EXPECT_EQ(walk(1, GetParam().key), QStringList({GetParam().to}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Keypad,
    ::testing::Values(KeypadCase{"up_from_the_middle", Qt::Key_Up, QStringLiteral("5"), QStringLiteral("2")},
                      KeypadCase{"down_from_the_middle", Qt::Key_Down, QStringLiteral("5"), QStringLiteral("8")},
                      KeypadCase{"left_from_the_middle", Qt::Key_Left, QStringLiteral("5"), QStringLiteral("4")},
                      KeypadCase{"right_from_the_middle", Qt::Key_Right, QStringLiteral("5"), QStringLiteral("6")},
                      KeypadCase{"down_from_a_corner_to_the_wide_key", Qt::Key_Down, QStringLiteral("7"), QStringLiteral("ok")},
                      KeypadCase{"up_from_the_wide_key_to_the_middle", Qt::Key_Up, QStringLiteral("ok"), QStringLiteral("8")},
                      KeypadCase{"nothing_further_stays", Qt::Key_Left, QStringLiteral("1"), QStringLiteral("1")}),
    [](const auto& info) { return std::string(info.param.name); });

// A paged view hears a turn by the keys as a swipe: it settles on the page and says so.
class PageFollower final : public ScrollViewDelegate {
public:
    void scrollViewDidEndDecelerating(ScrollView* scroll) override
    {
        // Rounds the horizontal offset over the page width to a page: an offset of 750 in a
        // 375-wide pager reports 2.
        settledPages.append(int(std::lround(scroll->contentOffset().x() / scroll->bounds().width())));
    }
    QList<int> settledPages;
};

// Three pages side by side with a button on each, and a button under them.
class PagedScreen : public KeyboardFocusTest {
protected:
    // Three 375-point pages, each with a button near its middle at page * 375 + 110, and 'below'
    // under the pager as the stop after it.
    void SetUp() override
    {
        KeyboardFocusTest::SetUp();
        pager = new ScrollView(QRectF(0, 100, 375, 200));
        pager->setName(QStringLiteral("pages"));
        pager->setPagingEnabled(true);
        pager->setContentSize(QSizeF(3 * 375, 200));
        for (int page = 0; page < 3; ++page)
            pager->addSubview(namedButton(QStringLiteral("onPage%1").arg(page), QRectF(page * 375 + 110, 80, 150, 40)));
        pager->setDelegate(&follower);
        add(pager);
        add(namedButton(QStringLiteral("below"), QRectF(110, 400, 150, 44)));
        processEvents();
    }

    // The page shown, rounded the same way the follower rounds.
    [[nodiscard]] int page() const { return int(std::lround(pager->contentOffset().x() / pager->bounds().width())); }

    ScrollView* pager = nullptr;
    PageFollower follower;
};

struct PageKeysCase {
    const char* name;
    QList<Qt::Key> keys;
    int page;           // the page shown after them
    const char* focused; // where the focus rests then
};

class PageKeys : public PagedScreen, public ::testing::WithParamInterface<PageKeysCase> { };

TEST_P(PageKeys, TurnAFocusedPagedViewsPagesAsASwipeDoes)
{
    ASSERT_EQ(walk(1), QStringList({QStringLiteral("pages")})) << "the paged view takes the focus before what its page holds";
    for (Qt::Key key : GetParam().keys) {
        driver().pressKey(key);
        // Each key's turn settles on the test clock before the next key is pressed.
        advance(ScrollView::kSettleDuration);
    }
    EXPECT_EQ(page(), GetParam().page);
    EXPECT_EQ(focusedName(), QString::fromLatin1(GetParam().focused));
    // Cases ending on page 0 skip the check, since 'down' never turns at all; value() on the last
    // index gives 0 instead of failing on an empty list.
    if (GetParam().page > 0)
        EXPECT_EQ(follower.settledPages.value(follower.settledPages.size() - 1), GetParam().page) << "the view told where it settled";
}

// Right, PageDown and Space turn on, Left and PageUp turn back, and turns stop at the last page.
// Down is not a turn for a sideways pager, so the focus leaves it for 'below' and the page stays
// 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, PageKeys,
    ::testing::Values(PageKeysCase{"right_turns_on", {Qt::Key_Right}, 1, "pages"},
                      PageKeysCase{"left_turns_back", {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}, 1, "pages"},
                      PageKeysCase{"page_down_turns_on", {Qt::Key_PageDown, Qt::Key_PageDown}, 2, "pages"},
                      PageKeysCase{"page_up_turns_back", {Qt::Key_PageDown, Qt::Key_PageUp}, 0, "pages"},
                      PageKeysCase{"space_turns_on", {Qt::Key_Space}, 1, "pages"},
                      PageKeysCase{"space_on_the_last_page_stays", {Qt::Key_Space, Qt::Key_Space, Qt::Key_Space}, 2, "pages"},
                      PageKeysCase{"right_past_the_last_page_stays", {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, 2, "pages"},
                      PageKeysCase{"down_leaves_a_sideways_pager", {Qt::Key_Down}, 0, "below"}),
    [](const auto& info) { return std::string(info.param.name); });

// After one Right the pager shows page 1, so Tab from the pager reaches onPage1, the button on
// view, and then 'below'; onPage0 is skipped.
TEST_F(PagedScreen, TabReachesTheButtonOfThePageTheKeysTurnedTo)
{
    walk(1);
    driver().pressKey(Qt::Key_Right);
    advance(ScrollView::kSettleDuration);
    EXPECT_EQ(walk(2), QStringList({QStringLiteral("onPage1"), QStringLiteral("below")}));
}

TEST_F(PagedScreen, EnterOnAPagedViewThatAnswersNoTapPressesNothingOnItsPage)
{
    int presses = 0;
    static_cast<Button*>(driver().findByName(QStringLiteral("onPage0")))->addTarget(ControlEvent::TouchUpInside, [&](Control*) { ++presses; });
    // The button lies in the middle of the page, where a press of the paged view would land.
    walk(1);
    driver().pressKey(Qt::Key_Return);
    // Zero: Return on the pager did not reach onPage0.
    EXPECT_EQ(presses, 0);
}

TEST_F(KeyboardFocusTest, ACarouselIsReachedPressedWhereItAnswersATapAndTurned)
{
    // Two pictures that take no touches fill the two pages, so the carousel's own tap recognizer
    // is what answers, logging the page its offset shows.
    auto* carousel = new ScrollView(QRectF(0, 80, 375, 150));
    carousel->setName(QStringLiteral("carousel"));
    carousel->setPagingEnabled(true);
    carousel->setContentSize(QSizeF(2 * 375, 150));
    for (int page = 0; page < 2; ++page) {
        auto* picture = new View(QRectF(page * 375, 0, 375, 150));
        picture->setBackgroundColor(page == 0 ? Qt::darkCyan : Qt::darkMagenta);
        picture->setUserInteractionEnabled(false);
        carousel->addSubview(picture);
    }
    QList<int> openedPages;
    carousel->addGestureRecognizer(new TapGestureRecognizer(
        [&](GestureRecognizer*) { openedPages.append(int(std::lround(carousel->contentOffset().x() / 375))); }));
    add(carousel);
    processEvents();
    ASSERT_EQ(walk(1), QStringList({QStringLiteral("carousel")}));
    driver().pressKey(Qt::Key_Return);
    driver().pressKey(Qt::Key_Right);
    advance(ScrollView::kSettleDuration);
    driver().pressKey(Qt::Key_Enter);
    // Return opens page 0; after Right turns and settles, keypad Enter opens page 1.
    EXPECT_EQ(openedPages, QList<int>({0, 1}));
}

// A paged view 300 high with 900 of content turns upright. Both Downs go in before the clock
// advances and both count, reaching offset 600, page 2; Up then gives 300. The focus stays on the
// pager, unlike a sideways pager, which Down leaves.
TEST_F(KeyboardFocusTest, UpAndDownTurnAnUprightPagedView)
{
    auto* pager = new ScrollView(QRectF(0, 80, 375, 300));
    pager->setName(QStringLiteral("upright"));
    pager->setPagingEnabled(true);
    pager->setContentSize(QSizeF(375, 3 * 300));
    add(pager);
    processEvents();
    walk(1);
    driver().pressKey(Qt::Key_Down);
    driver().pressKey(Qt::Key_Down);
    advance(ScrollView::kSettleDuration);
    EXPECT_EQ(pager->contentOffset().y(), 600);
    driver().pressKey(Qt::Key_Up);
    advance(ScrollView::kSettleDuration);
    EXPECT_EQ(pager->contentOffset().y(), 300);
    EXPECT_EQ(focusedName(), QStringLiteral("upright"));
}

} // namespace
