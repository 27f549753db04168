/*
 * Checks the category order editor at three levels: OrderGrid's pure rules, the editor shown alone
 * on a narrow window, and the editor opened from the news list. OrderGrid's rules decide which
 * slot a dragged cell's centre picks and whether a release puts the cell back. The screen fixtures
 * build an OrderViewController from generated category lists and mark the leading ones fixed
 * through setDisableCates. They make it the window's root, drive it with mouse presses, moves,
 * releases, taps and keys, then advance the animation clock. Most checks compare each section's
 * names with namesOf and every frame with OrderGrid's slot functions through expectLaidOut.
 */
#include "data/DBHelper.h"
#include "news/list/NewsListViewController.h"
#include "news/list/OrderCells.h"
#include "news/list/OrderViewController.h"
#include "news/list/TouchView.h"
#include "platform/core/AppInfo.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"
#include "tests/news/NewsScreenFixture.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace OrderGrid {

// GoogleTest finds this through argument-dependent lookup because it sits in Move's namespace, so
// a failing EXPECT_EQ on a Move prints its section and place; a Move without an index prints "the
// end", the place past the section's last cell.
void PrintTo(const Move& move, std::ostream* os)
{
    *os << (move.section == Section::Subscribed ? "subscribed" : "more") << " at ";
    if (move.index)
        *os << *move.index;
    else
        *os << "the end";
}

} // namespace OrderGrid

namespace {

// Every OrderEditorTest runs at this 320 by 568 size; the case numbers below are taken in the grid
// checked there: columns 54 points wide from x 25 and rows 40 points high from y 60.
constexpr qreal kNarrowWidth = 320;
constexpr qreal kNarrowHeight = 568;

using corvex::test::advance;
using corvex::test::processEvents;
using OrderGrid::Move;
using OrderGrid::Release;
using OrderGrid::Section;

// categoryArray indexes these without wrapping, so it serves at most eleven categories, while
// categories() wraps around them.
const QStringList kNames{QStringLiteral("新闻"), QStringLiteral("花絮"), QStringLiteral("专题"), QStringLiteral("视频"),
                         QStringLiteral("访谈"), QStringLiteral("幕后"), QStringLiteral("现场"), QStringLiteral("评论"),
                         QStringLiteral("嘉宾"), QStringLiteral("回顾"), QStringLiteral("预告")};
// Kept apart from kNames, so a name in a section's list tells whether the cell started subscribed
// or hidden.
const QStringList kHiddenNames{QStringLiteral("体育"), QStringLiteral("财经"), QStringLiteral("娱乐"), QStringLiteral("科技")};

// Builds count displayed categories with consecutive ids from firstId and names taken in turn,
// wrapping with the modulo: thirteen from kNames get ids firstId to firstId + 12, the twelfth
// named like the first. names must not be empty when count is above zero.
QList<NewsCategory> categories(int count, qint64 firstId, const QStringList& names)
{
    QList<NewsCategory> list;
    for (int i = 0; i < count; ++i) {
        NewsCategory category;
        category.cid = firstId + i;
        category.cname = names.at(i % names.size());
        category.display = true;
        list.append(category);
    }
    return list;
}

// subscribedCells and moreCells give each section in slot order (expectLaidOut matches index i to
// slot i), so one QStringList comparison checks both membership and order.
QStringList namesOf(const QList<TouchView*>& cells)
{
    QStringList names;
    for (const TouchView* cell : cells)
        names.append(cell->touchViewModel().cname);
    return names;
}

// --- The grid's rules, without a screen ------------------------------------------------------

struct MoveCase {
    // Becomes the case's name through the generator given to INSTANTIATE_TEST_SUITE_P, so it must
    // be a valid identifier, unique within the suite.
    const char* name;
    QPointF centre;
    qsizetype subscribed;
    qsizetype more;
    // fixed counts the leading subscribed cells that cannot move; a centre over one of them gives
    // no move.
    qsizetype fixed;
    // std::nullopt means no move at all, while a Move whose index is empty means the end of that
    // section.
    std::optional<Move> expected;
};

class OrderGridMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(OrderGridMoveTest, ChoosesTheSectionAndSlotUnderTheCentre)
{
    const MoveCase& c = GetParam();
    // Worked through the grid: (160, 80) lies in column 2 of row 0, slot 2, the first free slot
    // after the two fixed ones. (200, 120) lies in row 1, column 3, slot 8, past the seventh cell,
    // so it gives the end. (100, 200) is column 1 of the more section's first row, which starts at
    // y 180.
    EXPECT_EQ(OrderGrid::moveFor(c.centre, c.subscribed, c.more, c.fixed), c.expected);
}

// Seven subscribed (two fixed) and three more: s = 3, the more section's top at y 180.
INSTANTIATE_TEST_SUITE_P(
    Centres, OrderGridMoveTest,
    ::testing::Values(
        MoveCase{"IntoAFreeSubscribedSlot", {160, 80}, 7, 3, 2, Move{Section::Subscribed, 2}},
        MoveCase{"SecondRowOfSubscribed", {80, 120}, 7, 3, 2, Move{Section::Subscribed, 6}},
        MoveCase{"OntoTheSecondFixedSlot", {90, 80}, 7, 3, 2, std::nullopt},
        MoveCase{"OntoTheFirstFixedSlot", {40, 70}, 7, 3, 2, std::nullopt},
        MoveCase{"RightOfTheSubscribedGrid", {300, 80}, 7, 3, 2, Move{Section::Subscribed, std::nullopt}},
        MoveCase{"PastTheLastSubscribedCell", {200, 120}, 7, 3, 2, Move{Section::Subscribed, std::nullopt}},
        MoveCase{"IntoAMoreSlot", {100, 200}, 7, 3, 2, Move{Section::More, 1}},
        MoveCase{"PastTheLastMoreCell", {250, 200}, 7, 3, 2, Move{Section::More, std::nullopt}},
        MoveCase{"OnTheMoreSectionsTopLine", {250, 180}, 7, 3, 2, std::nullopt},
        MoveCase{"AnEmptySubscribedSectionTakesAnything", {100, 70}, 0, 5, 0, Move{Section::Subscribed, std::nullopt}},
        MoveCase{"SecondMoreRowWithFiveSubscribed", {100, 200}, 5, 7, 2, Move{Section::More, 6}},
        MoveCase{"PastTheSecondMoreRow", {140, 200}, 5, 7, 2, Move{Section::More, std::nullopt}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// touch is where the finger lets go and start is where it holds the cell, so touch minus start is
// the cell's top left at release.
struct ReleaseCase {
    const char* name;
    QPointF touch;
    QPointF start;
    Release expected;
};

class OrderGridReleaseTest : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(OrderGridReleaseTest, PutsBackOnlyWhatWasDroppedOffTheGridsEdge)
{
    const ReleaseCase& c = GetParam();
    // Eight subscribed (rows of 5 and 3) and two more.
    EXPECT_EQ(OrderGrid::releaseFor(c.touch, c.start, 8, 2), c.expected);
}

// Subtracting start from touch: (20, 120) − (5, 20) = (15, 100) is left of x 25, and (200, 55) −
// (27, 5) = (173, 50) is above y 60, so both put the cell back. (320, 80) − (27, 20) = (293, 60),
// off to the right, is laid out as usual, and so is (30, 65) from the second case.
INSTANTIATE_TEST_SUITE_P(
    Releases, OrderGridReleaseTest,
    ::testing::Values(ReleaseCase{"OffBothGrids", {320, 80}, {27, 20}, Release::LayOut},
                      ReleaseCase{"OriginOverTheFirstSlot", {35, 70}, {5, 5}, Release::LayOut},
                      ReleaseCase{"LeftOfTheGrid", {20, 120}, {5, 20}, Release::PutBack},
                      ReleaseCase{"AboveTheGrid", {200, 55}, {27, 5}, Release::PutBack},
                      ReleaseCase{"InsideTheGrid", {200, 80}, {27, 20}, Release::LayOut}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

// --- The editor on screen ----------------------------------------------------------------------

// The editor alone as the window's page, so window and editor coordinates are the same, on a
// phone of 320 points: the grid's numbers below are the ones it is drawn with there.
class OrderEditorTest : public corvex::test::ScreenTest {
protected:
    void SetUp() override
    {
        // Set before ScreenTest::SetUp runs, so the base fixture starts with the narrow size
        // already in place.
        AppInfo::instance().setScreenSize(QSizeF(kNarrowWidth, kNarrowHeight));
        ScreenTest::SetUp();
    }
    void TearDown() override
    {
        // Takes the editor off the window and processes the resulting events before the base
        // fixture's teardown runs.
        window()->setRootViewController(nullptr);
        processEvents();
        ScreenTest::TearDown();
    }

    // Subscribed categories are numbered from 1 and hidden ones from 101, so the ids of the two
    // sections stay apart. The method returns after events are processed and 0.1 s of animation
    // time has passed, so the first layout is in place.
    OrderViewController* showEditor(int subscribed, int hidden, int fixed = 2)
    {
        const QList<NewsCategory> shown = categories(subscribed, 1, kNames);
        auto* editor = new OrderViewController(shown, categories(hidden, 101, kHiddenNames));
        // mid(0, fixed) takes the whole list when it is shorter than fixed, so showEditor(1, …)
        // has a single fixed cell.
        editor->setDisableCates(shown.mid(0, fixed));
        window()->setRootViewController(editor);
        processEvents();
        advance(0.1);
        return editor;
    }

    // Mouse press, moves and release on the window, standing in for a finger.
    void press(const QPointF& at) { QTest::mousePress(window()->windowHandle(), Qt::LeftButton, {}, at.toPoint()); }
    // toPoint rounds each position to whole points before it reaches the window.
    void moveTo(const QPointF& at) { QTest::mouseMove(window()->windowHandle(), at.toPoint()); }
    void release(const QPointF& at)
    {
        // Events are processed after the release, so the drop is handled before the caller checks
        // anything.
        QTest::mouseRelease(window()->windowHandle(), Qt::LeftButton, {}, at.toPoint());
        processEvents();
    }
    // Holds the cell at `grip` (in the cell), moves the finger through `path` and lets go at the
    // last point; then lets the re-layout finish.
    void drag(TouchView* cell, const QPointF& grip, const QList<QPointF>& path)
    {
        // The press lands at grip inside the cell's frame; {27, 20} is the middle of a 54 by 40
        // cell, so the cell's top left then follows the finger minus (27, 20). path must not be
        // empty, since its last point is the release.
        press(cell->frame().topLeft() + grip);
        for (const QPointF& point : path)
            moveTo(point);
        release(path.last());
        // Waits out the re-layout animation plus a margin, so frames read afterwards are the final
        // ones.
        advance(OrderCells::kLayoutDuration + 0.1);
    }
    void tap(TouchView* cell)
    {
        ASSERT_TRUE(driver().tap(cell));
        advance(OrderCells::kLayoutDuration + 0.1);
    }

    // Every cell sits in the slot of its place in its list, and the title above the more section.
    static void expectLaidOut(OrderViewController* editor)
    {
        // s is the editor's row value for the more section; every more slot and the second title's
        // y are computed from it.
        const int s = editor->array2StartY();
        const QList<TouchView*> subscribed = editor->subscribedCells();
        for (qsizetype i = 0; i < subscribed.size(); ++i) {
            EXPECT_EQ(subscribed[i]->frame().topLeft(), OrderGrid::subscribedSlot(i)) << "subscribed " << i;
            // frame() is where the layout put the cell and geometry() where it is drawn in whole
            // points; once animations end both must match the slot.
            EXPECT_EQ(subscribed[i]->geometry().topLeft(), OrderGrid::subscribedSlot(i).toPoint()) << "drawn " << i;
        }
        const QList<TouchView*> more = editor->moreCells();
        for (qsizetype i = 0; i < more.size(); ++i) {
            EXPECT_EQ(more[i]->frame().topLeft(), OrderGrid::moreSlot(i, s)) << "more " << i;
            EXPECT_EQ(more[i]->geometry().topLeft(), OrderGrid::moreSlot(i, s).toPoint()) << "drawn more " << i;
        }
        EXPECT_EQ(editor->titleLabel2()->frame().y(), OrderGrid::moreTitleY(s));
    }
};

struct SectionsCase {
    const char* name;
    int subscribed;
    // s is the expected array2StartY for that many subscribed cells, titleY the second title's y
    // and moreTop the more cells' y.
    int s;
    qreal titleY;
    qreal moreTop;
};

class OrderEditorSectionsTest : public OrderEditorTest, public ::testing::WithParamInterface<SectionsCase> {};

TEST_P(OrderEditorSectionsTest, TheMoreSectionStartsOneRowBelowTheSubscribedRows)
{
    const SectionsCase& c = GetParam();
    OrderViewController* editor = showEditor(c.subscribed, 2);
    // The cases give s = 1 with no subscribed cells, 2 for one to five, 3 for six to ten and 4 for
    // eleven, one more than the rows of five they fill. titleY is 42 + 40 s and moreTop 60 + 40 s,
    // e.g. 162 and 180 for s = 3.
    EXPECT_EQ(editor->array2StartY(), c.s);
    EXPECT_EQ(OrderGrid::array2StartY(c.subscribed), c.s);
    // x 110 with width 100 centres the title on x 160, half of 320.
    EXPECT_EQ(editor->titleLabel2()->frame(), QRectF(110, c.titleY, 100, 20));
    ASSERT_EQ(editor->moreCells().size(), 2);
    EXPECT_EQ(editor->moreCells()[0]->frame(), QRectF(25, c.moreTop, 54, 40));
    EXPECT_EQ(editor->moreCells()[1]->frame(), QRectF(79, c.moreTop, 54, 40));
    expectLaidOut(editor);
}

INSTANTIATE_TEST_SUITE_P(Counts, OrderEditorSectionsTest,
                         ::testing::Values(SectionsCase{"None", 0, 1, 82, 100}, SectionsCase{"One", 1, 2, 122, 140},
                                           SectionsCase{"Five", 5, 2, 122, 140}, SectionsCase{"Six", 6, 3, 162, 180},
                                           SectionsCase{"Ten", 10, 3, 162, 180},
                                           SectionsCase{"Eleven", 11, 4, 202, 220}),
                         [](const ::testing::TestParamInfo<SectionsCase>& info) { return std::string(info.param.name); });

TEST_F(OrderEditorTest, BuildsTitlesCellsAndTheCornerButton)
{
    // A hidden category named like a fixed one is still a movable cell of the more section.
    auto shown = categories(4, 1, kNames);
    auto hidden = categories(1, 101, kHiddenNames);
    // The hidden category takes the name of the first shown one, which is fixed, so the last check
    // shows a same-named cell in the more section is not fixed.
    hidden.first().cname = shown.first().cname;
    auto* editor = new OrderViewController(shown, hidden);
    editor->setDisableCates(shown.mid(0, 2));
    window()->setRootViewController(editor);
    processEvents();

    Label* title = editor->titleLabel();
    EXPECT_EQ(title->text(), QStringLiteral("我的订阅"));
    EXPECT_EQ(title->frame(), QRectF(110, 25, 100, 40));
    EXPECT_EQ(title->font().pixelSize(), 23);
    EXPECT_EQ(title->textColor(), QColor(187, 1, 1));
    EXPECT_EQ(editor->titleLabel2()->text(), QStringLiteral("更多频道"));
    EXPECT_EQ(editor->titleLabel2()->font().pixelSize(), 16);
    EXPECT_EQ(editor->titleLabel2()->textColor(), SystemColors::secondaryText());

    EXPECT_EQ(namesOf(editor->subscribedCells()), kNames.mid(0, 4));
    const QList<bool> fixed{true, true, false, false};
    for (int i = 0; i < 4; ++i) {
        TouchView* cell = editor->subscribedCells()[i];
        EXPECT_EQ(cell->isFixed(), fixed[i]) << i;
        EXPECT_EQ(cell->label()->frame(), QRectF(2, 2, 50, 36));
        EXPECT_EQ(cell->label()->textColor(), TouchView::kTextColor);
        EXPECT_EQ(cell->label()->borderColor(), QColor(192, 192, 192));
        EXPECT_EQ(cell->label()->borderWidth(), 1);
        // Fixed cells carry a light grey fill; movable ones are transparent.
        EXPECT_EQ(cell->label()->backgroundColor(), fixed[i] ? QColor(210, 210, 210) : QColor(Qt::transparent)) << i;
    }
    ASSERT_EQ(editor->moreCells().size(), 1);
    EXPECT_FALSE(editor->moreCells().first()->isFixed());

    Button* back = editor->backButton();
    ASSERT_NE(back, nullptr);
    // The corner button fills the bottom-right 56 by 44 points: x 264, y 524 at 320 by 568.
    EXPECT_EQ(back->frame(), QRectF(kNarrowWidth - 56, kNarrowHeight - 44, 56, 44));
    EXPECT_FALSE(back->imageForState(unsigned(ControlState::Normal)).isNull());
    EXPECT_FALSE(back->imageForState(unsigned(ControlState::Highlighted)).isNull());
}

TEST_F(OrderEditorTest, AFixedCellNeitherDragsNorTapsAway)
{
    OrderViewController* editor = showEditor(5, 2);
    TouchView* first = editor->subscribedCells()[0];
    // Tapping the first fixed cell and dragging the second over the more section (top y 140 with
    // five subscribed) must both leave every list, frame and fill unchanged.
    tap(first);
    TouchView* second = editor->subscribedCells()[1];
    drag(second, {27, 20}, {{90, 100}, {100, 160}});
    EXPECT_EQ(namesOf(editor->subscribedCells()), kNames.mid(0, 5));
    EXPECT_EQ(namesOf(editor->moreCells()), kHiddenNames.mid(0, 2));
    EXPECT_EQ(first->frame().topLeft(), QPointF(25, 60));
    EXPECT_EQ(second->frame().topLeft(), QPointF(79, 60));
    EXPECT_EQ(first->label()->backgroundColor(), QColor(210, 210, 210));
    EXPECT_EQ(second->label()->backgroundColor(), QColor(210, 210, 210));
    expectLaidOut(editor);
}

struct FixedDropCase {
    const char* name;
    Section from;
    int index;
    QPointF to; // the finger, holding the cell by its middle
    // The names each section must hold after the drop.
    QStringList subscribed;
    QStringList more;
};

class OrderEditorFixedDropTest : public OrderEditorTest, public ::testing::WithParamInterface<FixedDropCase> {};

TEST_P(OrderEditorFixedDropTest, NothingGoesBeforeTheFixedCells)
{
    const FixedDropCase& c = GetParam();
    OrderViewController* editor = showEditor(5, 2);
    TouchView* cell = (c.from == Section::Subscribed ? editor->subscribedCells() : editor->moreCells())[c.index];
    // With the middle held, the cell's top left is the finger minus (27, 20). (52, 80) puts it on
    // (25, 60), the first fixed slot, and (106, 80) on (79, 60), the second. (160, 80) puts it on
    // (133, 60), slot 2, the first free one, where the hidden cell goes in.
    drag(cell, {27, 20}, {c.to});
    EXPECT_EQ(namesOf(editor->subscribedCells()), c.subscribed);
    EXPECT_EQ(namesOf(editor->moreCells()), c.more);
    expectLaidOut(editor);
}

const QString& shownName(int i)
{
    // Returns a reference into kNames, which lives for the whole run; i must lie within its eleven
    // names.
    return kNames.at(i);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, OrderEditorFixedDropTest,
    ::testing::Values(
        FixedDropCase{"FromSubscribedOntoTheFirst", Section::Subscribed, 3, {52, 80}, kNames.mid(0, 5), kHiddenNames.mid(0, 2)},
        FixedDropCase{"FromSubscribedOntoTheSecond", Section::Subscribed, 3, {106, 80}, kNames.mid(0, 5), kHiddenNames.mid(0, 2)},
        FixedDropCase{"FromMoreOntoTheSecond", Section::More, 0, {106, 80}, kNames.mid(0, 5), kHiddenNames.mid(0, 2)},
        FixedDropCase{"FromMoreOntoTheFirstFreeSlot", Section::More, 0, {160, 80},
                      QStringList{shownName(0), shownName(1), kHiddenNames[0], shownName(2), shownName(3), shownName(4)}, kHiddenNames.mid(1, 1)}),
    [](const ::testing::TestParamInfo<FixedDropCase>& info) { return std::string(info.param.name); });

TEST_F(OrderEditorTest, TappingTheLastSubscribedCellMovesItToTheEndOfTheMoreSection)
{
    OrderViewController* editor = showEditor(6, 2);
    ASSERT_EQ(editor->titleLabel2()->frame().y(), 162);
    // Six subscribed give s = 3. After the tap, five give s = 2, so the second title goes from y
    // 162 to 122. The tapped cell lands in more slot 2: x 25 + 2 × 54 = 133, y 60 + 40 × 2 = 140.
    TouchView* last = editor->subscribedCells().last();
    ASSERT_TRUE(driver().tap(last));
    advance(0.15);
    // Both sections and the title move together over 0.3 s.
    const int drawnTitle = editor->titleLabel2()->geometry().y();
    // Half way through the move the drawn title must lie strictly between its old and new y.
    EXPECT_GT(drawnTitle, 122);
    EXPECT_LT(drawnTitle, 162);
    // 0.15 + 0.2 s is past the end of the 0.3 s move, so the final frames are checked.
    advance(0.2);
    EXPECT_EQ(namesOf(editor->subscribedCells()), kNames.mid(0, 5));
    EXPECT_EQ(namesOf(editor->moreCells()), (QStringList{kHiddenNames[0], kHiddenNames[1], kNames[5]}));
    EXPECT_EQ(editor->array2StartY(), 2);
    EXPECT_EQ(editor->titleLabel2()->frame().y(), 122);
    EXPECT_EQ(last->frame().topLeft(), QPointF(133, 140));
    // A cell in the more section takes the same grey that the editor's background is checked for
    // when opened from the news list.
    EXPECT_EQ(last->label()->backgroundColor(), QColor(239, 239, 239));
    expectLaidOut(editor);

    // And a tap in the more section brings a cell to the end of the subscribed one.
    tap(editor->moreCells().first());
    EXPECT_EQ(namesOf(editor->subscribedCells()), (QStringList(kNames.mid(0, 5)) << kHiddenNames[0]));
    // Six subscribed again, so s returns to 3.
    EXPECT_EQ(editor->array2StartY(), 3);
    expectLaidOut(editor);
}

// Every cell is a stop of the keyboard in the grid's reading order, and Space on one moves it to
// the other section as a tap does.
TEST_F(OrderEditorTest, TheKeysReachEachCellAndSpaceMovesItAsATapDoes)
{
    OrderViewController* editor = showEditor(6, 2);
    const QList<TouchView*> subscribed = editor->subscribedCells();
    const QList<TouchView*> more = editor->moreCells();
    const QList<View*> order = KeyboardFocus::order(window());
    qsizetype before = -1;
    // Each cell's place in the focus order must be greater than the previous one's; a cell missing
    // from the order gives -1 and fails as well, since before starts at -1.
    for (TouchView* cell : subscribed + more) {
        const qsizetype at = order.indexOf(cell);
        EXPECT_GT(at, before) << cell->touchViewModel().cname.toStdString() << " is no stop, or out of the grid's order";
        before = at;
    }
    TouchView* last = subscribed.last();
    // Tab is pressed the cell's index plus one times, the first press reaching the first stop, as
    // the assertion after the loop confirms.
    for (qsizetype i = 0; i <= order.indexOf(last); ++i)
        driver().pressKey(Qt::Key_Tab);
    ASSERT_EQ(KeyboardFocus::focusedView(), last);
    driver().pressKey(Qt::Key_Space);
    advance(OrderCells::kLayoutDuration + 0.1);
    EXPECT_EQ(namesOf(editor->subscribedCells()), kNames.mid(0, 5));
    EXPECT_EQ(namesOf(editor->moreCells()), (QStringList{kHiddenNames[0], kHiddenNames[1], kNames[5]}));
    expectLaidOut(editor);
}

TEST_F(OrderEditorTest, DraggingOutOfTheSubscribedSectionClosesItsGap)
{
    OrderViewController* editor = showEditor(8, 2);
    // Held by its middle, the top left is the finger minus (27, 20). (216, 82) gives (189, 62),
    // still in its own slot at (187, 60). (100, 200) gives (73, 180), column 1 of the more
    // section, which starts at y 180 with s = 3.
    TouchView* cell = editor->subscribedCells()[3];
    // Held by its middle: first within its own slot, then into the more section's second slot.
    drag(cell, {27, 20}, {{216, 82}, {100, 200}});
    EXPECT_EQ(namesOf(editor->subscribedCells()),
              (QStringList{shownName(0), shownName(1), shownName(2), shownName(4), shownName(5), shownName(6), shownName(7)}));
    EXPECT_EQ(namesOf(editor->moreCells()), (QStringList{kHiddenNames[0], shownName(3), kHiddenNames[1]}));
    // The next cell closes the gap by taking slot 3 at (187, 60).
    EXPECT_EQ(editor->subscribedCells()[3]->frame().topLeft(), QPointF(187, 60));
    EXPECT_EQ(cell->frame().topLeft(), QPointF(79, 180));
    expectLaidOut(editor);
}

TEST_F(OrderEditorTest, DraggingWithinTheSubscribedSectionReorders)
{
    OrderViewController* editor = showEditor(8, 0);
    // No hidden categories here. Cell 6 sits at (79, 100); the finger at (214, 80) puts its top
    // left on (187, 60), slot 3, so the cells from slot 3 to 5 each move one slot on.
    drag(editor->subscribedCells()[6], {27, 20}, {{214, 80}});
    EXPECT_EQ(namesOf(editor->subscribedCells()),
              (QStringList{shownName(0), shownName(1), shownName(2), shownName(6), shownName(3), shownName(4), shownName(5), shownName(7)}));
    expectLaidOut(editor);
}

TEST_F(OrderEditorTest, AltArrowsMoveTheFocusedCellWithinItsSectionNeverBeforeTheFixedOnes)
{
    OrderViewController* editor = showEditor(5, 2);
    TouchView* cell = editor->subscribedCells()[3];
    // The cells are stops of the keyboard: Tab reaches this one.
    for (qsizetype i = 0, n = KeyboardFocus::order(window()).size(); i <= n && KeyboardFocus::focusedView() != cell; ++i)
        driver().pressKey(Qt::Key_Tab);
    // The loop presses Tab at most once more than there are stops, and ends as soon as the cell
    // has the focus.
    ASSERT_EQ(KeyboardFocus::focusedView(), cell);
    // Presses the arrow with Alt, waits out the re-layout and returns the new subscribed order.
    const auto step = [&](Qt::Key key) {
        driver().pressKey(key, Qt::AltModifier);
        advance(OrderCells::kLayoutDuration + 0.1);
        return namesOf(editor->subscribedCells());
    };
    // Alt+Down takes the cell from slot 3 to 4; a second press at the last slot changes nothing.
    EXPECT_EQ(step(Qt::Key_Down), (QStringList{shownName(0), shownName(1), shownName(2), shownName(4), shownName(3)}));
    EXPECT_EQ(step(Qt::Key_Down), (QStringList{shownName(0), shownName(1), shownName(2), shownName(4), shownName(3)}))
        << "the last stays last";
    // Alt+Up takes it from 4 to 3 and then to 2; the third press stops at 2, the first slot after
    // the fixed ones.
    step(Qt::Key_Up);
    step(Qt::Key_Up);
    EXPECT_EQ(step(Qt::Key_Up), (QStringList{shownName(0), shownName(1), shownName(3), shownName(2), shownName(4)}))
        << "never before the two fixed ones";
    EXPECT_EQ(KeyboardFocus::focusedView(), cell) << "the focus went with the cell";
    expectLaidOut(editor);
    EXPECT_TRUE(editor->moreCells().size() == 2) << "the other section is left alone";
    // Space does what a tap does: into the other section.
    driver().pressKey(Qt::Key_Space);
    advance(OrderCells::kLayoutDuration + 0.1);
    // Space sends it to the end of the more section, as a tap would.
    EXPECT_EQ(namesOf(editor->moreCells()).last(), shownName(3));
}

TEST_F(OrderEditorTest, ACellCaughtOnItsWayFollowsTheFingerNotItsOldAnimation)
{
    OrderViewController* editor = showEditor(8, 2);
    TouchView* cell = editor->subscribedCells().last();
    ASSERT_TRUE(driver().tap(cell)); // on its way from (133, 100) to the more section's (133, 180)
    advance(0.15);
    const QPoint drawn = cell->geometry().topLeft();
    // A drawn y strictly between 100 and 180 proves the cell is mid-animation when the finger
    // catches it.
    ASSERT_GT(drawn.y(), 100);
    ASSERT_LT(drawn.y(), 180);
    // Pressed where the cell is drawn, which during the animation is not where its frame says.
    press(QPointF(drawn) + QPointF(27, 20));
    moveTo({214, 80});
    // 0.4 s outlasts the tap's animation, so a cell still drawn at (187, 60) shows the finger, not
    // the old animation, decides its place.
    advance(0.4);
    EXPECT_EQ(cell->geometry().topLeft(), QPoint(187, 60)) << "the finger holds it over the fourth slot";
    EXPECT_EQ(editor->subscribedCells().indexOf(cell), 3);
    release({214, 80});
    advance(OrderCells::kLayoutDuration + 0.1);
    // Dropped over slot 3, the cell stays subscribed and the more section keeps only its two
    // hidden cells.
    EXPECT_EQ(namesOf(editor->moreCells()), kHiddenNames.mid(0, 2));
    expectLaidOut(editor);
}

TEST_F(OrderEditorTest, ADragTakenOverByAGesturePutsTheCellBack)
{
    OrderViewController* editor = showEditor(8, 2);
    TouchView* cell = editor->subscribedCells()[6];
    press(cell->frame().topLeft() + QPointF(27, 20));
    moveTo({100, 200});
    // Moving over (100, 200) already puts the held cell into the more section.
    ASSERT_EQ(cell->section(), Section::More);
    // Cancelling the touches, as a gesture taking over would, ends the drag, so the later release
    // drops nothing and every cell returns to where it began.
    cell->cancelTouches();
    release({100, 200});
    advance(OrderCells::kLayoutDuration + 0.1);
    EXPECT_EQ(namesOf(editor->subscribedCells()), kNames.mid(0, 8));
    EXPECT_EQ(namesOf(editor->moreCells()), kHiddenNames.mid(0, 2));
    expectLaidOut(editor);
}

struct PutBackCase {
    const char* name;
    int index;
    QPointF grip;
    QPointF to;
    // The slot the cell takes while it is held over the grid, before the release sends it home.
    int indexWhileHeld;
};

class OrderEditorPutBackTest : public OrderEditorTest, public ::testing::WithParamInterface<PutBackCase> {};

// Cell 7 at (133, 100), held at (5, 20) and moved to (20, 120), has its top left at (15, 100),
// over row 1 column 0, so it holds slot 5; released left of x 25, it returns to slot 7. Cell 6 at
// (79, 100), held at (27, 5) and moved to (200, 55), is at (173, 50) and takes slot 3; released
// above y 60, it returns too.
TEST_P(OrderEditorPutBackTest, AReleaseOffTheGridsEdgePutsTheCellBack)
{
    const PutBackCase& c = GetParam();
    OrderViewController* editor = showEditor(8, 2);
    const QStringList before = namesOf(editor->subscribedCells());
    TouchView* cell = editor->subscribedCells()[c.index];
    const QPointF home = cell->frame().topLeft();
    press(home + c.grip);
    moveTo(c.to);
    advance(0.1);
    // While held over the grid the cell took the slot under it.
    EXPECT_EQ(editor->subscribedCells().indexOf(cell), c.indexWhileHeld);
    release(c.to);
    advance(OrderCells::kLayoutDuration + 0.1);
    EXPECT_EQ(namesOf(editor->subscribedCells()), before);
    EXPECT_EQ(cell->frame().topLeft(), home);
    expectLaidOut(editor);
}

INSTANTIATE_TEST_SUITE_P(Edges, OrderEditorPutBackTest,
                         ::testing::Values(PutBackCase{"LeftOfX25", 7, {5, 20}, {20, 120}, 5},
                                           PutBackCase{"AboveY60", 6, {27, 5}, {200, 55}, 3}),
                         [](const ::testing::TestParamInfo<PutBackCase>& info) { return std::string(info.param.name); });

// --- The editor at each phone width ---------------------------------------------------------------

struct WidthCase {
    const char* name;
    qreal width;
    qreal height;
};

// Not derived from OrderEditorTest, so each case sets its own screen size instead of the narrow
// one.
class OrderEditorWidthTest : public corvex::test::ScreenTest, public ::testing::WithParamInterface<WidthCase> {
protected:
    void SetUp() override
    {
        AppInfo::instance().setScreenSize(QSizeF(GetParam().width, GetParam().height));
        ScreenTest::SetUp();
    }
    void TearDown() override
    {
        window()->setRootViewController(nullptr);
        processEvents();
        ScreenTest::TearDown();
    }
};

TEST_P(OrderEditorWidthTest, TitlesSitInTheMiddleAndTheGridFillsTheWidth)
{
    const qreal width = GetParam().width;
    const QList<NewsCategory> shown = categories(7, 1, kNames);
    auto* editor = new OrderViewController(shown, categories(3, 101, kHiddenNames));
    editor->setDisableCates(shown.mid(0, 2));
    window()->setRootViewController(editor);
    processEvents();
    advance(0.1);
    // The window must have taken the case's width, or the width-relative checks below would
    // compare against the wrong edge.
    ASSERT_EQ(window()->frame().width(), width);

    for (Label* title : {editor->titleLabel(), editor->titleLabel2()})
        EXPECT_DOUBLE_EQ(title->frame().center().x(), width / 2) << title->text().toStdString();
    // The first row's five cells reach from the left margin to as far from the right edge.
    const QList<TouchView*> cells = editor->subscribedCells();
    // The margin is the first cell's left edge; the fifth cell's right edge must lie as far,
    // within a point, from the window's right edge.
    const qreal margin = cells[0]->frame().left();
    EXPECT_GT(margin, 0);
    EXPECT_NEAR(width - cells[4]->frame().right(), margin, 1);
    // Each left edge equals the previous right edge, so the five columns share the width between
    // the margins with no gaps.
    for (int i = 1; i < 5; ++i)
        EXPECT_NEAR(cells[i]->frame().left(), cells[i - 1]->frame().right(), 0.001) << i;
    for (const TouchView* cell : cells) {
        // The label is inset by kLabelInset on both sides of its cell.
        EXPECT_NEAR(cell->label()->frame().width(), cell->frame().width() - 2 * TouchView::kLabelInset, 0.001);
        EXPECT_EQ(cell->frame().height(), OrderGrid::kCellHeight);
    }
    EXPECT_EQ(editor->backButton()->frame().right(), width);
    // Saves a picture of the window named after the width.
    corvex::test::grabPng(window(), QStringLiteral("OrderViewController_%1").arg(int(width)));

    // A drag follows the cells where they are drawn: the sixth, held by its middle, onto the
    // fourth slot of the first row; then into the more section's second slot.
    TouchView* sixth = cells[5];
    // Half the frame width, since cells are wider than 54 points on the wider phones.
    const QPointF grip(sixth->frame().width() / 2, OrderGrid::kCellHeight / 2);
    // The finger ends on the fourth cell's centre, so the sixth cell, held by its middle, puts its
    // top left on that slot. The drag runs in 12 steps.
    driver().drag(sixth->frame().topLeft() + grip, cells[3]->frame().center(), 12);
    advance(OrderCells::kLayoutDuration + 0.1);
    EXPECT_EQ(editor->subscribedCells().indexOf(sixth), 3);
    // Read after the first drag; the second drag carries the sixth cell's centre there.
    const QPointF secondMore = editor->moreCells()[1]->frame().center();
    driver().drag(sixth->frame().center(), secondMore, 12);
    advance(OrderCells::kLayoutDuration + 0.1);
    EXPECT_EQ(editor->moreCells().indexOf(sixth), 1);
    EXPECT_EQ(editor->subscribedCells().size(), 6);
    // More slots are computed with the columns for this width, not the 320-point defaults.
    const OrderGrid::Columns columns = OrderGrid::Columns::forWidth(width);
    for (qsizetype i = 0; i < editor->moreCells().size(); ++i)
        EXPECT_EQ(editor->moreCells()[i]->frame().topLeft(), OrderGrid::moreSlot(i, editor->array2StartY(), columns)) << i;
}

INSTANTIATE_TEST_SUITE_P(Phones, OrderEditorWidthTest,
                         ::testing::Values(WidthCase{"Narrow320", 320, 568}, WidthCase{"Panel375", 375, 667},
                                           WidthCase{"Wide414", 414, 736}),
                         [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

// --- Opened from the news list -----------------------------------------------------------------

constexpr quint64 kProgramme = 5001;

// Entries with ids from 1, names from kNames in order and disp 1; count must be at most eleven,
// since kNames.at does not wrap.
QJsonArray categoryArray(int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i) {
        array.append(QJsonObject{{QStringLiteral("id"), i + 1}, {QStringLiteral("name"), kNames.at(i)},
                                 {QStringLiteral("disp"), 1}});
    }
    return array;
}

class NewsListEditorTest : public corvex::test::NewsScreenFixture {
protected:
    NewsListViewController* showList(int count)
    {
        // kProgramme is the programme id that the database rows inserted below are matched
        // against. For two or more categories, show waits until the paging has stored page 2; a
        // single category does not wait.
        auto* screen = new NewsListViewController(categoryArray(count), kProgramme);
        // The first category's answer is in (the loading overlay takes the touches until then).
        show(screen, [screen, count] { return count < 2 || screen->paging().storedPage(2).has_value(); });
        return screen;
    }
};

struct OpenCase {
    const char* name;
    int categories;
    // The expected number of fixed cells, always the first ones of the list.
    int fixed;
};

class NewsListEditorOpenTest : public NewsListEditorTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(NewsListEditorOpenTest, TheBarsButtonSlidesTheEditorInAndItsCornerButtonClosesIt)
{
    const OpenCase& c = GetParam();
    NewsListViewController* screen = showList(c.categories);
    ASSERT_NE(screen->cateConfigButton(), nullptr);
    EXPECT_FALSE(screen->cateConfigButton()->currentImage().isNull());
    ASSERT_TRUE(driver().tap(screen->cateConfigButton()));
    // A QPointer becomes null once its object is deleted, which lets the end of the case tell the
    // closed editor was destroyed.
    QPointer<OrderViewController> editor = screen->orderViewController();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(screen->childViewControllers().contains(editor.data()));
    View* editorView = editor->view();
    EXPECT_EQ(editorView->superview(), screen->view());
    EXPECT_EQ(editorView->backgroundColor(), QColor(239, 239, 239));
    const qreal height = screen->view()->bounds().height();
    // At 0.25 s the view lies partway between −height and 0, still sliding in.
    advance(0.25);
    EXPECT_LT(editorView->geometry().y(), 0);
    EXPECT_GT(editorView->geometry().y(), -height);
    // By 0.55 s it rests at y 0, covering the list screen's bounds.
    advance(0.3);
    EXPECT_EQ(editorView->geometry().y(), 0);
    EXPECT_EQ(editorView->frame(), screen->view()->bounds());

    EXPECT_EQ(namesOf(editor->subscribedCells()), kNames.mid(0, c.categories));
    // No hidden rows exist in this case, so the more section is empty.
    EXPECT_TRUE(editor->moreCells().isEmpty());
    EXPECT_EQ(editor->disableCates().size(), c.fixed);
    for (int i = 0; i < c.categories; ++i)
        EXPECT_EQ(editor->subscribedCells()[i]->isFixed(), i < c.fixed) << i;

    ASSERT_NE(editor->backButton(), nullptr);
    ASSERT_TRUE(driver().tap(editor->backButton()));
    // Once the close animation ends, the screen no longer holds an editor or lists it as a child.
    advance(OrderViewController::kCloseDuration + 0.1);
    EXPECT_EQ(screen->orderViewController(), nullptr);
    EXPECT_FALSE(screen->childViewControllers().contains(editor.data()));
    // Processing events lets any pending deletion run before the QPointer is checked.
    processEvents();
    EXPECT_TRUE(editor.isNull()) << "a closed editor is released";
    // It opens again.
    ASSERT_TRUE(driver().tap(screen->cateConfigButton()));
    // A second tap creates a new editor.
    EXPECT_NE(screen->orderViewController(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Lists, NewsListEditorOpenTest,
                         ::testing::Values(OpenCase{"ThreeCategories", 3, 2}, OpenCase{"OneCategory", 1, 1}),
                         [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(NewsListEditorTest, HiddenCategoriesOfTheProgrammeFillTheMoreSectionAndDrawIt)
{
    auto* context = DBHelper::instance().managedObjectContext();
    // Inserts a category row that is not displayed, for programme sid and with the given sort
    // order.
    const auto addHidden = [context](qint64 sid, qint64 order, const QString& name) {
        auto row = context->insertNewObject(QString::fromLatin1(DBHelper::kNewsCategoryEntity));
        row->setValue(QStringLiteral("sid"), sid);
        row->setValue(QStringLiteral("display"), false);
        row->setValue(QStringLiteral("order"), order);
        row->setString(QStringLiteral("name"), name);
    };
    // Inserted in order 2, 1, 3, plus one row for another programme. The more section must show
    // the first three hidden names in order, so it is sorted by order and limited to kProgramme.
    addHidden(qint64(kProgramme), 2, kHiddenNames[1]);
    addHidden(qint64(kProgramme), 1, kHiddenNames[0]);
    addHidden(qint64(kProgramme), 3, kHiddenNames[2]);
    addHidden(qint64(kProgramme) + 1, 0, QStringLiteral("别的节目"));
    // Saved before the list screen is built, so the editor can read the rows.
    DBHelper::instance().saveContext();

    NewsListViewController* screen = showList(7);
    ASSERT_TRUE(driver().tap(screen->cateConfigButton()));
    // Waits out the editor's slide-in before reading its cells.
    advance(NewsListViewController::kEditorSlideDuration + 0.1);
    OrderViewController* editor = screen->orderViewController();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(namesOf(editor->moreCells()), kHiddenNames.mid(0, 3));
    // One cell tapped over to show the look of a released cell.
    ASSERT_TRUE(driver().tap(editor->subscribedCells()[4]));
    // The tapped cell ends in the more section, so the picture shows it there.
    advance(OrderCells::kLayoutDuration + 0.1);
    // grabPng returns the saved file's path; the file must load as an image.
    const QString path = corvex::test::grabPng(window(), QStringLiteral("OrderViewController"));
    EXPECT_FALSE(QImage(path).isNull());
}

} // namespace
