// A list released while moving glides on and slows down as on a phone, bounces at its ends and
// stops under a finger; the wheel moves the desktop's lines of rows a notch and a touchpad moves
// it by its pixels. Driven through real mouse and wheel events on the window, on the virtual
// clock.
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TextRows.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using corvex::test::advance;
using corvex::test::DragRelease;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr qreal kRow = 90; // a channel row of the live list

// Counts what the list tells its delegate.
struct GlideLog final : TableViewDelegate {
    int endedDragging = 0;
    int endedWithGlide = 0;
    int endedDecelerating = 0;
    void scrollViewDidEndDragging(ScrollView*, bool decelerate) override
    {
        ++endedDragging;
        endedWithGlide += decelerate ? 1 : 0;
    }
    void scrollViewDidEndDecelerating(ScrollView*) override { ++endedDecelerating; }
};

class ScrollGlide : public corvex::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        list = new TableView(window()->bounds());
        list->setName(QStringLiteral("channels"));
        list->setRowHeight(kRow);
        list->setDataSource(&rows);
        list->setDelegate(&log);
        window()->addSubview(list);
        list->reloadData();
    }

    [[nodiscard]] QPointF at(qreal yFraction) const
    {
        return list->mapTo(window(), QPointF(list->width() / 2, list->height() * yFraction));
    }
    // A flick upwards (the content moves up, showing what lies below) over `distance` points.
    void flickUp(qreal distance, int milliseconds = 100)
    {
        driver().flick(at(0.8), at(0.8) - QPointF(0, distance), milliseconds);
    }
    [[nodiscard]] qreal offset() const { return list->contentOffset().y(); }
    // The offsets of the next frames of the clock.
    std::vector<qreal> frames(int count)
    {
        std::vector<qreal> seen;
        for (int i = 0; i < count; ++i) {
            advance(kFrame);
            seen.push_back(offset());
        }
        return seen;
    }

    corvex::test::TextRows rows{1001, QStringLiteral("频道%1")};
    GlideLog log;
    TableView* list = nullptr;
};

TEST_F(ScrollGlide, AFlickGlidesOnAndSlowsDownUntilItStops)
{
    flickUp(420);
    const qreal released = offset();
    EXPECT_GT(released, 300);
    EXPECT_TRUE(list->isDecelerating());
    EXPECT_EQ(log.endedWithGlide, 1);

    const std::vector<qreal> seen = frames(30);
    // Every frame moves on, each by less than the one before.
    qreal previous = released;
    qreal lastStep = 1e9;
    for (const qreal y : seen) {
        const qreal step = y - previous;
        EXPECT_GT(step, 0);
        EXPECT_LT(step, lastStep + 0.01);
        lastStep = step;
        previous = y;
    }
    advance(5.0);
    EXPECT_FALSE(list->isDecelerating());
    EXPECT_EQ(log.endedDecelerating, 1);
    // The release speed (about 4,400 points a second) over the glide's time constant.
    const qreal glided = offset() - released;
    const double speed = 420 / 0.096;
    EXPECT_NEAR(glided, speed * ScrollView::glideTimeConstant(speed), 400);
    // Where it stopped, the rows are laid out.
    EXPECT_FALSE(list->visibleCells().isEmpty());
}

struct ReleaseCase {
    const char* name;
    // The finger's way (points, upwards positive) and its time; how it lifts.
    qreal distance;
    int milliseconds;
    DragRelease release;
    bool glides;
};

class ReleaseKinds : public ScrollGlide, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseKinds, DecideWhetherTheListGlides)
{
    const ReleaseCase& c = GetParam();
    list->setContentOffset(QPointF(0, 20000));
    const int steps = std::max(1, c.milliseconds / 16);
    driver().drag(at(0.5) + QPointF(0, c.distance / 2), at(0.5) - QPointF(0, c.distance / 2), steps, c.release);
    const qreal released = offset();
    advance(8.0);
    EXPECT_EQ(list->isDecelerating(), false);
    if (c.glides)
        EXPECT_GT(std::abs(offset() - released), std::abs(c.distance) / 2) << "glided " << offset() - released;
    else
        EXPECT_EQ(offset(), released);
    // Gliding, the content goes on the way the finger went.
    if (c.glides)
        EXPECT_EQ(offset() > released, c.distance > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Releases, ReleaseKinds,
    ::testing::Values(ReleaseCase{"QuickUp", 300, 96, DragRelease::Moving, true},
                      ReleaseCase{"QuickDown", -300, 96, DragRelease::Moving, true},
                      ReleaseCase{"RestedBeforeLifting", 300, 96, DragRelease::AfterRest, false},
                      // 40 points in a second: slower than a flick.
                      ReleaseCase{"Slow", 40, 1008, DragRelease::Moving, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollGlide, AFlickHeldAtItsPressGlidesAtTheSpeedOfItsMoves)
{
    // The finger rests at the press (70 ms) and then whips 400 points upwards in four moves
    // 10 ms apart, lifting while moving: the speed it let go at is 10,000 points a second.
    QWindow* handle = window()->windowHandle();
    const QPoint from = at(0.8).toPoint();
    constexpr int kMoves = 4;
    constexpr int kStep = 100;
    constexpr int kHeldMs = 70;
    constexpr int kMoveMs = 10;
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    for (int i = 1; i <= kMoves; ++i)
        QTest::mouseMove(handle, from - QPoint(0, kStep * i), i == 1 ? kHeldMs + kMoveMs : kMoveMs);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from - QPoint(0, kStep * kMoves), 1);
    ASSERT_TRUE(list->isDecelerating());
    EXPECT_NEAR(list->glideVelocity().y(), 10000, 500) << "the rest at the press is not part of the flick's speed";
}

TEST_F(ScrollGlide, APressStopsTheGlideWhereItIs)
{
    flickUp(420);
    advance(0.1);
    ASSERT_TRUE(list->isDecelerating());
    QWindow* handle = window()->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, at(0.5).toPoint());
    const qreal held = offset();
    EXPECT_FALSE(list->isDecelerating());
    advance(1.0);
    EXPECT_EQ(offset(), held);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at(0.5).toPoint(), 300);
    advance(1.0);
    EXPECT_EQ(offset(), held);
}

TEST_F(ScrollGlide, AFlickWhileGlidingAddsToTheGlide)
{
    flickUp(420);
    const qreal single = [&] {
        const qreal from = offset();
        advance(5.0);
        return offset() - from;
    }();
    flickUp(420);
    advance(0.15);
    const qreal from = offset();
    flickUp(420);
    EXPECT_GT(list->glideVelocity().y(), 4200 * 1.2) << "the second flick carries the first's speed";
    advance(5.0);
    EXPECT_GT(offset() - from, single * 1.3);
}

TEST_F(ScrollGlide, TenFlicksReachTheEndOfAThousandChannels)
{
    // Quick flicks of most of the list's height (the finger's way in a twentieth of a second),
    // each once the one before has slowed down.
    const qreal end = list->maximumOffset().y();
    ASSERT_GT(end, 990 * kRow);
    int flicks = 0;
    while (flicks < 10 && offset() < end) {
        flickUp(list->height() * 0.6, 48);
        ++flicks;
        advance(0.6);
    }
    advance(5.0);
    EXPECT_EQ(offset(), end) << "after " << flicks << " flicks";
}

struct EndCase {
    const char* name;
    bool bounces;
};

class GlideAtTheEnd : public ScrollGlide, public ::testing::WithParamInterface<EndCase> {};

TEST_P(GlideAtTheEnd, RunsPastOnlyWhenTheListBouncesAndComesBack)
{
    list->setBounces(GetParam().bounces);
    const qreal end = list->maximumOffset().y();
    list->setContentOffset(QPointF(0, end - 600));
    flickUp(300);
    qreal furthest = offset();
    for (const qreal y : frames(60))
        furthest = std::max(furthest, y);
    if (GetParam().bounces) {
        EXPECT_GT(furthest, end + 5);
        EXPECT_LT(furthest, end + list->height() / 4);
    } else {
        EXPECT_EQ(furthest, end);
    }
    advance(2.0);
    EXPECT_EQ(offset(), end);
    EXPECT_EQ(list->contentView()->frame().top(), -end);
    EXPECT_FALSE(list->isDecelerating());
    EXPECT_EQ(log.endedDecelerating, 1);
}

INSTANTIATE_TEST_SUITE_P(Ends, GlideAtTheEnd, ::testing::Values(EndCase{"Bouncing", true}, EndCase{"Stopping", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollGlide, AWheelNotchMovesTheDesktopsLinesOfRows)
{
    const int lines = QGuiApplication::styleHints()->wheelScrollLines();
    ASSERT_GT(lines, 0);
    driver().turnWheel(list, -1);
    EXPECT_EQ(offset(), lines * kRow);
    driver().turnWheel(list, -2);
    EXPECT_EQ(offset(), 3 * lines * kRow);
    driver().turnWheel(list, 1);
    EXPECT_EQ(offset(), 2 * lines * kRow);
}

TEST_F(ScrollGlide, ATouchpadScrollsByItsPixels)
{
    driver().scrollPixels(list, QPoint(0, -7), 5);
    EXPECT_EQ(offset(), 35);
    driver().scrollPixels(list, QPoint(0, 3));
    EXPECT_EQ(offset(), 32);
}

TEST_F(ScrollGlide, TheWheelStopsAGlide)
{
    flickUp(420);
    advance(0.1);
    driver().turnWheel(list, -1);
    const qreal wheeled = offset();
    EXPECT_FALSE(list->isDecelerating());
    advance(1.0);
    EXPECT_EQ(offset(), wheeled);
}

} // namespace
