/*
 * Tests HotsHeaderView on a header built by hand, the way its owners fill it: one picture page,
 * one pager key and one title per entry. The test clock drives the header's turning timer, so each
 * test checks the page, title, time label and strip after exact intervals. The cases cover turning
 * and wrapping, one or no titles, a drag that pauses turning, pages outside the titles, the timer
 * going away with the header, and a title that needs two lines.
 */
#include "guide/hots/HotsHeaderView.h"
#include "platform/core/Scheduler.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PatternPageControl.h"
#include "tests/support/TestSupport.h"

#include <QFontMetricsF>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One picture page is kWidth by kHeight. Page i sits at x = i * kWidth in the scroll view, so an
// offset of 2 * kWidth shows the third page.
constexpr qreal kWidth = 309;
constexpr qreal kHeight = 155;

class HotsHeaderViewTest : public corvex::test::AppTest {
protected:
    // A header with one picture page per title, filled the way its owners fill it.
    std::unique_ptr<HotsHeaderView> headerWith(const QStringList& titles)
    {
        auto header = std::make_unique<HotsHeaderView>(QRectF(0, 0, kWidth, kHeight));
        QString pattern;
        for (int i = 0; i < titles.size(); ++i) {
            // The keys 'a', 'b', 'c' and so on give each page its own character in the pager
            // pattern. The same two dot images are set for every key.
            const QChar key(QLatin1Char(char('a' + i)));
            pattern.append(key);
            header->pagerView()->setImage(key, ImageView::imageNamed(QStringLiteral("icon_pagecontrol_dot")),
                                          ImageView::imageNamed(QStringLiteral("icon_pagecontrol_dot_hl")));
            // The pictures lie side by side. The content size set below covers all of them, so a
            // scroll can reach every page.
            header->topScrollView()->addSubview(new ImageView(QRectF(i * kWidth, 0, kWidth, kHeight)));
        }
        header->pagerView()->setPattern(pattern);
        header->topScrollView()->setContentSize(QSizeF(titles.size() * kWidth, kHeight));
        header->setTitles(titles);
        return header;
    }

    // Moves the test clock on by the given seconds. The header's turning timer fires from this
    // clock.
    static void turnFor(double seconds) { corvex::test::advance(seconds); }
};

} // namespace

TEST_F(HotsHeaderViewTest, ThreePagesTurnEveryThreeSecondsAndWrap)
{
    const auto header = headerWith({QStringLiteral("热播剧场"), QStringLiteral("王牌综艺"), QStringLiteral("体育赛事")});
    // This time text is set before updatePager and must be gone afterwards.
    header->timeLabel()->setText(QStringLiteral("20:00"));
    header->updatePager();
    ASSERT_TRUE(header->isTimerRunning());
    EXPECT_FALSE(header->pagerView()->isHidden());
    EXPECT_EQ(header->titleLabel()->text(), QStringLiteral("热播剧场"));
    EXPECT_TRUE(header->timeLabel()->text().isEmpty());

    // These are the pages after each three-second tick: 1, 2, a wrap back to 0, then 1. The titles
    // follow the same order.
    const int expected[] = {1, 2, 0, 1};
    const char* titles[] = {"王牌综艺", "体育赛事", "热播剧场", "王牌综艺"};
    for (int i = 0; i < 4; ++i) {
        // The time label is filled again before every step, so each turn is checked to clear it.
        header->timeLabel()->setText(QStringLiteral("21:30"));
        // 2.9 s is just short of a tick, so the page must still be the previous one (page 0 before
        // the first tick).
        turnFor(2.9);
        EXPECT_EQ(header->pagerView()->currentPage(), i == 0 ? 0 : expected[i - 1]) << "turned early at step " << i;
        turnFor(0.1);
        EXPECT_EQ(header->pagerView()->currentPage(), expected[i]) << "step " << i;
        EXPECT_EQ(header->titleLabel()->text(), QString::fromUtf8(titles[i]));
        EXPECT_TRUE(header->timeLabel()->text().isEmpty()) << "step " << i;
    }
    // The last turn went to page 1. Once the scroll has settled, the pictures are offset by one
    // page width, 309.
    turnFor(ScrollView::kSettleDuration + 0.1);
    EXPECT_DOUBLE_EQ(header->topScrollView()->contentOffset().x(), kWidth);
}

TEST_F(HotsHeaderViewTest, OneTitleHidesTheIndicatorAndStopsAtTheFirstTick)
{
    const auto header = headerWith({QStringLiteral("体育赛事")});
    header->updatePager();
    EXPECT_TRUE(header->pagerView()->isHidden());
    EXPECT_TRUE(header->isTimerRunning());
    // After one interval a single page does not turn: the timer stops instead, and the page stays
    // at 0.
    turnFor(HotsHeaderView::kTurnInterval);
    EXPECT_FALSE(header->isTimerRunning());
    EXPECT_EQ(header->pagerView()->currentPage(), 0);
}

TEST_F(HotsHeaderViewTest, NoTitlesSetsThePageOnlyAndStartsNothing)
{
    const auto header = headerWith({});
    // The pager is hidden first. With no titles, updatePager must leave it hidden, keep page 0 and
    // start no timer.
    header->pagerView()->setHidden(true);
    header->updatePager();
    EXPECT_FALSE(header->isTimerRunning());
    EXPECT_TRUE(header->pagerView()->isHidden());
    EXPECT_EQ(header->pagerView()->currentPage(), 0);
}

TEST_F(HotsHeaderViewTest, DraggingStopsTurningAndRestResumesOnTheShownPage)
{
    const auto header = headerWith({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
    header->updatePager();
    ScrollView* pictures = header->topScrollView();
    // Starting a drag through the pictures' delegate stops the timer. Ten seconds on the clock
    // then turn nothing.
    pictures->delegate()->scrollViewWillBeginDragging(pictures);
    EXPECT_FALSE(header->isTimerRunning());
    turnFor(10);
    EXPECT_EQ(header->pagerView()->currentPage(), 0);

    // A scroll view other than the pictures is not heard.
    ScrollView other(QRectF(0, 0, 10, 10));
    // The delegate checks which scroll view sent the end. The end of another view must not start
    // the turning again.
    pictures->delegate()->scrollViewDidEndDecelerating(&other);
    EXPECT_FALSE(header->isTimerRunning());

    // The drag ends with the pictures resting at 2 * kWidth, so the page becomes 2 and the title
    // 三. The next tick wraps the page to 0.
    pictures->setContentOffset(QPointF(2 * kWidth, 0));
    pictures->delegate()->scrollViewDidEndDragging(pictures, false);
    EXPECT_TRUE(header->isTimerRunning());
    EXPECT_EQ(header->pagerView()->currentPage(), 2);
    EXPECT_EQ(header->titleLabel()->text(), QStringLiteral("三"));
    turnFor(HotsHeaderView::kTurnInterval);
    EXPECT_EQ(header->pagerView()->currentPage(), 0);
}

TEST_F(HotsHeaderViewTest, PagesOutsideTheTitlesChangeNothing)
{
    const auto header = headerWith({QStringLiteral("热播剧场"), QStringLiteral("王牌综艺")});
    // Page 1 is shown first. Its title and time text are the state that pages outside the titles
    // must leave unchanged.
    header->updateLabelOfPage(1);
    header->timeLabel()->setText(QStringLiteral("20:00"));
    const QRectF timeFrame = header->timeLabel()->frame();
    // -1 and 2 lie just outside pages 0 and 1 of the two titles.
    for (const int page : {-1, 2}) {
        header->updateLabelOfPage(page);
        EXPECT_EQ(header->titleLabel()->text(), QStringLiteral("王牌综艺")) << page;
        EXPECT_EQ(header->timeLabel()->text(), QStringLiteral("20:00")) << page;
        EXPECT_EQ(header->timeLabel()->frame(), timeFrame) << page;
    }
    // The time text sits 5 points after the title's own width.
    EXPECT_GT(timeFrame.x(), header->titleLabel()->frame().x() + 5);
    EXPECT_LT(timeFrame.x(), header->titleLabel()->frame().x() + 100);
}

TEST_F(HotsHeaderViewTest, TheTimerEndsWithTheHeader)
{
    auto header = headerWith({QStringLiteral("一"), QStringLiteral("二")});
    header->updatePager();
    // The scheduler's pending count drops by exactly one when the header is destroyed, so the
    // header's timer goes away with it.
    const int pending = Scheduler::instance().pendingCount();
    header.reset();
    EXPECT_EQ(Scheduler::instance().pendingCount(), pending - 1);
    turnFor(HotsHeaderView::kTurnInterval * 2); // nothing left to call into the gone header
}

// A title too long for the strip's one line is shown whole on two, the strip grown upwards over
// the picture (its bottom stays); the next, short title brings the strip back to one line.
TEST_F(HotsHeaderViewTest, ALongTitleTakesTwoLinesOnAHigherStrip)
{
    const QString longTitle = QStringLiteral("探访冰雪大世界：游客体验百米冰滑梯（3）");
    const auto header = headerWith({longTitle, QStringLiteral("王牌综艺")});
    header->updatePager();
    Label* title = header->titleLabel();
    ASSERT_EQ(title->text(), longTitle);
    // This checks the premise: if the font fits the title on one line, the two-line checks prove
    // nothing.
    ASSERT_GT(QFontMetricsF(title->font()).horizontalAdvance(longTitle), title->frame().width()) << "the title fits one line";
    QStringList shown = title->displayedLines();
    EXPECT_EQ(shown.size(), 2);
    // The shown lines, joined and with spaces removed, must give the whole title, so nothing was
    // cut off.
    EXPECT_EQ(shown.join(QString()).remove(QLatin1Char(' ')), longTitle);
    // The 0.5 allows for rounding between the frame height and the measured text height.
    EXPECT_GE(title->frame().height() + 0.5, title->textSize(title->frame().width()).height());
    // The strip grows upwards: its bottom stays at kHeight, its height goes above kStripHeight,
    // and its top is level with the title.
    EXPECT_DOUBLE_EQ(header->bottomView()->frame().bottom(), kHeight);
    EXPECT_GT(header->bottomView()->frame().height(), HotsHeaderView::kStripHeight);
    EXPECT_DOUBLE_EQ(header->bottomView()->frame().top(), title->frame().top());

    // One tick later the short title brings the strip back to kStripHeight, with the same bottom.
    turnFor(HotsHeaderView::kTurnInterval);
    ASSERT_EQ(title->text(), QStringLiteral("王牌综艺"));
    EXPECT_DOUBLE_EQ(header->bottomView()->frame().height(), HotsHeaderView::kStripHeight);
    EXPECT_DOUBLE_EQ(header->bottomView()->frame().bottom(), kHeight);
}
