// The window at sizes other than the phone's: the layout (in points) is drawn as large as fits
// with its proportions kept, centred, the margin in the screen's colour; a tap, a drag and the
// wheel land on what is drawn under them; the margin follows what is shown after every change,
// without stripes of text cut by the content's edge. And the strip at the top shows the clock's
// time.
// Driven through real mouse events on the window; the sizes are what a user's window manager
// gives the window.
#include "platform/core/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenTypes.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

using corvex::test::DragRelease;

namespace {

const QColor kScreenColour(208, 240, 208);
const QColor kKeyColour(220, 30, 30);
// The screen's foot, a band of another colour: a margin beside it goes on in that colour.
const QColor kFootColour(30, 60, 200);
const QRectF kFootFrame(0, 600, 375, 67);
// Where the key and the list lie, in points.
const QRectF kKeyFrame(100, 300, 80, 40);
const QRectF kListFrame(0, 400, 375, 200);

struct WindowSizeCase {
    const char* name;
    QSize pixels;
};

class WindowSizes : public corvex::test::ScreenTest, public ::testing::WithParamInterface<WindowSizeCase> {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        auto* screen = new View(window()->bounds());
        screen->setBackgroundColor(kScreenColour);
        window()->addSubview(screen);
        key = new Button(kKeyFrame);
        key->setBackgroundColor(kKeyColour);
        screen->addSubview(key);
        key->addTarget(ControlEvent::TouchUpInside, [this](Control*) { ++fired; });
        list = new ScrollView(kListFrame);
        list->setContentSize(QSizeF(kListFrame.width(), 2000));
        screen->addSubview(list);
        auto* foot = new View(kFootFrame);
        foot->setBackgroundColor(kFootColour);
        screen->addSubview(foot);
        window()->resize(GetParam().pixels);
        corvex::test::processEvents(10);
    }

    // Where a point of the layout is to be drawn in a window of the case's size, worked out
    // from the size alone: scaled to fit, centred.
    [[nodiscard]] static QPointF pixelOf(const QPointF& point)
    {
        const QSize size = GetParam().pixels;
        const qreal scale = std::min(size.width() / 375.0, size.height() / 667.0);
        const QPointF origin((size.width() - 375 * scale) / 2, (size.height() - 667 * scale) / 2);
        return origin + point * scale;
    }

    [[nodiscard]] static QColor colourAt(const QImage& picture, const QPointF& pixel)
    {
        return picture.pixelColor(pixel.toPoint());
    }

    Button* key = nullptr;
    ScrollView* list = nullptr;
    int fired = 0;
};

TEST_P(WindowSizes, DrawsTheLayoutScaledToFitWithAMarginInTheScreensColour)
{
    ASSERT_EQ(window()->size(), GetParam().pixels);
    const QImage picture = window()->grab().toImage();
    (void)corvex::test::grabPng(window(), QStringLiteral("window-%1").arg(QString::fromLatin1(GetParam().name)));
    EXPECT_EQ(colourAt(picture, pixelOf(kKeyFrame.center())), kKeyColour) << "the key is not drawn where its points are";
    EXPECT_EQ(colourAt(picture, pixelOf(kKeyFrame.center() - QPointF(kKeyFrame.width() / 2 + 4, 0))), kScreenColour)
        << "the key is drawn larger than its points";
    EXPECT_EQ(colourAt(picture, pixelOf(kKeyFrame.center() + QPointF(kKeyFrame.width() / 2 + 4, 0))), kScreenColour)
        << "the key is drawn larger than its points";
    // Every edge of the window, the margin's too, goes on as the screen's edge beside it: the
    // screen's colour, the foot's beside the foot, nothing black.
    const QSize size = GetParam().pixels;
    const int footY = pixelOf(kFootFrame.center()).toPoint().y();
    const struct {
        QPoint at;
        QColor colour;
    } edges[] = {{QPoint(0, size.height() / 2), kScreenColour},
                 {QPoint(size.width() - 1, size.height() / 2), kScreenColour},
                 {QPoint(size.width() / 2, 0), kScreenColour},
                 {QPoint(0, footY), kFootColour},
                 {QPoint(size.width() - 1, footY), kFootColour},
                 {QPoint(size.width() / 2, size.height() - 1), kFootColour}};
    for (const auto& edge : edges)
        EXPECT_EQ(picture.pixelColor(edge.at), edge.colour) << "at " << edge.at.x() << ", " << edge.at.y();
}

TEST_P(WindowSizes, ATapLandsOnTheKeyDrawnUnderItAndNotBesideIt)
{
    ASSERT_TRUE(driver().tapAt(window(), pixelOf(kKeyFrame.center() - QPointF(kKeyFrame.width() / 2 + 4, 0))));
    corvex::test::processEvents(10);
    EXPECT_EQ(fired, 0) << "a tap beside the drawn key fired it";
    ASSERT_TRUE(driver().tapAt(window(), pixelOf(kKeyFrame.center() + QPointF(kKeyFrame.width() / 2 - 4, 0))));
    corvex::test::processEvents(10);
    EXPECT_EQ(fired, 1) << "a tap on the drawn key did not fire it";
}

TEST_P(WindowSizes, ADragMovesTheListByThePointsTheFingerMovedOverIt)
{
    // 100 points in 8 moves: the first one, past the slop, tells a drag from a tap; the list
    // follows the finger from there, 87.5 points.
    constexpr int kMoves = 8;
    driver().drag(pixelOf(QPointF(187, 560)), pixelOf(QPointF(187, 460)), kMoves, DragRelease::AfterRest);
    corvex::test::advance(1);
    corvex::test::processEvents(10);
    EXPECT_NEAR(list->contentOffset().y(), 100.0 - 100.0 / kMoves, 2) << "the content does not stay under the finger";
}

TEST_P(WindowSizes, TheWheelScrollsTheListOnlyOverWhereItIsDrawn)
{
    driver().turnWheelAt(window(), pixelOf(QPointF(187, 380)), -2);
    corvex::test::advance(1);
    corvex::test::processEvents(10);
    EXPECT_EQ(list->contentOffset().y(), 0) << "the wheel above the drawn list scrolled it";
    driver().turnWheelAt(window(), pixelOf(QPointF(187, 420)), -2);
    corvex::test::advance(1);
    corvex::test::processEvents(10);
    EXPECT_GT(list->contentOffset().y(), 0) << "the wheel over the drawn list did not scroll it";
}

INSTANTIATE_TEST_SUITE_P(WindowAt, WindowSizes,
                         ::testing::Values(WindowSizeCase{"Phone", QSize(375, 667)}, WindowSizeCase{"Tall", QSize(540, 960)},
                                           WindowSizeCase{"Wide", QSize(900, 600)}, WindowSizeCase{"Small", QSize(250, 400)},
                                           WindowSizeCase{"Maximised", QSize(1280, 1000)},
                                           // What a 1280 x 1024 screen at QT_SCALE_FACTOR=2 opens: a margin of a pixel or two.
                                           WindowSizeCase{"ScaledTwiceOpening", QSize(287, 512)}),
                         [](const ::testing::TestParamInfo<WindowSizeCase>& info) { return std::string(info.param.name); });

struct RoomCase {
    const char* name;
    QSize room;
    QSize opens;
};

class WindowOpening : public ::testing::TestWithParam<RoomCase> {};

TEST_P(WindowOpening, OpensAtThePhonesSizeOrAsLargeAsTheRoomLets)
{
    EXPECT_EQ(Window::openingSize(QSizeF(375, 667), GetParam().room), GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, WindowOpening,
    ::testing::Values(RoomCase{"Plenty", QSize(1920, 1080), QSize(375, 667)}, RoomCase{"Exact", QSize(375, 667), QSize(375, 667)},
                      // 1280 x 1024 at QT_SCALE_FACTOR=2.
                      RoomCase{"ScaledTwice", QSize(640, 512), QSize(287, 512)},
                      // 1920 x 1080 at 150 % with a panel.
                      RoomCase{"LaptopAt150", QSize(1280, 690), QSize(375, 667)},
                      RoomCase{"LaptopAt200", QSize(960, 510), QSize(286, 510)},
                      RoomCase{"Narrow", QSize(300, 1000), QSize(300, 533)}),
    [](const ::testing::TestParamInfo<RoomCase>& info) { return std::string(info.param.name); });

// Where the window opens is the window manager's choice: the app gives it a size and no
// position of its own (a position set by the app is one a window manager keeps, and at 0,0 it
// put the title bar above the screen), whatever size it is given later.
class WindowPlace : public corvex::test::ScreenTest {};

TEST_F(WindowPlace, TheWindowHasNoPositionOfItsOwn)
{
    ASSERT_TRUE(window()->isVisible());
    EXPECT_FALSE(window()->testAttribute(Qt::WA_Moved)) << "the window was placed by the app when it opened";
    window()->resize(540, 960);
    window()->setFrame(window()->bounds());
    corvex::test::processEvents(10);
    EXPECT_FALSE(window()->testAttribute(Qt::WA_Moved)) << "the window was placed by the app when its size changed";
}

// The margins of a window wider than the layout go on as the content's edges look now: after
// every change of what is shown (a view over the screen taken away or hidden, a screen gone
// back from), not only after a resize or an overlay.
const QColor kCoverColour(60, 60, 60);
const QSize kWideWindow(900, 600);

struct MarginChangeCase {
    const char* name;
    // Shows a screen of kScreenColour with something of kCoverColour over its whole width in the
    // window, and returns what the user does to take that away again.
    std::function<std::function<void(corvex::test::ScreenDriver&)>(Window*)> show;
};

class WindowMargins : public corvex::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        window()->resize(kWideWindow);
        settle();
    }

    static void settle()
    {
        corvex::test::processEvents(10);
        corvex::test::advance(1);
        corvex::test::processEvents(10);
    }

    // The margin's colour beside the content's middle, left and right.
    [[nodiscard]] std::pair<QColor, QColor> marginsBesideTheMiddle() const
    {
        const QImage picture = window()->grab().toImage();
        const int y = picture.height() / 2;
        return {picture.pixelColor(4, y), picture.pixelColor(picture.width() - 5, y)};
    }
};

class WindowMarginChange : public WindowMargins, public ::testing::WithParamInterface<MarginChangeCase> {};

TEST_P(WindowMarginChange, TheMarginsFollowWhatIsShownAfterTheChange)
{
    const auto change = GetParam().show(window());
    settle();
    ASSERT_NE(window()->contentPixels(), window()->rect()) << "no margin beside the content";
    EXPECT_EQ(marginsBesideTheMiddle(), std::make_pair(kCoverColour, kCoverColour)) << "the margins do not follow what came on screen";
    change(driver());
    settle();
    (void)corvex::test::grabPng(window(), QStringLiteral("window-margins-%1").arg(QString::fromLatin1(GetParam().name)));
    EXPECT_EQ(marginsBesideTheMiddle(), std::make_pair(kScreenColour, kScreenColour)) << "the margins keep what has gone";
}

View* screenOfColour(Window* window, const QColor& colour)
{
    auto* screen = new View(window->bounds());
    screen->setBackgroundColor(colour);
    window->addSubview(screen);
    return screen;
}

View* coverOver(View* screen)
{
    // As the accessory chooser lies over the home: a view of the screen's own, not an overlay.
    auto* cover = new View(screen->bounds());
    cover->setBackgroundColor(kCoverColour);
    screen->addSubview(cover);
    return cover;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WindowMarginChange,
    ::testing::Values(MarginChangeCase{"ACoverTakenAway",
                                       [](Window* window) -> std::function<void(corvex::test::ScreenDriver&)> {
                                           View* cover = coverOver(screenOfColour(window, kScreenColour));
                                           return [cover](corvex::test::ScreenDriver&) {
                                               cover->removeFromSuperview();
                                               cover->deleteLater();
                                           };
                                       }},
                      MarginChangeCase{"ACoverHidden",
                                       [](Window* window) -> std::function<void(corvex::test::ScreenDriver&)> {
                                           View* cover = coverOver(screenOfColour(window, kScreenColour));
                                           return [cover](corvex::test::ScreenDriver&) { cover->setHidden(true); };
                                       }},
                      MarginChangeCase{"BackFromAPushedScreen",
                                       [](Window* window) -> std::function<void(corvex::test::ScreenDriver&)> {
                                           auto* home = new ViewController;
                                           home->view()->setBackgroundColor(kScreenColour);
                                           auto* navigation = new NavigationController(home);
                                           window->setRootViewController(navigation);
                                           auto* detail = new ViewController;
                                           detail->view()->setBackgroundColor(kCoverColour);
                                           navigation->pushViewController(detail, true);
                                           // Escape goes back, as the screen's back button does.
                                           return [](corvex::test::ScreenDriver& driver) { driver.pressKey(Qt::Key_Escape); };
                                       }}),
    [](const ::testing::TestParamInfo<MarginChangeCase>& info) { return std::string(info.param.name); });

// Text cut by the content's edge draws no stripes across the margin: the margin beside it goes on
// in the ground the text lies on.
TEST_F(WindowMargins, TextCutByTheContentsEdgeLeavesNoStripesInTheMargin)
{
    View* screen = screenOfColour(window(), kScreenColour);
    const QRectF cutOnTheLeft(-150, 300, 300, 60);
    const QRectF cutOnTheRight(225, 400, 300, 60);
    for (const QRectF& frame : {cutOnTheLeft, cutOnTheRight}) {
        auto* text = new Label(frame);
        text->setFont(boldSystemFont(40));
        text->setTextColor(Qt::black);
        text->setText(QStringLiteral("一二三四五六七八九十"));
        screen->addSubview(text);
    }
    settle();
    const QImage picture = window()->grab().toImage();
    (void)corvex::test::grabPng(window(), QStringLiteral("window-margins-cut-text"));
    const QRect content = window()->contentPixels();
    const auto dark = [](const QColor& colour) { return colour.lightness() < 100; };
    const struct {
        const char* side;
        int edge;
        int margin;
        QRectF frame;
    } sides[] = {{"left", content.left(), content.left() / 2, cutOnTheLeft},
                 {"right", content.right(), (content.right() + picture.width()) / 2, cutOnTheRight}};
    for (const auto& side : sides) {
        const int top = window()->pixelsFromPoint(side.frame.topLeft()).toPoint().y();
        const int bottom = window()->pixelsFromPoint(side.frame.bottomLeft()).toPoint().y();
        int textAtTheEdge = 0;
        for (int y = top; y < bottom; ++y) {
            textAtTheEdge += dark(picture.pixelColor(side.edge, y)) ? 1 : 0;
            ASSERT_EQ(picture.pixelColor(side.margin, y), kScreenColour) << "a stripe in the " << side.side << " margin at y " << y;
        }
        EXPECT_GT(textAtTheEdge, 0) << "no text cut by the " << side.side << " edge: the case shows nothing";
    }
}

// The strip at the top: the local time on the app's clock, and nothing made up beside it.
class StatusStrip : public corvex::test::ScreenTest {
protected:
    [[nodiscard]] QImage strip() const
    {
        return window()->grab(QRect(0, 0, 375, int(kStatusBarHeight))).toImage();
    }
};

TEST_F(StatusStrip, ShowsTheClocksTimeStableWithinAMinute)
{
    auto* screen = new View(window()->bounds());
    screen->setBackgroundColor(Qt::white);
    window()->insertSubview(screen, 0);
    corvex::test::processEvents(10);
    // The virtual clock starts on the hour.
    const QImage onTheHour = strip();
    corvex::test::advance(59);
    corvex::test::processEvents(10);
    EXPECT_EQ(strip(), onTheHour) << "the time changed within a minute";
    corvex::test::advance(3600);
    window()->update();
    corvex::test::processEvents(10);
    const QImage anHourLater = strip();
    (void)corvex::test::grabPng(window(), QStringLiteral("status-strip-an-hour-later"));
    EXPECT_NE(anHourLater, onTheHour) << "the strip does not show the clock's time";
    // Left and right of the time nothing is drawn: no carrier, no battery.
    for (const QImage& picture : {onTheHour, anHourLater}) {
        for (int y = 0; y < picture.height(); ++y) {
            for (int x : {2, 40, 100, 300, 340, 370})
                ASSERT_EQ(picture.pixelColor(x, y), QColor(Qt::white)) << "something drawn at " << x << ", " << y;
        }
    }
}

} // namespace
