// The keyboard alone on a real desktop: real X key presses (xdotool) move a drawn focus over the
// home until it rests on the living-room TV, Space opens its panel and Escape leads home again.
// Where the focus rests is read from pictures of the screen, as a user sees it. And a new user's
// whole first run with the keys alone: the welcome guide, the offer and the accessory chooser,
// the set-top box, every tab of its bar, 更多 → 遥控设置 → 频道管理 and its segments, and home.
#include "tests/desktop/DesktopRoads.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <algorithm>
#include <functional>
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

const QString kBox = QStringLiteral("客厅机顶盒");
const QString kMoreTab = QStringLiteral("更多");
const QString kRemoteSettings = QStringLiteral("遥控设置");
const QString kChannelManager = QStringLiteral("频道管理");
const QString kOperatorSheet = QStringLiteral("所在地电视运营商选择");
const QString kOperator = QStringLiteral("华数电视");
// The operator sheet comes a moment after the page that asks for it.
constexpr int kSheetMs = 5000;
// The box's tabs past the first: 节目遥控, 频道遥控, 热门栏目 and 更多.
constexpr int kBoxTabs = 5;
// Escape presses that lead home from the deepest screen of the road, and some to spare.
constexpr int kMostEscapes = 6;

// The ring round the focused view, as the window describes it.
std::optional<ShownView> ringOf(const QList<ShownView>& shown)
{
    const auto ring = std::find_if(shown.crbegin(), shown.crend(), [](const ShownView& view) {
        return view.className == QLatin1String("FocusRing");
    });
    return ring == shown.crend() ? std::nullopt : std::optional(*ring);
}

// What the ring goes round: the view found itself (a button, a tab: the ring lies inside it), or
// the view that holds what was found (a row round its title).
enum class Round { Itself, Holder };

bool rounds(const ShownView& ring, const ShownView& view, Round round)
{
    if (round == Round::Itself)
        return view.place.adjusted(-2, -2, 2, 2).contains(ring.place);
    return ring.place.contains(view.place.center()) && ring.place.height() < 3 * view.place.height() + 100;
}

enum class Way { Forward, Back };

// Presses Tab (or Shift+Tab) until the ring goes round a view that `target` finds, waiting after
// each press until the ring has moved; fails when Tab never gets there.
void tabTo(const DesktopApp& app, const std::function<bool(const ShownView&)>& target, const QString& what, Round round,
           Way way = Way::Forward)
{
    std::optional<ShownView> ring;
    for (int presses = 0; presses <= kMostTabs; ++presses) {
        const QList<ShownView> shown = app.views();
        ring = ringOf(shown);
        if (ring && std::any_of(shown.cbegin(), shown.cend(), [&](const ShownView& view) { return target(view) && rounds(*ring, view, round); }))
            return;
        ASSERT_TRUE(app.pressKey(way == Way::Forward ? QStringLiteral("Tab") : QStringLiteral("shift+Tab")));
        const std::optional<ShownView> before = ring;
        ProgressWait wait = app.progressWait();
        do {
            QThread::msleep(kPollMs);
            ring = ringOf(app.views());
        } while ((!ring || (before && ring->place == before->place)) && wait.goesOn());
        ASSERT_TRUE(ring) << "Tab draws no focus on the way to " << what.toStdString() << ": " << wait.why().toStdString();
    }
    FAIL() << "Tab never reaches " << what.toStdString();
}

// Tab to the view, then Space on it.
void pressWithKeys(const DesktopApp& app, const std::function<bool(const ShownView&)>& target, const QString& what,
                   Round round, Way way = Way::Forward)
{
    ASSERT_NO_FATAL_FAILURE(tabTo(app, target, what, round, way));
    ASSERT_TRUE(app.pressKey(QStringLiteral("space")));
}

std::function<bool(const ShownView&)> isButton(const QString& title)
{
    return [title](const ShownView& view) { return view.className == QLatin1String("Button") && view.text == title; };
}

} // namespace

// The first run with the keys alone. The guide's pages take the focus and Space turns them; the
// last page ends the guide. The store's offer and the accessory chooser are answered by Tab and
// Space, Tab reaches the set-top box and each tab of its bar, 更多 leads to 遥控设置 and on to
// 频道管理, whose segments Tab reaches and Space chooses; Escape goes back to the home.
TEST_F(DesktopRoads, TheKeyboardAloneWalksTheFirstRunAcrossTheBoxsTabsToItsChannels)
{
    const QString root = freshDataRoot(QStringLiteral("keys-first-run"));
    DesktopApp& app = startApp(root, QStringLiteral("keys-first-run"));
    ASSERT_TRUE(app.waitFor(isGuide)) << "no welcome guide\n" << app.output().toStdString();
    ASSERT_NO_FATAL_FAILURE(tabTo(app, hasName(kGuideScroll), QStringLiteral("the guide's pages"), Round::Itself));
    ASSERT_TRUE(app.pressKey(QStringLiteral("space")));
    lookAt(QStringLiteral("keyboard-guide-turned"));
    ASSERT_TRUE(app.waitUntilGone(isGuide)) << "the guide does not end on its last page, turned by Space";

    // The offer lies over the chooser: it is answered first, whichever comes first.
    bool chooserAnswered = false;
    ProgressWait wait = app.progressWait();
    while (!chooserAnswered && wait.goesOn()) {
        const QList<ShownView> shown = app.views();
        if (std::any_of(shown.cbegin(), shown.cend(), isButton(kUpdateCancel))) {
            ASSERT_NO_FATAL_FAILURE(pressWithKeys(app, isButton(kUpdateCancel), kUpdateCancel, Round::Itself));
            ASSERT_TRUE(app.waitUntilGone(hasText(kUpdateTitle))) << "Space on 取消 leaves the offer up";
        } else if (std::any_of(shown.cbegin(), shown.cend(), hasText(kFirstAccessory))) {
            ASSERT_NO_FATAL_FAILURE(pressWithKeys(app, hasText(kFirstAccessory), kFirstAccessory, Round::Holder));
            ASSERT_TRUE(app.waitUntilGone(hasText(kChooserTitle))) << "Space on the accessory leaves the chooser up";
            chooserAnswered = true;
        }
        QThread::msleep(100);
    }
    ASSERT_TRUE(chooserAnswered) << "the accessory chooser never came: " << wait.why().toStdString();
    if (app.showsText(kUpdateTitle)) {
        ASSERT_NO_FATAL_FAILURE(pressWithKeys(app, isButton(kUpdateCancel), kUpdateCancel, Round::Itself));
        ASSERT_TRUE(app.waitUntilGone(hasText(kUpdateTitle)));
    }
    ASSERT_TRUE(app.waitFor(isHomeButton));

    ASSERT_NO_FATAL_FAILURE(pressWithKeys(app, hasText(kBox), kBox, Round::Holder));
    ASSERT_TRUE(app.waitFor(hasName(QStringLiteral("tab1")))) << "Space on " << kBox.toStdString() << " opens no tabs";
    lookAt(QStringLiteral("keyboard-box"));
    for (int tab = 1; tab < kBoxTabs; ++tab) {
        const QString name = QStringLiteral("tab%1").arg(tab);
        const QList<ShownView> before = app.views();
        // The bar is read last: from the panel's keys Shift+Tab reaches it first.
        ASSERT_NO_FATAL_FAILURE(pressWithKeys(app, hasName(name), name, Round::Itself, tab == 1 ? Way::Back : Way::Forward));
        // The tab's page comes in place of the one before.
        ProgressWait turn = app.progressWait();
        bool changed = false;
        while (!changed && turn.goesOn()) {
            QThread::msleep(kPollMs);
            const QList<ShownView> now = app.views();
            changed = std::any_of(now.cbegin(), now.cend(), [&](const ShownView& view) {
                return view.className != QLatin1String("FocusRing") && view.text != QString() &&
                       std::none_of(before.cbegin(), before.cend(), [&](const ShownView& old) { return old.text == view.text; });
            });
        }
        EXPECT_TRUE(changed) << "Space on " << name.toStdString() << " shows no other page";
        // A box without an operator asks for one on its first page of programmes: picked with
        // the keys, from the sheet that holds the focus while it is up.
        if (tab == 1 && app.waitForText(kOperatorSheet, kSheetMs)) {
            ASSERT_NO_FATAL_FAILURE(pressWithKeys(app, hasText(kOperator), kOperator, Round::Holder));
            ASSERT_TRUE(app.waitUntilGone(hasText(kOperatorSheet))) << "Space on " << kOperator.toStdString() << " leaves the sheet up";
        }
        lookAt(QStringLiteral("keyboard-box-%1").arg(name));
    }
    ASSERT_TRUE(app.waitForText(kRemoteSettings)) << kMoreTab.toStdString() << " does not list " << kRemoteSettings.toStdString();
    ASSERT_NO_FATAL_FAILURE(pressWithKeys(app, hasText(kRemoteSettings), kRemoteSettings, Round::Holder));
    ASSERT_TRUE(app.waitForText(kChannelManager));
    ASSERT_NO_FATAL_FAILURE(pressWithKeys(app, hasText(kChannelManager), kChannelManager, Round::Holder));
    ASSERT_TRUE(app.waitFor(hasName(QStringLiteral("segment2")))) << "no channel manager with its segments";
    lookAt(QStringLiteral("keyboard-channel-manager"));
    ASSERT_NO_FATAL_FAILURE(pressWithKeys(app, hasName(QStringLiteral("segment2")), QStringLiteral("搜索"), Round::Itself));
    ASSERT_TRUE(app.waitFor(hasName(QStringLiteral("searchField")))) << "Space on 搜索 does not show the search";
    lookAt(QStringLiteral("keyboard-channel-search"));

    for (int presses = 0; presses < kMostEscapes && !app.shows(isHomeButton); ++presses) {
        ASSERT_TRUE(app.pressKey(QStringLiteral("Escape")));
        app.waitFor(isHomeButton, 3000);
    }
    ASSERT_TRUE(app.waitFor(isHomeButton)) << "Escape does not lead home";

    app.sendSignal(SIGTERM);
    EXPECT_EQ(app.waitForExit(kExitMs), 0) << "SIGTERM\n" << app.output().toStdString();
}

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
