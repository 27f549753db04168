// The TV panel: its round pad at three screen widths, the keys outside its main list ("exit",
// "info") and what its taps hand over.
#include "panels/devices/NumberPad.h"
#include "panels/devices/TVDevicesViewController.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/ZPOtherKeysView.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/panels/PanelFixture.h"

#include <gtest/gtest.h>

namespace {

struct PadCase {
    const char* name;
    qreal width;
    // Key side: width / 5, e.g. 375 / 5 = 75.
    qreal side;
    // Column left edges: 42 from each side with two equal gaps, e.g. at 375 the gap is (375 − 84 −
    // 3 × 75) / 2 = 33, giving 42, 150, 258.
    QList<qreal> xs;
    // Distance from one row's top to the next: the side plus 10, e.g. 85 at 375.
    qreal rowStep;
    // fontSize(36, width) scales from 414: 36 × 375 / 414 = 32.609.
    qreal digitFont;
};

class RoundPad : public ::testing::TestWithParam<PadCase> { };

TEST_P(RoundPad, KeysSitFortyTwoFromTheEdgesWithEvenGaps)
{
    const PadCase& c = GetParam();
    // Twelve keys in rows of three: key i sits in column i % 3 and row i / 3, e.g. key 11 at 375
    // is at (258, 255).
    for (int i = 0; i < 12; ++i) {
        const QRectF frame = NumberPad::keyFrame(NumberPadKind::Round12, i, c.width);
        EXPECT_NEAR(frame.width(), c.side, 1e-4) << i;
        EXPECT_NEAR(frame.height(), c.side, 1e-4) << i;
        EXPECT_NEAR(frame.left(), c.xs.at(i % 3), 1e-4) << i;
        EXPECT_NEAR(frame.top(), (i / 3) * c.rowStep, 1e-4) << i;
    }
    EXPECT_NEAR(NumberPad::fontSize(36, c.width), c.digitFont, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Widths, RoundPad,
                         ::testing::Values(PadCase{"W320", 320, 64, {42, 128, 214}, 74, 27.826},
                                           PadCase{"W375", 375, 75, {42, 150, 258}, 85, 32.609},
                                           PadCase{"W414", 414, 82.8, {42, 165.6, 289.2}, 92.8, 36}),
                         [](const auto& info) { return std::string(info.param.name); });

class TvPanelTest : public PanelTest {
protected:
    TVDevicesViewController* open(const QStringList& keys)
    {
        // Held in a QPointer, which reads null if the panel is deleted.
        tv = showPanel(new TVDevicesViewController(), rows(keys));
        return tv.data();
    }

    [[nodiscard]] Control* key(const QString& name) const { return tv->buttonKeyPairs().value(name); }
    void press(const QString& name) { tapOn(tv, key(name)); }
    [[nodiscard]] QStringList grid() const
    {
        // Sorted, so the grid's layout order does not matter; empty when the panel has no grid
        // view.
        QStringList keys = tv->otherKeysView() ? tv->otherKeysView()->keysArray() : QStringList();
        keys.sort();
        return keys;
    }

    QPointer<TVDevicesViewController> tv;
};

TEST_F(TvPanelTest, ThePadIsBuiltAtTheScreenWidthAndInfoSendsInfo)
{
    open({"1", "info", "-/--"});
    auto* info = qobject_cast<Button*>(key(QStringLiteral("info")));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->titleForState(0), QStringLiteral("信息"));
    // Info is the pad's twelfth key: column 2 at x 258, row 3 at 3 × 85 = 255.
    EXPECT_EQ(info->frame(), QRectF(258, 255, 75, 75));
    // Fonts are whole pixels: 375 / 414 × 20 = 18.1.
    EXPECT_EQ(info->titleLabel()->font().pixelSize(), 18);
    auto* one = qobject_cast<Button*>(key(QStringLiteral("1")));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->frame(), QRectF(42, 0, 75, 75));
    // 36 × 375 / 414 = 32.6, drawn at 33.
    EXPECT_EQ(one->titleLabel()->font().pixelSize(), 33);
    EXPECT_EQ(one->superview(), tv->viewAtPath(QStringLiteral("deviceNumberView")));
    press(QStringLiteral("info"));
    // Pressing info sends its own code, recorded as "info code".
    EXPECT_EQ(recorder.codes(), QStringList{"info code"});
}

struct TvKeysCase {
    const char* name;
    QStringList rows;
    // exit, info and -/-- are looked up and used in every case, so the panel has these keys even
    // without their rows; only their enabled state varies.
    bool exitEnabled;
    bool infoEnabled;
    bool dashEnabled;
    QStringList grid;
};

class TvKeys : public TvPanelTest, public ::testing::WithParamInterface<TvKeysCase> { };

TEST_P(TvKeys, ExitAndInfoWorkOnlyWithTheirRowsAndThenStandInTheGridToo)
{
    const TvKeysCase& c = GetParam();
    open(c.rows);
    EXPECT_EQ(key(QStringLiteral("exit"))->isEnabled(), c.exitEnabled);
    EXPECT_EQ(key(QStringLiteral("info"))->isEnabled(), c.infoEnabled);
    EXPECT_EQ(key(QStringLiteral("-/--"))->isEnabled(), c.dashEnabled);
    EXPECT_EQ(grid(), c.grid);
}

// exit and info are enabled only with their rows, and then they also join the grid. -/-- is
// enabled with its row but stays out of the grid. guide joins the grid, while guide_r gets no key
// of its own.
INSTANTIATE_TEST_SUITE_P(
    Rows, TvKeys,
    ::testing::Values(TvKeysCase{"ExitInfoAndDash", {"power", "exit", "info", "-/--"}, true, true, true, {"exit", "info"}},
                      TvKeysCase{"NoneOfThem", {"power", "1"}, false, false, false, {}},
                      TvKeysCase{"ExtraKeysBesides", {"exit", "guide", "guide_r"}, true, false, false, {"exit", "guide"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TvPanelTest, ThePadTakesItsTurnOfTheToggleFlag)
{
    // Pad keys alternate a code with its _r code: the first 1 sends 1, the second sends 1_r. After
    // power the next 1 still sends 1_r, so the power press takes a turn of the same flag.
    open({"1", "1_r", "power"});
    press(QStringLiteral("1"));
    press(QStringLiteral("1"));
    press(QStringLiteral("power"));
    press(QStringLiteral("1"));
    EXPECT_EQ(recorder.codes(), (QStringList{"1 code", "1_r code", "power code", "1_r code"}));
}

TEST_F(TvPanelTest, TheTopGroupShowsItsTitlesAndTheRockersTheirCaptions)
{
    open({"power"});
    // Controls are found by path through the panel's views; the top group's left button is power.
    auto* power = qobject_cast<Button*>(tv->controlAtPath(QStringLiteral("topButtonGroupView.leftButton")));
    ASSERT_TRUE(power);
    EXPECT_EQ(power->titleForState(0), QStringLiteral("电源开关"));
    EXPECT_FALSE(power->imageForState(0).isNull());
    auto* channel = qobject_cast<RDAddSubButton*>(tv->viewAtPath(QStringLiteral("addSubGroupView.leftAddSubButton")));
    auto* volume = qobject_cast<RDAddSubButton*>(tv->viewAtPath(QStringLiteral("addSubGroupView.rightAddSubButton")));
    ASSERT_TRUE(channel);
    ASSERT_TRUE(volume);
    EXPECT_EQ(channel->title(), QStringLiteral("频道"));
    EXPECT_EQ(volume->title(), QStringLiteral("音量"));
    // The cursor group's two bottom buttons stay hidden on this panel.
    EXPECT_TRUE(tv->viewAtPath(QStringLiteral("cursorGroupView.leftBottomButton"))->isHidden());
    EXPECT_TRUE(tv->viewAtPath(QStringLiteral("cursorGroupView.rightBottomButton"))->isHidden());
    press(QStringLiteral("power"));
    EXPECT_EQ(recorder.codes(), QStringList{"power code"});
}

TEST_F(TvPanelTest, TheFacadeOpensATvRemoteOnThisPanel)
{
    // The public facade builds the page for a saved remote; the test owns it and deletes it.
    ViewController* page = CorvexSDK::deviceViewControllerWithDevice(saveRemote(2, QJsonObject{}, QStringLiteral("7002")));
    std::unique_ptr<ViewController> owned(page);
    EXPECT_TRUE(qobject_cast<TVDevicesViewController*>(page));
}

} // namespace
