// The add-remote wizard on a real desktop: from the home's add cell through a device type, a
// brand found by the list's side index and the test keys (a tap with its answers, and a held
// key that runs through the candidates) to the new remote's panel, whose key sends; a restart
// keeps it.
#include "tests/desktop/DesktopRoads.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace roads {

namespace {

const QString kAddCell = QStringLiteral("添加遥控器");
const QString kTvType = QStringLiteral("电视机");
const QString kBrand = QStringLiteral("夏普");
const QString kBrandIndexLetter = QStringLiteral("X");
const QString kCandidateName = QStringLiteral("lblSubDeviceName");
const QString kTestKey = QStringLiteral("defaultTestView");
const QString kNoReaction = QStringLiteral("没反应");
const QString kReaction = QStringLiteral("有反应");
const QString kHoldTip = QStringLiteral("按住电源键，电视机有反应时请松开");
const QString kPanelTitle = QStringLiteral("titleLabel");
// How long the app stays still before a test of its is taken as dropped.
constexpr int kQuietMs = 3000;

std::function<bool(const ShownView&)> isCandidate(int number)
{
    const QString prefix = QStringLiteral("第%1/").arg(number);
    return [prefix](const ShownView& view) { return view.name == kCandidateName && view.text.startsWith(prefix); };
}

} // namespace

TEST_F(DesktopRoads, TheAddRemoteWizardFindsARemoteByItsTestKeysAndARestartKeepsIt)
{
    const QString root = laterStartDataRoot(QStringLiteral("wizard"));
    ASSERT_FALSE(root.isEmpty());
    const QStringList remotesBefore = storedRemotes(root);
    DesktopApp* app = &startApp(root, QStringLiteral("wizard"));
    ASSERT_NO_FATAL_FAILURE(settleTheHome(*app));

    const auto add = app->waitFor(hasTextPart(kAddCell));
    ASSERT_TRUE(add) << "no add cell on the home";
    ASSERT_TRUE(app->tap(*add));
    const auto tv = app->waitForText(kTvType);
    ASSERT_TRUE(tv) << "no device types";
    ASSERT_TRUE(app->tap(*tv));

    // The brand lies low in the list; the side index's letter brings it up.
    const auto low = app->waitForText(kBrand);
    ASSERT_TRUE(low) << "no brand list";
    const auto letter = app->waitFor([](const ShownView& view) { return view.className == QLatin1String("Button") && view.text == kBrandIndexLetter; });
    ASSERT_TRUE(letter) << "no side index";
    ASSERT_TRUE(app->tap(*letter));
    const auto brand = app->waitFor([&](const ShownView& view) { return view.text == kBrand && view.place.top() < low->place.top(); });
    ASSERT_TRUE(brand) << "the side index does not move the list";
    lookAt(QStringLiteral("wizard-brands-by-index"));
    ASSERT_TRUE(app->tap(*brand));

    // A tap on the test key sends the first candidate's key and asks whether the TV answered.
    ASSERT_TRUE(app->waitFor(isCandidate(1))) << "no first candidate";
    const auto test = app->waitForName(kTestKey);
    ASSERT_TRUE(test);
    QStringList sounds = sentSounds(root);
    ASSERT_TRUE(app->tap(*test));
    QStringList codes = waitForCodes(*app, root, sounds, 1);
    ASSERT_FALSE(codes.isEmpty()) << "the test key sent nothing";
    EXPECT_TRUE(isAccessorySound(codes.last()));
    const auto no = app->waitForText(kNoReaction);
    ASSERT_TRUE(no) << "no answers after the test";
    EXPECT_TRUE(app->showsText(kReaction));
    lookAt(QStringLiteral("wizard-test-answers"));
    ASSERT_TRUE(app->tap(*no));
    ASSERT_TRUE(app->waitFor(isCandidate(2))) << "没反应 does not move on to the next candidate";

    // Held, the test key runs on through the candidates by itself, sending each one's key.
    sounds = sentSounds(root);
    ASSERT_TRUE(app->press(*test));
    EXPECT_TRUE(app->waitForText(kHoldTip)) << "holding the test key says nothing";
    const bool movedOn = bool(app->waitFor(isCandidate(3)));
    ASSERT_TRUE(app->release());
    ASSERT_TRUE(movedOn) << "holding the test key does not run through the candidates";
    EXPECT_FALSE(waitForCodes(*app, root, sounds, 1).isEmpty()) << "the held test key sent nothing";
    // Lifting the finger ends the hold as a tap, which tests the candidate on view. The app sends
    // one code at a time and drops a test that comes while the run's last code is still going
    // out (on a loaded machine it often is): no answers come, the app falls quiet, and a user
    // taps the test key again.
    std::optional<ShownView> yes = app->waitForText(kReaction, kQuietMs);
    if (!yes) {
        ASSERT_TRUE(app->tap(*test));
        yes = app->waitForText(kReaction);
    }
    ASSERT_TRUE(yes) << "no answers after the held test key: " << app->whyNot().toStdString();
    const auto candidate = app->waitForName(kCandidateName);
    ASSERT_TRUE(candidate);
    const QString model = candidate->text.section(QLatin1Char('\n'), 1);
    ASSERT_FALSE(model.isEmpty()) << candidate->text.toStdString();

    // 有反应 saves the remote and opens its panel, whose key sends.
    ASSERT_TRUE(app->tap(*yes));
    ASSERT_TRUE(app->waitFor(hasNameAndText(kPanelTitle, kBrand + QLatin1Char(' ') + model)))
        << "no panel of " << kBrand.toStdString() << " " << model.toStdString();
    const auto power = app->waitForText(kPower);
    ASSERT_TRUE(power) << "the new panel has no power key";
    sounds = sentSounds(root);
    ASSERT_TRUE(app->tap(*power));
    codes = waitForCodes(*app, root, sounds, 1);
    ASSERT_FALSE(codes.isEmpty()) << "the new panel's key sent nothing";
    EXPECT_TRUE(isAccessorySound(codes.last()));
    lookAt(QStringLiteral("wizard-new-panel"));

    QStringList added = storedRemotes(root);
    for (const QString& remote : remotesBefore)
        added.removeOne(remote);
    ASSERT_EQ(added.size(), 1) << added.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(added.first().endsWith(QLatin1Char('/') + kBrand)) << added.first().toStdString();
    const QString shownName = added.first().section(QLatin1Char('/'), 0, 0);

    // A restart keeps it: in the store and on the home (low on the grid: the grid is pushed up).
    app = &restart(*app, root, QStringLiteral("wizard-restart"));
    ASSERT_NO_FATAL_FAILURE(settleTheHome(*app));
    QStringList expected = remotesBefore;
    expected << added.first();
    expected.sort();
    EXPECT_EQ(storedRemotes(root), expected);
    ASSERT_TRUE(app->swipe(QPoint(kWindowWidth / 2, 500), QPoint(kWindowWidth / 2, 150)));
    EXPECT_TRUE(app->waitForText(shownName)) << "the home does not show " << shownName.toStdString() << " after a restart";
    lookAt(QStringLiteral("wizard-home-after-restart"));
    app->sendSignal(SIGTERM);
    EXPECT_EQ(app->waitForExit(kExitMs), 0);
}

} // namespace roads
