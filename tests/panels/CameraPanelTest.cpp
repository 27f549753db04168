// The camera panel on the virtual clock: a single shot at the tap, the countdown of the timer mode
// and the burst of a held shutter, each ended by a tap, a change of mode or leaving the panel.
#include "panels/devices/CameraDeviceViewController.h"
#include "panels/kit/RDRoundButton150.h"
#include "panels/kit/RDRoundCornerButton.h"
#include "panels/kit/RDShotButton133.h"
#include "panels/kit/RDTimerButton.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Label.h"
#include "tests/panels/PanelFixture.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

using Mode = CameraDeviceViewController::CameraMode;

class CameraPanelTest : public PanelTest {
protected:
    // Builds the controller on the given rows, puts it in a navigation stack as the window's root
    // and runs zero-delay work on the virtual clock before returning. The QPointer becomes null if
    // the controller is destroyed.
    CameraDeviceViewController* open(const QStringList& keys = {"power"})
    {
        camera = new CameraDeviceViewController();
        camera->setDevice(rows(keys));
        navigation = new NavigationController(camera);
        window()->setRootViewController(navigation);
        corvex::test::advance(0);
        return camera;
    }
    // Writes the countdown length under the timer button's own key. The tests call it before
    // open().
    static void storeInterval(int seconds)
    {
        UserDefaults::standardUserDefaults().setInteger(seconds, QString::fromLatin1(RDTimerButton::kIntervalKey));
    }
    // Indexes functionButtons by the enum's value, so the buttons must follow the Mode order:
    // Normal at 0, Timer at 1, Burst at 2.
    void choose(Mode mode)
    {
        EXPECT_TRUE(driver().tap(camera->functionButtons().at(static_cast<int>(mode))));
    }
    void tapShutter() { driver().tap(camera->shotButton()); }
    [[nodiscard]] QString shown() const { return camera->timerButton()->timeLabel()->text(); }
    // True only when both step buttons are visible. They are hidden while a countdown runs.
    [[nodiscard]] bool stepKeysShown() const
    {
        return !camera->timerButton()->leftButton()->isHidden() && !camera->timerButton()->rightButton()->isHidden();
    }
    // Another screen pushed over the panel.
    void leave() const
    {
        // Pushed without animation, and the clock is advanced by zero so the panel's leaving takes
        // effect at once.
        navigation->pushViewController(new ViewController(), false);
        corvex::test::advance(0);
    }

    QPointer<CameraDeviceViewController> camera;
};

TEST_F(CameraPanelTest, StartsInSingleShotModeWithTheSelectorAndHintHidden)
{
    open();
    EXPECT_EQ(camera->functionButtonStatus(), Mode::Normal);
    ASSERT_EQ(camera->functionButtons().size(), 3);
    EXPECT_EQ(camera->functionButtons().at(1)->titleForState(0), QStringLiteral("延时拍"));
    EXPECT_TRUE(camera->functionButtons().at(0)->isSelected());
    EXPECT_TRUE(camera->timerButton()->isHidden());
    EXPECT_TRUE(camera->hintLabel()->isHidden());
    EXPECT_FALSE(camera->otherKeysView());
    choose(Mode::Burst);
    EXPECT_TRUE(camera->timerButton()->isHidden());
    EXPECT_FALSE(camera->hintLabel()->isHidden());
    EXPECT_TRUE(camera->functionButtons().at(2)->isSelected());
    EXPECT_FALSE(camera->functionButtons().at(0)->isSelected());
    // The mode buttons send nothing.
    EXPECT_TRUE(recorder.codes().isEmpty());
}

TEST_F(CameraPanelTest, SingleShotSendsAtTheTapAndEveryOtherShotUsesTheAlternate)
{
    open({"power", "power_r"});
    // Each shot flips the alternation flag: the first sends "power", the second "power_r".
    tapShutter();
    EXPECT_EQ(recorder.codes(), QStringList{"power code"});
    tapShutter();
    EXPECT_EQ(recorder.codes(), (QStringList{"power code", "power_r code"}));
    EXPECT_FALSE(camera->shotButton()->isSelected());
}

struct CountdownCase {
    const char* name;
    int stored; // -1: nothing stored
    // Seconds after the shutter tap at which the single code is sent.
    double firesAt;
    const char* shownBeforeTheShot;
    const char* shownAfter;
};

class Countdown : public CameraPanelTest, public ::testing::WithParamInterface<CountdownCase> { };

TEST_P(Countdown, SendsOnceWhenItRunsOutAndShowsTheStoredValueAgain)
{
    const CountdownCase& c = GetParam();
    if (c.stored >= 0)
        storeInterval(c.stored);
    open();
    choose(Mode::Timer);
    EXPECT_FALSE(camera->timerButton()->isHidden());
    tapShutter();
    EXPECT_TRUE(camera->shotButton()->isSelected());
    EXPECT_FALSE(stepKeysShown());
    // Half a second before firing the display already shows its last step. For Seven: at 6.5 s it
    // reads "1", at 7 s it sends and shows "7" again. For Zero, "0" is shown and the code still
    // waits one second.
    corvex::test::advance(c.firesAt - 0.5);
    EXPECT_TRUE(recorder.codes().isEmpty());
    EXPECT_EQ(shown(), QString::fromLatin1(c.shownBeforeTheShot));
    corvex::test::advance(0.5);
    EXPECT_EQ(recorder.codes(), QStringList{"power code"});
    EXPECT_EQ(shown(), QString::fromLatin1(c.shownAfter));
    EXPECT_FALSE(camera->shotButton()->isSelected());
    EXPECT_TRUE(stepKeysShown());
    // Thirty more seconds send nothing: the countdown does not repeat.
    corvex::test::advance(30);
    EXPECT_EQ(recorder.codes().size(), 1);
    // The countdown never touched the stored value.
    EXPECT_EQ(UserDefaults::standardUserDefaults().contains(QString::fromLatin1(RDTimerButton::kIntervalKey)),
              c.stored >= 0);
}

INSTANTIATE_TEST_SUITE_P(Values, Countdown,
                         ::testing::Values(CountdownCase{"One", 1, 1.0, "1", "1"}, CountdownCase{"Zero", 0, 1.0, "0", "0"},
                                           CountdownCase{"Seven", 7, 7.0, "1", "7"},
                                           CountdownCase{"NothingStoredCountsTen", -1, 10.0, "1", "10"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraPanelTest, CountdownStepsTheDisplayDownOncePerSecond)
{
    open();
    choose(Mode::Timer);
    EXPECT_EQ(shown(), QStringLiteral("10"));
    tapShutter();
    for (int second = 1; second <= 9; ++second) {
        corvex::test::advance(1);
        // From 10 the display drops by one each second: "9" after 1 s and "1" after 9 s, with
        // nothing sent yet.
        EXPECT_EQ(shown(), QString::number(10 - second)) << second;
    }
    EXPECT_TRUE(recorder.codes().isEmpty());
}

TEST_F(CameraPanelTest, SecondTapCancelsTheCountdownWithoutSending)
{
    storeInterval(5);
    open();
    choose(Mode::Timer);
    tapShutter();
    corvex::test::advance(2);
    // Five stored, two seconds elapsed, so "3" is shown. The second tap then resets the display to
    // the stored 5.
    EXPECT_EQ(shown(), QStringLiteral("3"));
    tapShutter();
    EXPECT_FALSE(camera->shotButton()->isSelected());
    EXPECT_EQ(shown(), QStringLiteral("5"));
    EXPECT_TRUE(stepKeysShown());
    corvex::test::advance(10);
    EXPECT_TRUE(recorder.codes().isEmpty());
}

TEST_F(CameraPanelTest, TimerModeAgainKeepsCountingAnotherModeStopsWithoutSending)
{
    storeInterval(3);
    open();
    choose(Mode::Timer);
    tapShutter();
    corvex::test::advance(1);
    choose(Mode::Timer);
    // Choosing Timer again does not restart the count: one second before it plus two after makes
    // the stored 3, and the code goes out.
    corvex::test::advance(2);
    EXPECT_EQ(recorder.codes(), QStringList{"power code"});

    tapShutter();
    corvex::test::advance(1);
    choose(Mode::Normal);
    EXPECT_FALSE(camera->isCounting());
    corvex::test::advance(10);
    EXPECT_EQ(recorder.codes().size(), 1);
    choose(Mode::Timer);
    // A stopped countdown leaves the stored value in place, so Timer shows 3 again.
    EXPECT_EQ(shown(), QStringLiteral("3"));
}

TEST_F(CameraPanelTest, BurstSendsAtTwoAndFourSecondsOfAHoldAndStopsAtRelease)
{
    open();
    choose(Mode::Burst);
    driver().longPress(camera->shotButton(), 5.0);
    // A five-second hold reaches the 2 s and 4 s marks, which makes two codes, and releasing stops
    // the burst.
    EXPECT_EQ(recorder.codes(), (QStringList{"power code", "power code"}));
    EXPECT_FALSE(camera->isCounting());
    corvex::test::advance(10);
    EXPECT_EQ(recorder.codes().size(), 2);
}

TEST_F(CameraPanelTest, BurstTapShorterThanTheHoldSendsNothing)
{
    open();
    choose(Mode::Burst);
    // A 1.5 s hold ends before the first 2 s send, and a plain tap in burst mode sends nothing
    // either.
    driver().longPress(camera->shotButton(), 1.5);
    tapShutter();
    corvex::test::advance(5);
    EXPECT_TRUE(recorder.codes().isEmpty());
}

TEST_F(CameraPanelTest, HoldInSingleShotModeIsOneTap)
{
    open();
    // In Normal mode a 2.5 s hold counts as a single tap.
    driver().longPress(camera->shotButton(), 2.5);
    corvex::test::advance(5);
    EXPECT_EQ(recorder.codes(), QStringList{"power code"});
}

TEST_F(CameraPanelTest, LeavingDuringACountdownSendsNothingAfterwards)
{
    storeInterval(4);
    open();
    choose(Mode::Timer);
    tapShutter();
    corvex::test::advance(1);
    leave();
    EXPECT_FALSE(camera->isCounting());
    corvex::test::advance(10);
    EXPECT_TRUE(recorder.codes().isEmpty());
    // Leaving stops the count and restores the display to the stored 4, with nothing sent.
    EXPECT_EQ(shown(), QStringLiteral("4"));
}

TEST_F(CameraPanelTest, LeavingDuringABurstSendsNothingAfterwards)
{
    open();
    choose(Mode::Burst);
    // A burst whose finger slid off the shutter: it runs until something ends it.
    camera->fireTimer();
    // After two seconds of the burst started this way, one code has gone out. Leaving ends the
    // burst, and no more follow.
    corvex::test::advance(2);
    EXPECT_EQ(recorder.codes().size(), 1);
    leave();
    corvex::test::advance(10);
    EXPECT_EQ(recorder.codes().size(), 1);
}

} // namespace
