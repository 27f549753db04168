// The timer selector: steps within 0 to 20, and only its own minus and plus keys store the value.
#include "panels/PanelsInstall.h"
#include "panels/kit/RDRoundButton150.h"
#include "panels/kit/RDTimerButton.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Label.h"
#include "tests/support/ShellRegistrations.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Defaults key where the selector stores its value; read back to see whether a step was stored.
const QString kKey = QString::fromLatin1(RDTimerButton::kIntervalKey);

enum class Step { Minus, Plus };
enum class Sender { OwnMinus, OwnPlus, Other };

struct StepCase {
    const char* name;
    // Text put in the time label before stepping; the step starts from this text.
    const char* shown;
    Step step;
    Sender sender;
    const char* expectedText;
    int stored; // -1: nothing stored
};

class TimerStep : public corvex::test::AppTest, public ::testing::WithParamInterface<StepCase> {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        installPanels();
    }

    corvex::test::ShellRegistrations registrations;
};

TEST_P(TimerStep, ChangesTheDisplayAndStoresOnlyFromItsOwnKey)
{
    const StepCase& c = GetParam();
    // Built off screen; subTime and addTime are called directly with the chosen sender instead of
    // through taps.
    RDTimerButton selector(QRectF(0, 0, 260, 80));
    selector.timeLabel()->setText(QString::fromLatin1(c.shown));
    View other;
    // Any view other than the selector's own keys is a foreign sender.
    const View* sender = c.sender == Sender::OwnMinus  ? static_cast<View*>(selector.leftButton())
                         : c.sender == Sender::OwnPlus ? static_cast<View*>(selector.rightButton())
                                                       : &other;
    if (c.step == Step::Minus)
        selector.subTime(sender);
    else
        selector.addTime(sender);
    EXPECT_EQ(selector.timeLabel()->text(), QString::fromLatin1(c.expectedText));
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Nothing stored means the key is absent, not merely unchanged.
    if (c.stored < 0) {
        EXPECT_FALSE(defaults.contains(kKey));
    } else {
        EXPECT_EQ(defaults.integerForKey(kKey), c.stored);
        // Written through at once.
        EXPECT_FALSE(defaults.hasPendingChanges());
    }
}

// Within 0 to 20 the display steps by one whatever the sender, but only a key stepping its own way
// stores: plus from the minus key shows 8 and stores nothing. Minus at 0 and plus at 20 neither
// move nor store. At 25, plus does nothing, while minus steps to 24 and stores it. Text that is no
// number counts as 0, so plus gives 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerStep,
    ::testing::Values(StepCase{"MinusFromTen", "10", Step::Minus, Sender::OwnMinus, "9", 9},
                      StepCase{"PlusFromNine", "9", Step::Plus, Sender::OwnPlus, "10", 10},
                      StepCase{"MinusAtZero", "0", Step::Minus, Sender::OwnMinus, "0", -1},
                      StepCase{"PlusAtTwenty", "20", Step::Plus, Sender::OwnPlus, "20", -1},
                      StepCase{"MinusFromAnotherSender", "10", Step::Minus, Sender::Other, "9", -1},
                      StepCase{"PlusFromTheMinusKey", "7", Step::Plus, Sender::OwnMinus, "8", -1},
                      StepCase{"MinusFromThePlusKey", "7", Step::Minus, Sender::OwnPlus, "6", -1},
                      StepCase{"PlusAboveTheRange", "25", Step::Plus, Sender::OwnPlus, "25", -1},
                      StepCase{"MinusAboveTheRange", "25", Step::Minus, Sender::OwnMinus, "24", 24},
                      StepCase{"TextThatIsNoNumber", "abc", Step::Plus, Sender::OwnPlus, "1", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The selector on a shown window, its keys pressed there.
class TimerButtonTest : public corvex::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        installPanels();
    }

    corvex::test::ShellRegistrations registrations;
};

TEST_F(TimerButtonTest, ItsOwnKeysCarryTheTagsAndTapsStepTheValue)
{
    RDTimerButton selector(QRectF(0, 0, 260, 80));
    // The keys carry the selector's own tags, and taps on them store the value.
    EXPECT_EQ(selector.leftButton()->tag(), RDTimerButton::kMinusTag);
    EXPECT_EQ(selector.rightButton()->tag(), RDTimerButton::kPlusTag);
    EXPECT_DOUBLE_EQ(selector.timeIndicator()->cornerRadius(), 10);
    window()->addSubview(&selector);
    selector.timeLabel()->setText(QStringLiteral("10"));
    ASSERT_TRUE(driver().tap(selector.leftButton()));
    EXPECT_EQ(selector.timeLabel()->text(), QStringLiteral("9"));
    // One minus from 10 gives 9; two plus taps then give 11, read from both currentTime() and the
    // defaults.
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey(kKey), 9);
    ASSERT_TRUE(driver().tap(selector.rightButton()));
    ASSERT_TRUE(driver().tap(selector.rightButton()));
    EXPECT_EQ(selector.currentTime(), 11);
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey(kKey), 11);
}

} // namespace
