// The keyboard alone on a real desktop: real X key presses (xdotool) move a drawn focus over the
// home until it rests on the living-room TV, Space opens its panel and Escape leads home again.
// Where the focus rests is read from pictures of the screen, as a user sees it.
#include "tests/desktop/DesktopRoads.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>

namespace roads {

namespace {

// The bright band of the focus ring.
const QColor kRingBand(255, 176, 0);
constexpr int kBandTolerance = 12;
// More presses than the home has controls (three in the bar, two per remote, the add cell).
constexpr int kMostTabs = 40;
// Between two reads of the window while the focus moves.
constexpr int kPollMs = 20;
// Where the home's bar ends (the status bar and the navigation bar).
constexpr int kTopBarBottom = 64;

bool isBand(QColor colour)
{
    return std::abs(colour.red() - kRingBand.red()) <= kBandTolerance
        && std::abs(colour.green() - kRingBand.green()) <= kBandTolerance && colour.blue() <= kBandTolerance;
}

// The box around the ring's band in the picture, or none when no focus is drawn. Only what was
// not of that colour before any key counts (the home's banner is amber too).
std::optional<QRect> ringIn(const QImage& picture, const QImage& before)
{
    QRect box;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (isBand(picture.pixelColor(x, y)) && !isBand(before.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    // A few stray pixels of a picture are no ring: a ring goes round a control.
    if (box.width() < 8 || box.height() < 8)
        return std::nullopt;
    return box;
}

} // namespace

TEST_F(DesktopRoads, TheKeyboardAloneOpensTheTvFromTheHomeAndGoesBack)
{
    const QString root = laterStartDataRoot(QStringLiteral("keys"));
    ASSERT_FALSE(root.isEmpty());
    DesktopApp& app = startApp(root, QStringLiteral("keys"));
    ASSERT_NO_FATAL_FAILURE(settleTheHome(app));
    const auto tv = app.waitForText(kTv);
    ASSERT_TRUE(tv) << "the home does not show " << kTv.toStdString();
    const QRect area(0, 0, kWindowWidth, kWindowHeight);
    const QImage unfocused = s_display->grab(area);
    ASSERT_FALSE(unfocused.isNull()) << "no picture of the window";

    std::optional<QRect> ring;
    for (int presses = 1; presses <= kMostTabs && !(ring && ring->contains(tv->place)); ++presses) {
        ASSERT_TRUE(app.pressKey(QStringLiteral("Tab")));
        // The focus moves on to another control: wait until the window shows it there.
        const std::optional<QRect> before = ring;
        ProgressWait wait = app.progressWait();
        do {
            QThread::msleep(kPollMs);
            ring = ringIn(s_display->grab(area), unfocused);
        } while ((!ring || ring == before) && wait.goesOn());
        ASSERT_TRUE(ring && ring != before) << "Tab " << presses << " drew no focus on another control: "
                                            << wait.why().toStdString();
        if (presses == 1)
            EXPECT_LT(ring->bottom(), kTopBarBottom) << "the first Tab rests in the bar on top, as read first";
    }
    ASSERT_TRUE(ring && ring->contains(tv->place)) << "Tab never reached " << kTv.toStdString();
    // Round the TV's cell alone, not a wider part of the home.
    EXPECT_LT(ring->height(), 3 * tv->place.height() + 100) << ring->height();
    EXPECT_LT(ring->width(), kWindowWidth / 2) << ring->width();
    lookAt(QStringLiteral("keyboard-home-focus"));

    ASSERT_TRUE(app.pressKey(QStringLiteral("space")));
    ASSERT_TRUE(app.waitFor(hasText(kPower))) << "Space on " << kTv.toStdString() << " opens no panel";
    lookAt(QStringLiteral("keyboard-tv-panel"));
    ASSERT_TRUE(app.pressKey(QStringLiteral("Escape")));
    ASSERT_TRUE(app.waitFor(isHomeButton)) << "Escape does not lead home from the panel";

    app.sendSignal(SIGTERM);
    EXPECT_EQ(app.waitForExit(kExitMs), 0) << "SIGTERM\n" << app.output().toStdString();
}

} // namespace roads
