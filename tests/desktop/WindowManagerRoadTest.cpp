// The window under a real window manager (openbox), as on a user's desktop, at a scale of 1 and
// of 2: the window manager places and frames it, and its whole frame (title bar and borders) is
// on the screen; its maximise draws the layout larger and its restore as before; in the wide
// maximised window the margins beside the layout go on as the layout's edges look once the
// accessory chooser has closed; a drag of the title bar moves the window and its close ends the
// app. Everything is read from outside: the frame's extents (_NET_FRAME_EXTENTS), the root
// window's geometry, the window's place and pictures of the screen.
#include "tests/desktop/DesktopRoads.h"

#include <QImage>
#include <QMargins>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace roads {

namespace {

// The phone's layout, in points.
constexpr double kLayoutWidth = 375.0;
constexpr double kLayoutHeight = 667.0;
constexpr int kPollMs = 100;
// Polls in a row that must read the same frame before it counts as placed.
constexpr int kSteadyPolls = 3;
// How far a title bar's drag moves the window, give or take what the window manager makes of
// the pointer's first steps.
const QPoint kMove(90, 60);
constexpr int kMoveSlack = 12;
// Two colours the eye takes for the same (the margin is drawn from the layout's pixels).
constexpr int kSameColour = 24;
// The share of the margin's rows beside a plain edge of the layout that must go on in its
// colour, and the share of rows that must be plain for the comparison to say anything.
constexpr double kMatchingRows = 0.8;
constexpr double kPlainRows = 0.1;
constexpr int kFewestPlainRows = 20;

bool sameColour(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= kSameColour && std::abs(qGreen(a) - qGreen(b)) <= kSameColour
        && std::abs(qBlue(a) - qBlue(b)) <= kSameColour;
}

// The window as the window manager framed it.
struct Framed {
    QRect client;
    QMargins frame;
    [[nodiscard]] QRect outer() const { return client.marginsAdded(frame); }
    bool operator==(const Framed&) const = default;
};

// Where the layout is drawn in a window of that size: as large as fits, centred.
QRect layoutIn(const QRect& client)
{
    const double scale = std::min(client.width() / kLayoutWidth, client.height() / kLayoutHeight);
    const QSize size(int(std::lround(kLayoutWidth * scale)), int(std::lround(kLayoutHeight * scale)));
    return QRect(QPoint((client.width() - size.width()) / 2, (client.height() - size.height()) / 2), size);
}

// How the margins beside the layout read against the layout's edges in a picture of the window:
// for each row where a band along the layout's edge is of one colour, whether the margin beside
// it is that colour too.
struct MarginReading {
    int rows = 0;
    int plain = 0;
    int matching = 0;
    [[nodiscard]] bool follows() const
    {
        return plain >= std::max(double(kFewestPlainRows), rows * kPlainRows) && matching >= plain * kMatchingRows;
    }
};

MarginReading readMargins(const QImage& window)
{
    const QRect layout = layoutIn(window.rect());
    MarginReading reading;
    constexpr int kInset = 2;
    constexpr int kBand = 12;
    constexpr int kRowStep = 3;
    if (layout.left() < kBand)
        return reading;
    for (int y = layout.top() + kBand; y < layout.bottom() - kBand; y += kRowStep) {
        for (const bool left : {true, false}) {
            ++reading.rows;
            const int edge = left ? layout.left() + kInset : layout.right() - kInset;
            const int inward = left ? 1 : -1;
            const QRgb colour = window.pixel(edge, y);
            bool plain = true;
            for (int step = 1; step < kBand && plain; ++step)
                plain = sameColour(window.pixel(edge + inward * step, y), colour);
            if (!plain)
                continue;
            ++reading.plain;
            const int margin = left ? layout.left() / 2 : (layout.right() + window.width()) / 2;
            reading.matching += sameColour(window.pixel(margin, y), colour) ? 1 : 0;
        }
    }
    return reading;
}

} // namespace

class WindowManagerRoad : public DesktopRoads {
public:
    // The display of these roads has a window manager; the end of the display ends it.
    static void SetUpTestSuite()
    {
        DesktopRoads::SetUpTestSuite();
        if (s_problem.isEmpty() && !s_display->startWindowManager())
            s_problem = s_display->problem();
    }

protected:
    // The window once the window manager framed it and its place and frame hold still.
    static std::optional<Framed> framedWindow(const DesktopApp& app)
    {
        std::optional<Framed> last;
        int steady = 0;
        ProgressWait wait = app.progressWait(DesktopApp::kWaitMs, {[&last] {
                                                 return last ? QByteArray::number(last->outer().x()) + ',' + QByteArray::number(last->outer().y())
                                                         + ',' + QByteArray::number(last->outer().width()) + ','
                                                         + QByteArray::number(last->outer().height())
                                                             : QByteArray();
                                             }});
        while (steady < kSteadyPolls && wait.goesOn()) {
            QThread::msleep(kPollMs);
            const auto place = app.windowPlace();
            const auto frame = app.frameExtents();
            const std::optional<Framed> now = place && frame && frame->top() > 0 ? std::optional<Framed>(Framed{*place, *frame}) : std::nullopt;
            steady = now && now == last ? steady + 1 : 0;
            last = now;
        }
        return steady >= kSteadyPolls ? last : std::nullopt;
    }

    // The whole frame, its title bar too, lies on the screen.
    static void expectTheWholeFrameOnTheScreen(const Framed& framed, const char* when)
    {
        const QRect screen = s_display->rootGeometry();
        const QRect outer = framed.outer();
        EXPECT_TRUE(screen.contains(outer)) << when << ": the frame (" << outer.width() << " x " << outer.height() << " at " << outer.x()
                                            << ", " << outer.y() << ") is not within the screen (" << screen.width() << " x "
                                            << screen.height() << ")";
        EXPECT_GT(framed.frame.top(), 0) << when << ": no title bar";
    }

    // Waits until the window's place is as `placed` wants and holds still there.
    static std::optional<QRect> waitForPlace(const DesktopApp& app, const std::function<bool(const QRect&)>& placed)
    {
        std::optional<QRect> last;
        int steady = 0;
        ProgressWait wait = app.progressWait();
        while (steady < kSteadyPolls && wait.goesOn()) {
            QThread::msleep(kPollMs);
            const auto now = app.windowPlace();
            steady = now && placed(*now) && now == last ? steady + 1 : 0;
            last = now;
        }
        return steady >= kSteadyPolls ? last : std::nullopt;
    }

    // Waits until the window lies as `placed` wants and draws the home's settings button `width` wide
    // (the layout drawn at the window's size): a resize the app has followed.
    static std::optional<QRect> waitForTheLayoutAt(const DesktopApp& app, const std::function<bool(const QRect&)>& placed, int width)
    {
        std::optional<QRect> found;
        const auto button = app.waitFor([&](const ShownView& view) {
            if (!isHomeButton(view) || std::abs(view.place.width() - width) > 2)
                return false;
            const auto place = app.windowPlace();
            if (place && placed(*place))
                found = place;
            return found.has_value();
        });
        return button ? found : std::nullopt;
    }

    // A picture of the whole window as it lies on the screen, kept as <name>.png.
    static QImage lookAtTheWindow(const DesktopApp& app, const QString& name)
    {
        const auto place = app.windowPlace();
        if (!place)
            return {};
        const QImage window = s_display->grab(*place);
        window.save(outputPath(name + QStringLiteral(".png")));
        return window;
    }

    // The road at a scale: the frame on the screen, maximise and the margins after the chooser,
    // restore, a move by the title bar, and the window manager's close.
    void walkTheWindowAt(int scale)
    {
        const QString run = QStringLiteral("window-manager-scale-%1").arg(scale);
        const QString root = laterStartDataRoot(run);
        ASSERT_FALSE(root.isEmpty());
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        DesktopApp& app = startApp(root, run, {}, environment);

        // Placed and framed by the window manager, all of it on the screen, as large as the
        // room lets it be at the phone's proportions.
        const auto opened = framedWindow(app);
        ASSERT_TRUE(opened) << "the window manager does not frame the window: " << app.whyNot().toStdString();
        expectTheWholeFrameOnTheScreen(*opened, "opened");
        EXPECT_NEAR(double(opened->client.width()) / opened->client.height(), kLayoutWidth / kLayoutHeight, 0.01);
        const QRect screen = s_display->rootGeometry();
        if (scale == 1)
            EXPECT_EQ(opened->client.size(), QSize(375, 667)) << "a screen with room opens the window at the phone's size";
        else
            EXPECT_GE(opened->outer().height(), screen.height() * 8 / 10) << "the window opens much smaller than the screen";
        const auto home = app.waitFor(isHomeButton);
        ASSERT_TRUE(home) << "no home";
        (void)lookAtTheWindow(app, run + QStringLiteral("-opened"));

        // Maximised by the window manager, before the start's questions are answered: the layout
        // is drawn larger, with margins beside it.
        ASSERT_TRUE(app.setMaximised(true));
        const auto bigPlace = waitForPlace(app, [&](const QRect& place) {
            return place.height() > opened->client.height() && place.width() > screen.width() * 9 / 10;
        });
        ASSERT_TRUE(bigPlace) << "the window manager does not maximise the window";
        const double grown = std::min(double(bigPlace->width()) / opened->client.width(), double(bigPlace->height()) / opened->client.height());
        ASSERT_TRUE(waitForTheLayoutAt(app, [&](const QRect& place) { return place == *bigPlace; }, int(std::lround(home->place.width() * grown))))
            << "maximised, the window does not draw the layout larger (" << bigPlace->width() << " x " << bigPlace->height() << ")";
        ASSERT_GT(bigPlace->width(), layoutIn(*bigPlace).width() + 100) << "no margins beside the layout in the maximised window";

        // The update offer and the accessory chooser answered in the wide window: the margins
        // beside the layout go on as its edges now look, no longer dimmed by the chooser.
        ASSERT_NO_FATAL_FAILURE(settleTheHome(app));
        MarginReading reading;
        ProgressWait margins = app.progressWait();
        QImage picture;
        do {
            QThread::msleep(kPollMs);
            const auto place = app.windowPlace();
            ASSERT_TRUE(place) << "no window";
            picture = s_display->grab(*place);
            reading = readMargins(picture);
        } while (!reading.follows() && margins.goesOn());
        picture.save(outputPath(run + QStringLiteral("-maximised-home.png")));
        EXPECT_TRUE(reading.follows()) << "after the chooser closed, the margins beside " << reading.plain << " plain rows of the layout's edges (of "
                                       << reading.rows << ") go on in their colour in only " << reading.matching << " ("
                                       << (run + QStringLiteral("-maximised-home.png")).toStdString() << ")";

        // Restored: the window's size from before, the layout as before.
        ASSERT_TRUE(app.setMaximised(false));
        ASSERT_TRUE(waitForTheLayoutAt(app, [&](const QRect& place) { return place.size() == opened->client.size(); }, home->place.width()))
            << "restored, the window does not draw the layout at its size from before";
        const auto restored = framedWindow(app);
        ASSERT_TRUE(restored);
        expectTheWholeFrameOnTheScreen(*restored, "restored");
        (void)lookAtTheWindow(app, run + QStringLiteral("-restored"));

        // The title bar is within reach: a drag of it moves the window.
        const QPoint grip(restored->outer().center().x(), restored->outer().top() + restored->frame.top() / 2);
        ASSERT_TRUE(s_display->drag(grip, grip + kMove));
        ProgressWait moving = app.progressWait();
        std::optional<QRect> moved;
        const auto movedAlong = [&](const std::optional<QRect>& place) {
            return place && (place->topLeft() - restored->client.topLeft() - kMove).manhattanLength() <= kMoveSlack;
        };
        while (!movedAlong(moved = app.windowPlace()) && moving.goesOn())
            QThread::msleep(kPollMs);
        ASSERT_TRUE(moved);
        EXPECT_TRUE(movedAlong(moved)) << "a drag of the title bar does not move the window (" << moved->x() - restored->client.x() << ", "
                                       << moved->y() - restored->client.y() << ")";

        // The window manager's close ends the app as its close button does.
        ASSERT_TRUE(app.closeThroughWindowManager());
        EXPECT_EQ(app.waitForExit(kExitMs), 0) << app.output().toStdString();
    }
};

TEST_F(WindowManagerRoad, AtOnePixelAPointTheFrameIsOnTheScreenAndMaximiseAndMarginsFollow)
{
    walkTheWindowAt(1);
}

TEST_F(WindowManagerRoad, OnAScreenScaledTwiceTheFrameIsOnTheScreenAndMaximiseAndMarginsFollow)
{
    walkTheWindowAt(2);
}

} // namespace roads
