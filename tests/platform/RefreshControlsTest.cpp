/*
 * Checks the pull-to-refresh header, the load-more footer, the web page's pull control and the
 * text layer animation. First come their static decision functions, fed with tables of cases, then
 * a scroll view in a shown window driven by simulated drags, wheel turns and flicks. The fixture
 * counts each header action in refreshes and each footer action in loads, and onLoad lets a test
 * answer a load. Time moves only through advance, and processEvents runs queued work, so the tests
 * expect a load to come from the event loop and not inside the call that caused it.
 */
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLayerAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/web/WebRefreshControl.h"
#include "tests/support/ScreenTest.h"

#include <QMetaObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using corvex::test::advance;
using State = RefreshHeader::State;

// One row of the header table. pulled is how far the content is drawn down past its top, and is
// negative when scrolled up. current is the state before, shown is the state stateForPull must
// give, and refreshesOnRelease is what releaseRefreshes must answer for the same distance.
struct PullCase {
    const char* name;
    qreal pulled;
    State current;
    State shown;
    bool refreshesOnRelease;
};

class RefreshHeaderPullTest : public ::testing::TestWithParam<PullCase> {};

TEST_P(RefreshHeaderPullTest, ThePullDecides)
{
    const PullCase& c = GetParam();
    // The state depends on the prior state as well as the distance: 20 points from WillRefresh
    // gives Pulling, and 5 points while Refreshing stays Refreshing.
    EXPECT_EQ(RefreshHeader::stateForPull(c.pulled, c.current), c.shown);
    EXPECT_EQ(RefreshHeader::releaseRefreshes(c.pulled), c.refreshesOnRelease);
}

// The rows place the mark at kHeight: exactly kHeight already counts as far enough, and a positive
// pull of 30 only shows Pulling. The name generator turns each row's name into the test's suffix,
// so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Pulls, RefreshHeaderPullTest,
                         ::testing::Values(PullCase{"AtRest", 0, State::Idle, State::Idle, false},
                                           PullCase{"ScrolledUp", -30, State::Idle, State::Idle, false},
                                           PullCase{"ShortPull", 30, State::Idle, State::Pulling, false},
                                           PullCase{"JustFarEnough", RefreshHeader::kHeight, State::Pulling, State::WillRefresh, true},
                                           PullCase{"FarPull", 120, State::Pulling, State::WillRefresh, true},
                                           PullCase{"BackUnderTheMark", 20, State::WillRefresh, State::Pulling, false},
                                           PullCase{"WhileRefreshing", 5, State::Refreshing, State::Refreshing, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// offset is the vertical content offset, viewHeight and contentHeight are the view's and content's
// heights, and inView is whether the whole footer shows.
struct FooterCase {
    const char* name;
    qreal offset;
    qreal viewHeight;
    qreal contentHeight;
    bool inView;
};

class LoadMoreFooterViewTest : public ::testing::TestWithParam<FooterCase> {};

TEST_P(LoadMoreFooterViewTest, FiresOnlyWhenTheWholeFooterShows)
{
    const FooterCase& c = GetParam();
    // With a 600-point view over 1500 of content, the content's end reaches the view's bottom at
    // offset 900, yet the footer is not in view there; at 944 it is. Content shorter than the view
    // shows the footer at offset 0, and empty content never counts.
    EXPECT_EQ(LoadMoreFooter::footerInView(c.offset, c.viewHeight, c.contentHeight), c.inView);
}

INSTANTIATE_TEST_SUITE_P(Offsets, LoadMoreFooterViewTest,
                         ::testing::Values(FooterCase{"Top", 0, 600, 1500, false},
                                           FooterCase{"AtContentEnd", 900, 600, 1500, false},
                                           FooterCase{"FooterShown", 944, 600, 1500, true},
                                           FooterCase{"ShortContentShowsItAll", 0, 600, 300, true},
                                           FooterCase{"NoContent", 100, 600, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// pageScrollY is the page's own scroll position, and downward is the finger's move, positive when
// going down.
struct WebPullCase {
    const char* name;
    qreal pageScrollY;
    qreal downward;
    bool pulls;
};

class WebPullTest : public ::testing::TestWithParam<WebPullCase> {};

TEST_P(WebPullTest, OnlyAPageAtItsTopMovedDownPulls)
{
    // Only a page at scroll 0 with a strictly positive downward move pulls; a still or upward
    // move, or a scrolled page, does not.
    EXPECT_EQ(WebRefreshControl::pullsForRefresh(GetParam().pageScrollY, GetParam().downward), GetParam().pulls);
}

INSTANTIATE_TEST_SUITE_P(Moves, WebPullTest,
                         ::testing::Values(WebPullCase{"TopDraggedDown", 0, 30, true},
                                           WebPullCase{"TopDraggedUp", 0, -30, false},
                                           WebPullCase{"ScrolledDraggedDown", 120, 30, false},
                                           WebPullCase{"TopStill", 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The mark is inclusive: one point under kHeight does not refresh, while kHeight itself does.
TEST(WebPullRelease, RefreshesFromTheControlsHeightOn)
{
    EXPECT_FALSE(WebRefreshControl::releaseRefreshes(WebRefreshControl::kHeight - 1));
    EXPECT_TRUE(WebRefreshControl::releaseRefreshes(WebRefreshControl::kHeight));
}

// A scroll view of 1500 points of content in a shown window, with both controls.
class RefreshControlsTest : public corvex::test::ScreenTest {
protected:
    // Builds a 375 by 600 scroll view over 1500 of content in the window's root controller, with
    // vertical bounce always on, so that a drag at the top can pull the content down.
    void SetUp() override
    {
        ScreenTest::SetUp();
        auto* page = new ViewController();
        window()->setRootViewController(page);
        scroll = new ScrollView(QRectF(0, 0, 375, 600));
        scroll->setContentSize(QSizeF(375, 1500));
        scroll->setAlwaysBounceVertical(true);
        page->view()->addSubview(scroll);
        // The actions only count; onLoad, when set, runs after the count, so a test can answer the
        // load from inside the action.
        header = new RefreshHeader(scroll, [this] { ++refreshes; });
        footer = new LoadMoreFooter(scroll, [this] {
            ++loads;
            if (onLoad)
                onLoad();
        });
        // Running pending events lets the controls lay out before a test starts; the footer is not
        // in view yet because the content is longer than the view at offset 0.
        corvex::test::processEvents();
    }

    // The driver works in window coordinates, so points given in the scroll view's coordinates are
    // mapped to the window.
    [[nodiscard]] QPointF onScreen(const QPointF& point) const { return scroll->mapTo(window(), point.toPoint()); }

    // QPointer becomes null if the scroll view is deleted along with its window.
    QPointer<ScrollView> scroll;
    RefreshHeader* header = nullptr;
    LoadMoreFooter* footer = nullptr;
    int refreshes = 0;
    int loads = 0;
    // What the list does when asked for more, besides counting.
    std::function<void()> onLoad;
};

// A 30-point drag stays short of kHeight, so nothing runs and the content returns to 0. A
// 150-point drag passes the mark and runs the action once, and the offset then rests at minus
// kHeight with the header's frame at the top. beginRefreshing while already refreshing adds no
// action, and endRefreshing lets the inset and offset return to 0.
TEST_F(RefreshControlsTest, APullReleasedFarEnoughRefreshesAndEndingLetsTheContentBack)
{
    driver().drag(onScreen(QPointF(180, 100)), onScreen(QPointF(180, 130)));
    advance(0.5);
    EXPECT_EQ(refreshes, 0) << "a short pull does nothing";
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 0);

    driver().drag(onScreen(QPointF(180, 100)), onScreen(QPointF(180, 250)));
    advance(0.5);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->title(), QString::fromUtf8(RefreshHeader::kRefreshingTitle));
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), -RefreshHeader::kHeight) << "the header stays in view";
    EXPECT_DOUBLE_EQ(header->frame().top(), 0);

    header->beginRefreshing();
    EXPECT_EQ(refreshes, 1) << "no second action while refreshing";
    header->endRefreshing();
    advance(0.5);
    EXPECT_FALSE(header->isRefreshing());
    EXPECT_DOUBLE_EQ(scroll->contentInset().top, 0);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 0);
}

// From offset 800, a drag of 200 points carries the view past the 944 at which the footer shows,
// so it loads once. After noticeNoMoreData, beginRefreshing asks for nothing and the title
// changes.
TEST_F(RefreshControlsTest, ScrollingToTheEndLoadsMoreOnceUntilEnded)
{
    scroll->setContentOffset(QPointF(0, 800));
    driver().drag(onScreen(QPointF(180, 500)), onScreen(QPointF(180, 300)));
    advance(0.5);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(footer->isRefreshing());
    EXPECT_EQ(footer->title(), QString::fromUtf8(LoadMoreFooter::kRefreshingTitle));
    footer->beginRefreshing();
    EXPECT_EQ(loads, 1);
    footer->endRefreshing();
    EXPECT_FALSE(footer->isRefreshing());

    footer->noticeNoMoreData();
    footer->beginRefreshing();
    EXPECT_EQ(loads, 1) << "no more data: nothing to load";
    EXPECT_EQ(footer->title(), QString::fromUtf8(LoadMoreFooter::kNoMoreDataTitle));
}

// The didScroll handler ends the load at the first scroll event that finds the footer loading, as
// a list answered with an empty page would, so the content never grows. The test then expects one
// load per drag, not one for each scroll event while the finger still holds the list past its end.
TEST_F(RefreshControlsTest, ALoadAnsweredWhileTheListIsStillHeldPastItsEndWaitsForTheNextDrag)
{
    scroll->setContentOffset(QPointF(0, 800));
    // The answer comes at once, an empty page: the list stays as long as it was.
    QObject::connect(scroll, &ScrollView::didScroll, footer, [this] {
        if (footer->isRefreshing())
            footer->endRefreshing();
    });
    driver().drag(onScreen(QPointF(180, 500)), onScreen(QPointF(180, 200)), 30);
    advance(0.5);
    EXPECT_EQ(loads, 1) << "one drag, one load";
    driver().drag(onScreen(QPointF(180, 500)), onScreen(QPointF(180, 300)), 30);
    advance(0.5);
    EXPECT_EQ(loads, 2) << "the next drag loads again";
}

// The ways a user brings the footer into view: each loads once.
enum class Reach { Drag, Wheel, Flick };

// The names serve both as test suffixes and in PrintTo; Flick falls out of the switch to the final
// return, so every path returns a string.
std::string nameOf(Reach reach)
{
    switch (reach) {
    case Reach::Drag:
        return "Drag";
    case Reach::Wheel:
        return "Wheel";
    case Reach::Flick:
        break;
    }
    return "Flick";
}

// gtest finds this overload by argument lookup and uses it to print a Reach value in failure
// messages.
void PrintTo(Reach reach, std::ostream* os)
{
    *os << nameOf(reach);
}

// Combines the fixture with a Reach parameter, so the same setup runs once for each way.
class ReachingTheEnd : public RefreshControlsTest, public ::testing::WithParamInterface<Reach> {};

// Offset 500 leaves 400 points to the plain end at 900. The flick's finger moves about 80 points,
// to near 580, well short of the footer, so any load must come from the motion after release; the
// ASSERT stops the case if one came earlier. Three seconds let every way's motion settle.
TEST_P(ReachingTheEnd, LoadsOnceAndAgainOnlyAfterLeavingTheEnd)
{
    scroll->setContentOffset(QPointF(0, 500));
    switch (GetParam()) {
    case Reach::Drag:
        driver().drag(onScreen(QPointF(180, 550)), onScreen(QPointF(180, 50)), 20, corvex::test::DragRelease::AfterRest);
        break;
    case Reach::Wheel:
        driver().turnWheel(scroll, -30);
        break;
    case Reach::Flick:
        driver().flick(onScreen(QPointF(180, 400)), onScreen(QPointF(180, 320)), 40);
        ASSERT_EQ(loads, 0) << "the finger itself brought the end";
        break;
    }
    advance(3.0);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(footer->isRefreshing());
    // An empty answer: the list stays as long, at its end. More notches there ask nothing more.
    footer->endRefreshing();
    // With the view left at its end after an empty answer, more notches downward keep it there and
    // must not ask again.
    driver().turnWheel(scroll, -3);
    advance(1.0);
    EXPECT_EQ(loads, 1) << "the end loaded again without being left";
    // Up a notch and down again is a new arrival.
    driver().turnWheel(scroll, 1);
    driver().turnWheel(scroll, -1);
    advance(1.0);
    // One notch up and back down leaves the end and re-enters it, which counts as a new arrival
    // and loads a second time.
    EXPECT_EQ(loads, 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, ReachingTheEnd, ::testing::Values(Reach::Drag, Reach::Wheel, Reach::Flick),
                         [](const ::testing::TestParamInfo<Reach>& info) { return nameOf(info.param); });

// The footer comes wholly into view without the user scrolling: it loads once, on the next
// turn of the event loop, and not again while nothing changes.
struct InViewCase {
    // change brings the footer wholly into view by acting on the scroll view directly, with no
    // user scrolling.
    const char* name;
    std::function<void(ScrollView*)> change;
};

// Prints only the name, since the std::function member has no printable form.
void PrintTo(const InViewCase& c, std::ostream* os)
{
    *os << c.name;
}

class FooterInViewWithoutAScroll : public RefreshControlsTest, public ::testing::WithParamInterface<InViewCase> {};

// A single processEvents is enough for the load. After endRefreshing with nothing added, setting
// the same size and offset again acts as a relayout; the footer is still in view, but it must not
// load again by itself.
TEST_P(FooterInViewWithoutAScroll, LoadsOnceUntilSomethingChanges)
{
    GetParam().change(scroll);
    corvex::test::processEvents();
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(footer->isRefreshing());
    EXPECT_EQ(footer->title(), QString::fromUtf8(LoadMoreFooter::kRefreshingTitle));
    // Nothing came (a failed load): not asked again by itself, as often as the list is laid out.
    footer->endRefreshing();
    scroll->setContentSize(scroll->contentSize());
    scroll->setContentOffset(scroll->contentOffset());
    advance(1.0);
    EXPECT_EQ(loads, 1) << "a load that added nothing was asked again by itself";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FooterInViewWithoutAScroll,
    ::testing::Values(InViewCase{"AFirstPageShorterThanTheView", [](ScrollView* s) { s->setContentSize(QSizeF(375, 300)); }},
                      InViewCase{"ContentShrunkUnderTheOffset",
                                 [](ScrollView* s) {
                                     // At offset 400 the 600-point view reaches 1000, so shrinking
                                     // the content to 700 leaves the footer's place inside the
                                     // view.
                                     s->setContentOffset(QPointF(0, 400));
                                     s->setContentSize(QSizeF(375, 700));
                                 }},
                      InViewCase{"APlaceTheProgramSetsAtTheEnd", [](ScrollView* s) { s->setContentOffset(s->maximumOffset()); }},
                      InViewCase{"TheViewGrownPastTheContent",
                                 [](ScrollView* s) {
                                     // 560 of content under a view grown to 620 leaves 60 points
                                     // below the content.
                                     s->setContentSize(QSizeF(375, 560));
                                     s->setFrame(QRectF(0, 0, 375, 620));
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A short list whose pages come in: each page that leaves the footer in view loads the next,
// until the content runs past the view's end.
TEST_F(RefreshControlsTest, AShortListLoadsPageAfterPageUntilItFillsTheView)
{
    // A page of 250 leaves 350 below it in the 600-point view, so it loads. Two pages, 500, still
    // leave the footer in view and load again. Three pages, 750, run past the view's end, which
    // leaves loads at 2 and pages at 3.
    constexpr qreal kPage = 250;
    int pages = 1;
    // Each load is answered on the next turn of the loop with one page more.
    onLoad = [&] {
        // Queued, so the answer runs after the action returns instead of inside the footer's own
        // call.
        QMetaObject::invokeMethod(
            footer,
            [&] {
                ++pages;
                scroll->setContentSize(QSizeF(375, kPage * pages));
                footer->endRefreshing();
            },
            Qt::QueuedConnection);
    };
    scroll->setContentSize(QSizeF(375, kPage));
    // waitUntil runs the loop until the third page is in and the footer is idle; the extra
    // processEvents gives any wrong further load a chance to show before the counts are read.
    ASSERT_TRUE(corvex::test::waitUntil([&] { return pages == 3 && !footer->isRefreshing(); })) << pages << " pages";
    corvex::test::processEvents(20);
    EXPECT_EQ(loads, 2) << "pages of 250 in a 600-point view: the third page ends past the view";
    EXPECT_EQ(pages, 3);
}

// Out of sight the footer is not in view: a hidden list, or one clipped away by what holds it (a
// page beside a pager's), loads nothing until it comes on the screen.
TEST_F(RefreshControlsTest, AListOutOfSightLoadsOnceItComesOnTheScreen)
{
    // Content of 300 would put the footer in view, but a hidden list must not load. Moved to x
    // 375, past its own width, the list is shown but clipped away, and it loads only back at x 0.
    scroll->setHidden(true);
    scroll->setContentSize(QSizeF(375, 300));
    advance(1.0);
    EXPECT_EQ(loads, 0) << "a hidden list loaded";
    scroll->setFrame(QRectF(375, 0, 375, 600)); // beside its holder, as a pager's next page
    scroll->setHidden(false);
    advance(1.0);
    EXPECT_EQ(loads, 0) << "a list clipped away loaded";
    scroll->setFrame(QRectF(0, 0, 375, 600));
    advance(1.0);
    EXPECT_EQ(loads, 1);
}

// A load the list refuses within its action (it is busy with a refresh) asked nothing: it is
// asked again at the next change, here the refresh's end moving the list back.
TEST_F(RefreshControlsTest, ALoadRefusedAtOnceIsAskedAgainAtTheNextChange)
{
    // While busy, the action ends the load at once, so the footer is idle right after and must not
    // retry in a loop. Moving to -20 and back is the change that lets the next attempt load.
    bool busy = true;
    onLoad = [&] {
        if (busy)
            footer->endRefreshing();
    };
    scroll->setContentSize(QSizeF(375, 300));
    advance(1.0);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(footer->isRefreshing());
    advance(1.0);
    EXPECT_EQ(loads, 1) << "a refused load was asked again in a loop";
    busy = false;
    scroll->setContentOffset(QPointF(0, -20));
    scroll->setContentOffset(QPointF(0, 0));
    advance(1.0);
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(footer->isRefreshing());
}

TEST_F(RefreshControlsTest, AnEmptyListShowsNoLoadMoreTitle)
{
    // With no content the footer shows no idle title and asks for nothing; once the content
    // returns, the title appears.
    scroll->setContentSize(QSizeF(375, 0));
    corvex::test::processEvents();
    EXPECT_FALSE(driver().findByText(QString::fromUtf8(LoadMoreFooter::kIdleTitle)));
    EXPECT_EQ(loads, 0) << "an empty list has nothing to load more of";
    scroll->setContentSize(QSizeF(375, 1500));
    corvex::test::processEvents();
    EXPECT_TRUE(driver().findByText(QString::fromUtf8(LoadMoreFooter::kIdleTitle)));
}

TEST_F(RefreshControlsTest, AHiddenFooterTakesNoRoomAndNeverLoads)
{
    // The footer's height belongs to the scrollable range: hiding it lowers the maximum offset by
    // kHeight and stops beginRefreshing, and showing it restores both.
    const qreal withFooter = scroll->maximumOffset().y();
    footer->setFooterHidden(true);
    EXPECT_DOUBLE_EQ(scroll->maximumOffset().y(), withFooter - LoadMoreFooter::kHeight);
    footer->beginRefreshing();
    EXPECT_EQ(loads, 0);
    footer->setFooterHidden(false);
    EXPECT_DOUBLE_EQ(scroll->maximumOffset().y(), withFooter);
    footer->beginRefreshing();
    EXPECT_EQ(loads, 1);
}

class TextLayerAnimationTest : public corvex::test::AppTest {};

// The label's centre starts at (-50, 30), and start moves x to 425 at once. Over 10 seconds it
// moves linearly through 475 points, so after a quarter of that time x is near 425 - 118.75 =
// 306.25, while y stays 30. By 10.1 seconds it rests at -50 and the completion has run once with
// true; a later stop calls nothing.
TEST_F(TextLayerAnimationTest, MovesLinearlyAndCompletesOnceAtTheEnd)
{
    Label layer(QRectF(-100, 10, 100, 40));
    QList<bool> completions;
    TextLayerAnimation animation(&layer, 425, -50, 10.0, [&](bool finished) { completions.append(finished); });
    animation.start();
    EXPECT_DOUBLE_EQ(layer.center().x(), 425);
    advance(2.5);
    EXPECT_NEAR(layer.center().x(), 425 - 475 * 0.25, 1.0);
    EXPECT_NEAR(layer.center().y(), 30, 1e-9);
    advance(7.6);
    EXPECT_DOUBLE_EQ(layer.center().x(), -50);
    EXPECT_EQ(completions, QList<bool>{true});
    EXPECT_FALSE(animation.isRunning());
    animation.stop();
    EXPECT_EQ(completions.size(), 1);
}

// Stopping midway calls the completion once with false and leaves the label where it was; further
// time neither moves it nor calls again.
TEST_F(TextLayerAnimationTest, StoppingRunsTheCompletionTooAndTheLayerStays)
{
    Label layer(QRectF(0, 0, 100, 40));
    QList<bool> completions;
    TextLayerAnimation animation(&layer, 400, -50, 10.0, [&](bool finished) { completions.append(finished); });
    animation.start();
    advance(1.0);
    const qreal where = layer.center().x();
    animation.stop();
    EXPECT_EQ(completions, QList<bool>{false});
    advance(2.0);
    EXPECT_DOUBLE_EQ(layer.center().x(), where);
    EXPECT_EQ(completions.size(), 1);
}

// Deleting the label while the animation runs ends it by the next advance, with the completion
// called once with false.
TEST_F(TextLayerAnimationTest, ALayerThatGoesAwayEndsTheAnimation)
{
    auto* layer = new Label(QRectF(0, 0, 100, 40));
    QList<bool> completions;
    TextLayerAnimation animation(layer, 400, -50, 10.0, [&](bool finished) { completions.append(finished); });
    animation.start();
    delete layer;
    advance(0.5);
    EXPECT_EQ(completions, QList<bool>{false});
}

} // namespace
