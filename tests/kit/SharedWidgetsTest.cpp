// Shared widgets: fade button, popover slider, scroll and table views, wrapping label, the
// array data source, the button layout helpers and the form cells.
#include "kit/ANPopoverSlider.h"
#include "kit/ANPopoverView.h"
#include "kit/ArrayDataSource.h"
#include "kit/ButtonUtil.h"
#include "kit/CXFadeButton.h"
#include "kit/MovableScrollView.h"
#include "kit/MoveableTableView.h"
#include "kit/ScrollViewPanGestureEvent.h"
#include "kit/TextFieldCell.h"
#include "kit/TextViewCell.h"
#include "kit/WrappingLabel.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTest.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using corvex::test::advance;
using corvex::test::processEvents;

namespace {

// Fixture whose widgets all go on one shared page view, so views that a widget places on its
// superview (the slider's popover) land somewhere the test can find.
class SharedWidgetsTest : public corvex::test::ScreenTest {
protected:
    // Creates the page on first use, sized to the window's bounds and inserted at index 0 under
    // anything the window already shows; later calls in the same test return the same view.
    View* page()
    {
        if (!m_page) {
            m_page = new View(window()->bounds());
            m_page->setBackgroundColor(QColor(40, 60, 90));
            window()->insertSubview(m_page, 0);
        }
        return m_page;
    }

private:
    View* m_page = nullptr;
};

TEST_F(SharedWidgetsTest, FadeButtonCrossFadesItsPressAndDimsItsDisabledTitle)
{
    auto* key = new CXFadeButton(QRectF(100, 200, 80, 80));
    key->setTitle(QStringLiteral("音量+"));
    page()->addSubview(key);
    key->setHighlighted(true);
    EXPECT_TRUE(key->isHighlighted());
    EXPECT_TRUE(key->isAnimating());
    // Waits the fade duration plus 0.05 s so the cross-fade has surely finished before checking
    // that it stopped.
    advance(CXFadeButton::kFadeDuration + 0.05);
    EXPECT_FALSE(key->isAnimating());
    key->setEnabled(false);
    // A disabled title keeps white's colour but drops to about 0.3 alpha.
    const QColor disabled = key->currentTitleColor();
    EXPECT_EQ(disabled.rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(disabled.alphaF(), 0.3, 0.01);
}

// One popover value in milliseconds, with the text it must show and the name used for the test.
struct PopoverCase {
    const char* name;
    float value;
    const char* text;
};

class PopoverText : public ::testing::TestWithParam<PopoverCase> {};

// The text rounds to the nearest whole millisecond: 899.6 becomes 900 and 100.4 becomes 100. The
// popover and its label must agree.
TEST_P(PopoverText, RoundsToWholeMilliseconds)
{
    ANPopoverView popover;
    popover.setValue(GetParam().value);
    EXPECT_EQ(popover.text(), QString::fromLatin1(GetParam().text));
    EXPECT_EQ(popover.textLabel()->text(), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Values, PopoverText,
                         ::testing::Values(PopoverCase{"Exact", 900.0f, "900ms"}, PopoverCase{"RoundsUp", 899.6f, "900ms"},
                                           PopoverCase{"RoundsDown", 100.4f, "100ms"}, PopoverCase{"Zero", 0.0f, "0ms"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The label sits at y 23 and is 15 high in the popover's own coordinates. Only its width follows
// the frame: 40 by default, 68 after a 68-wide frame, with x staying 0 although the popover moved
// to (10, 10).
TEST_F(SharedWidgetsTest, PopoverLabelTakesTheNewFramesWidth)
{
    ANPopoverView popover;
    EXPECT_EQ(popover.textLabel()->frame(), QRectF(0, 23, 40, 15));
    popover.setFrame(QRectF(10, 10, 68, 40));
    EXPECT_EQ(popover.textLabel()->frame(), QRectF(0, 23, 68, 15));
}

TEST_F(SharedWidgetsTest, SliderShowsItsValueOverTheThumbWhileDraggedAndFadesAfter)
{
    auto* slider = new ANPopoverSlider(QRectF(20, 300, 335, 40));
    slider->setMinimumValue(100);
    slider->setMaximumValue(1000);
    // The value is set before the slider is added, and the popover must still start hidden at
    // alpha 0.
    slider->setValue(900);
    page()->addSubview(slider);
    EXPECT_EQ(slider->popupView()->alpha(), 0.0);

    // The popover's frame: the thumb moved up by its height, grown 20 sideways and 6 up and down.
    slider->positionAndUpdatePopupView();
    const QRectF thumb = slider->thumbRect();
    const QRectF expected = thumb.translated(0, -thumb.height()).adjusted(-20, -6, 20, 6);
    EXPECT_EQ(slider->popupFrame(), expected);
    // Drawn by the page, right above the thumb.
    EXPECT_EQ(slider->popupView()->superview(), page());
    // The popover lives in the page's coordinates, so its frame is the slider-local popupFrame
    // shifted by the slider's origin, here (20, 300).
    EXPECT_EQ(slider->popupView()->frame(), expected.translated(slider->frame().topLeft()));

    const QPointF onThumb = thumb.center();
    QWindow* handle = window()->windowHandle();
    // QTest takes points relative to the window, so the thumb's centre is mapped from slider to
    // window coordinates.
    const QPoint at = slider->mapTo(window(), onThumb.toPoint());
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    processEvents();
    // After the press, waiting past the fade duration lets the popover reach full alpha showing
    // the current value.
    advance(ANPopoverSlider::kFadeDuration + 0.05);
    EXPECT_EQ(slider->popupView()->alpha(), 1.0);
    EXPECT_EQ(slider->popupView()->text(), "900ms");
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    processEvents();
    // Alpha reads the target value, so 0.25 s after release it is already 0 while the fade still
    // runs. Another 0.3 s, 0.55 s in all, lets the fade end.
    advance(0.25);
    EXPECT_EQ(slider->popupView()->alpha(), 0.0) << "the model value is already out";
    EXPECT_TRUE(slider->popupView()->isAnimating());
    advance(0.3);
    EXPECT_FALSE(slider->popupView()->isAnimating());
}

// A press 40 points left of the thumb's left edge, held 0.6 s, must never bring the popover in.
TEST_F(SharedWidgetsTest, TouchFarFromTheThumbShowsNoPopover)
{
    auto* slider = new ANPopoverSlider(QRectF(20, 300, 335, 40));
    slider->setMaximumValue(1000);
    slider->setValue(900);
    page()->addSubview(slider);
    const QRectF thumb = slider->thumbRect();
    QWindow* handle = window()->windowHandle();
    const QPoint at = slider->mapTo(window(), QPointF(thumb.left() - 40, thumb.center().y()).toPoint());
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    advance(0.6);
    EXPECT_EQ(slider->popupView()->alpha(), 0.0);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
}

// Once setPopoverVisible(true) is set, the popover stays at alpha 1 even when asked to fade out
// and given a full second.
TEST_F(SharedWidgetsTest, AlwaysVisiblePopoverNeverFades)
{
    auto* slider = new ANPopoverSlider(QRectF(20, 300, 335, 40));
    page()->addSubview(slider);
    slider->setPopoverVisible(true);
    EXPECT_EQ(slider->popupView()->alpha(), 1.0);
    slider->fadePopupViewInAndOut(false);
    advance(1);
    EXPECT_EQ(slider->popupView()->alpha(), 1.0);
}

// The button sits at window y 200–280 because the scroll view starts at y 100. The drag starts on
// it at y 250 and moves 100 points up, so it must scroll more than 50 points and fire no tap.
TEST_F(SharedWidgetsTest, DragStartingOnAButtonScrollsAMovableScrollView)
{
    auto* scroll = new MovableScrollView(QRectF(0, 100, 375, 300));
    scroll->setContentSize(QSizeF(375, 1200));
    auto* key = new Button(QRectF(100, 100, 175, 80));
    key->setTitle(QStringLiteral("确定"));
    scroll->addSubview(key);
    page()->addSubview(scroll);
    int taps = 0;
    key->addTarget(ControlEvent::TouchUpInside, [&](Control*) { ++taps; });
    driver().drag(QPointF(180, 250), QPointF(180, 150));
    EXPECT_GT(scroll->contentOffset().y(), 50);
    EXPECT_EQ(taps, 0);
    // A scroll view tagged 1 lets touches be cancelled and handed to the outer scroll, but a text
    // field keeps its touches.
    auto* inner = new ScrollView();
    inner->setTag(1);
    EXPECT_TRUE(scroll->touchesShouldCancelInContentView(inner));
    EXPECT_FALSE(scroll->touchesShouldCancelInContentView(new TextField()));
    // The inner scroll view was never added to a superview, so the test deletes it itself.
    delete inner;
}

// The table hands touches to its content at once and lets a drag that began on a button become a
// scroll.
TEST_F(SharedWidgetsTest, MoveableTableDoesNotDelayButtonsAndLetsThemGoToAScroll)
{
    MoveableTableView table(QRectF(0, 0, 375, 400));
    EXPECT_FALSE(table.delaysContentTouches());
    Button button;
    EXPECT_TRUE(table.touchesShouldCancelInContentView(&button));
}

TEST_F(SharedWidgetsTest, ScrollViewsRunTogetherWithTheBackSwipeOnly)
{
    const corvex::Scoped<ScrollView::SimultaneousRuleRegistry> rule;
    // Installing the scroll-view pan rule is what lets a scroll view's pan run together with the
    // screen-edge back swipe, while a plain pan still may not.
    installScrollViewPanGestureEvent();
    ScrollView scroll;
    ScreenEdgePanGestureRecognizer edge;
    PanGestureRecognizer pan;
    EXPECT_TRUE(scroll.gestureRecognizerShouldRecognizeSimultaneously(scroll.panGestureRecognizer(), &edge));
    EXPECT_FALSE(scroll.gestureRecognizerShouldRecognizeSimultaneously(scroll.panGestureRecognizer(), &pan));
}

// With unlimited lines, the label's wrap width follows its frame width. A frame change that keeps
// the width (240 to 240) asks for no new constraint update. Once limited to one line, a narrower
// frame leaves the wrap width at 240.
TEST_F(SharedWidgetsTest, WrappingLabelWrapsAtItsOwnWidth)
{
    auto* label = new WrappingLabel(QRectF(0, 0, 100, 40));
    label->setNumberOfLines(0);
    page()->addSubview(label);
    label->setFrame(QRectF(0, 0, 240, 40));
    EXPECT_EQ(label->preferredMaxLayoutWidth(), 240);
    const int updates = label->constraintUpdateCount();
    EXPECT_GE(updates, 1);
    label->setFrame(QRectF(10, 0, 240, 60));
    EXPECT_EQ(label->constraintUpdateCount(), updates) << "the same width asks for nothing";
    label->setNumberOfLines(1);
    label->setFrame(QRectF(0, 0, 120, 40));
    EXPECT_EQ(label->preferredMaxLayoutWidth(), 240);
}

// Rows for count items grouped perRow to a row, which is count / perRow rounded up. For example, 5
// by 2 gives two full rows plus one for "e", so 3. 6 by 3 gives exactly 2, and 0 items give 0.
struct RowsCase {
    const char* name;
    unsigned count;
    unsigned perRow;
    unsigned rows;
};

class DataSourceRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(DataSourceRows, CountsFullGroupsAndOneMoreForTheRest)
{
    const RowsCase& c = GetParam();
    EXPECT_EQ(ArrayDataSource::rowNumWithCount(c.count, c.perRow), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Counts, DataSourceRows,
                         ::testing::Values(RowsCase{"FiveByTwo", 5, 2, 3}, RowsCase{"FiveByThree", 5, 3, 2},
                                           RowsCase{"SixByThree", 6, 3, 2}, RowsCase{"EmptyByOne", 0, 1, 0},
                                           RowsCase{"EmptyByFour", 0, 4, 0}, RowsCase{"OneByOne", 1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds count one-letter items starting at "a", so letters(5) is a to e.
QVariantList letters(int count)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << QString(QChar('a' + i));
    return list;
}

// With several items to a row, a row's item is the list of its group. Index paths are {section,
// row}: with two to a row, row 1 of a–e is [c, d] and row 2 holds only [e]. With one to a row, the
// item itself comes back, so row 3 is "d".
TEST_F(SharedWidgetsTest, RowsOfSeveralItemsHoldTheirGroupAndTheLastIsShort)
{
    ArrayDataSource twoPerRow(letters(5), QStringLiteral("cell"), 2, {});
    EXPECT_EQ(twoPerRow.itemAtIndexPath({0, 2}).toList(), QVariantList({"e"}));
    EXPECT_EQ(twoPerRow.itemAtIndexPath({0, 1}).toList(), QVariantList({"c", "d"}));
    ArrayDataSource threePerRow(letters(5), QStringLiteral("cell"), 3, {});
    EXPECT_EQ(threePerRow.itemAtIndexPath({0, 1}).toList(), QVariantList({"d", "e"}));
    ArrayDataSource onePerRow(letters(5), QStringLiteral("cell"), {});
    EXPECT_EQ(onePerRow.itemAtIndexPath({0, 3}).toString(), "d");
}

TEST_F(SharedWidgetsTest, TableOfTheDataSourceFillsCellsAndDeletesRows)
{
    QVariantList deleted;
    ArrayDataSource source(letters(5), QStringLiteral("cell"),
                           [](TableViewCell* cell, const QVariant& item) { cell->textLabel()->setText(item.toString()); },
                           [&](const QVariant& item) { deleted << item; });
    // Items is kept from before the delete to check that the source removes the item from the same
    // list the screen holds, not from a copy of its own.
    ArrayDataSource::Items shared = source.items();
    auto* table = new TableView(window()->bounds());
    table->setDataSource(&source);
    page()->addSubview(table);
    table->reloadData();
    EXPECT_NE(driver().findByText(QStringLiteral("c")), nullptr);
    EXPECT_TRUE(source.canEditRow(table, {0, 0}));
    // Row 3 is "d"; showing its delete confirmation succeeds only because a delete block was
    // given.
    ASSERT_TRUE(table->showDeleteConfirmation({0, 3}));
    driver().tapText(QStringLiteral("删除"));
    EXPECT_EQ(deleted, QVariantList({"d"}));
    // The delete block gets the removed item, and the table then counts 4 rows with no "d" on
    // screen.
    EXPECT_EQ(*shared, QVariantList({"a", "b", "c", "e"})) << "the screen's list loses the item too";
    EXPECT_EQ(table->numberOfRows(0), 4);
    EXPECT_EQ(driver().findByText(QStringLiteral("d")), nullptr);
}

TEST_F(SharedWidgetsTest, DataSourceWithoutDeleteBlockOffersNoSwipe)
{
    // Built without a delete block, the source reports no row as editable, so the table refuses a
    // delete confirmation.
    ArrayDataSource source(letters(3), QStringLiteral("cell"), {});
    auto* table = new TableView(window()->bounds());
    table->setDataSource(&source);
    page()->addSubview(table);
    table->reloadData();
    EXPECT_FALSE(source.canEditRow(table, {0, 0}));
    EXPECT_FALSE(table->showDeleteConfirmation({0, 0}));
}

TEST_F(SharedWidgetsTest, TitleUnderImageScalesTheGapWithTheScreenWidth)
{
    QPixmap icon(QSize(30, 20));
    icon.fill(Qt::red);
    Button button(QRectF(0, 0, 100, 100));
    button.setImage(icon);
    button.setTitle(QStringLiteral("电源"));
    // The title is measured at an effectively unlimited width so it is one line, the size the
    // insets are built from.
    const QSizeF title = button.titleLabel()->textSize(1e6);
    updateButtonTitleAndImageSpace(&button, 4); // 375 points wide: 4 x 375 / 320 = 4.6875
    // The title moves left by the 30-point image width and down by the scaled gap plus the
    // 20-point image height. The image moves up by the gap plus the title's height and right by
    // the title's width.
    EXPECT_EQ(button.titleEdgeInsets(), (EdgeInsets{0, -30, -(4.6875 + 20), 0}));
    EXPECT_EQ(button.imageEdgeInsets(), (EdgeInsets{-(4.6875 + title.height()), 0, 0, -title.width()}));
    EXPECT_LT(button.imageView()->frame().bottom(), button.titleLabel()->frame().top());
}

// Here the gap is not scaled and both sizes come from the current frames. With total = 6 + image
// height + title height, the image rises by total minus its height and the title drops by total
// minus its height, which centres both on one vertical line.
TEST_F(SharedWidgetsTest, ImageAboveTitleUsesTheFramesOfBoth)
{
    QPixmap icon(QSize(40, 30));
    icon.fill(Qt::blue);
    Button button(QRectF(0, 0, 120, 120));
    button.setImage(icon);
    button.setTitle(QStringLiteral("电视"));
    const QSizeF image = button.imageView()->frame().size();
    const QSizeF title = button.titleLabel()->frame().size();
    centerImageAndTitle(&button, 6);
    const qreal total = 6 + image.height() + title.height();
    EXPECT_EQ(button.imageEdgeInsets(), (EdgeInsets{-(total - image.height()), 0, 0, -title.width()}));
    EXPECT_EQ(button.titleEdgeInsets(), (EdgeInsets{0, -image.width(), -(total - title.height()), 0}));
    EXPECT_NEAR(button.imageView()->frame().center().x(), button.titleLabel()->frame().center().x(), 0.5);
}

TEST_F(SharedWidgetsTest, FormCellsHoldTheirFieldsAndTheFieldFindsItsCell)
{
    auto* cell = new TextFieldCell();
    cell->setFrame(QRectF(0, 0, 375, 44));
    cell->titleLabel()->setText(QStringLiteral("昵称"));
    page()->addSubview(cell);
    // Typing goes through the screen driver, so the text arrives as keystrokes into the cell's own
    // field.
    corvex::test::ScreenDriver::type(cell->inputField(), QStringLiteral("小明"));
    EXPECT_EQ(cell->inputField()->text(), "小明");
    TextFieldCell* found = nullptr;
    // Walking up from the field's parents reaches the cell, which is how a field finds the cell
    // that holds it.
    for (QWidget* w = cell->inputField(); w && !found; w = w->parentWidget())
        found = qobject_cast<TextFieldCell*>(w);
    EXPECT_EQ(found, cell);
    auto* notes = new TextViewCell();
    notes->setFrame(QRectF(0, 50, 375, 120));
    page()->addSubview(notes);
    corvex::test::ScreenDriver::type(notes->textView(), QStringLiteral("签名"));
    EXPECT_EQ(notes->textView()->text(), "签名");
}

} // namespace
