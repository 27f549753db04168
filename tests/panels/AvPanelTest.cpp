// The set-top box panel: its long pad, play/pause, and the TV binding keys with the overlay that
// chooses a TV remote.
#include "engine/RemoteControlData.h"
#include "panels/devices/AVDeviceViewController.h"
#include "panels/devices/DeviceBindingView.h"
#include "panels/devices/NumberPad.h"
#include "panels/devices/TvRemoteBinding.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/panels/PanelFixture.h"

#include <gtest/gtest.h>

namespace {

// The pad width, the expected key size, the left edges of the three columns and the distance
// between row tops.
struct LongPadCase {
    const char* name;
    qreal width;
    qreal keyWidth;
    qreal keyHeight;
    QList<qreal> xs;
    qreal rowStep;
};

class LongPad : public ::testing::TestWithParam<LongPadCase> { };

// Key i sits in column i % 3 and row i / 3, with top = row × rowStep. At width 375 the keys are 94
// wide at 26, 140.5 and 255. That gives 26 + 94 = 120, a gap of 20.5, 255 + 94 = 349 and 375 − 349
// = 26. Row tops step 59, which is the key height 53 plus 6.
TEST_P(LongPad, KeysSitTwentySixFromTheEdgesWithEvenGaps)
{
    const LongPadCase& c = GetParam();
    for (int i = 0; i < 12; ++i) {
        const QRectF frame = NumberPad::keyFrame(NumberPadKind::Long12, i, c.width);
        EXPECT_NEAR(frame.width(), c.keyWidth, 1e-3) << i;
        EXPECT_NEAR(frame.height(), c.keyHeight, 1e-3) << i;
        EXPECT_NEAR(frame.left(), c.xs.at(i % 3), 1e-3) << i;
        EXPECT_NEAR(frame.top(), (i / 3) * c.rowStep, 1e-3) << i;
    }
}

// At 320 the same rule gives 26, 119.893 and 213.787 for keys 80.213 wide, leaving 26 at the right
// (213.787 + 80.213 = 294). Row tops step 51.227, which is 45.227 + 6. Key height keeps about the
// same ratio to key width in both cases.
INSTANTIATE_TEST_SUITE_P(Widths, LongPad,
                         ::testing::Values(LongPadCase{"W320", 320, 80.213, 45.227, {26, 119.893, 213.787}, 51.227},
                                           LongPadCase{"W375", 375, 94, 53, {26, 140.5, 255}, 59}),
                         [](const auto& info) { return std::string(info.param.name); });

class AvPanelTest : public PanelTest {
protected:
    // The box's device is kept so stored() can read the values saved for it later.
    AVDeviceViewController* open(const QStringList& keys)
    {
        boxDevice = rows(keys);
        box = showPanel(new AVDeviceViewController(), boxDevice);
        return box.data();
    }

    [[nodiscard]] Control* key(const QString& name) const { return box->buttonKeyPairs().value(name); }
    [[nodiscard]] Button* button(const QString& path) const { return qobject_cast<Button*>(box->controlAtPath(path)); }
    void tapPath(const QString& path) { press(box->controlAtPath(path)); }
    void tapTvPower() { tapPath(QStringLiteral("topButtonGroupView.middleButton")); }
    void tapTvInput() { tapPath(QStringLiteral("topButtonGroupView.rightButton")); }
    void press(QWidget* target) { tapOn(box, target); }
    // Null whenever no binding overlay is showing.
    [[nodiscard]] DeviceBindingView* overlay() const { return box->tvBinding()->shownBindingView(); }

    // A TV remote with the given keys (codes "<rid> <key>").
    std::shared_ptr<RemoteDevice> storeTv(const QString& name, const QStringList& keys, const QString& rid)
    {
        QJsonObject commands;
        for (const QString& k : keys)
            commands.insert(k, FacadeScopes::key(rid + QLatin1Char(' ') + k));
        // Type 2 is the type these TV remotes are saved with. The show name is set afterwards and
        // saved again. storeTv builds each key's code from rid + ' ' + key, so key "power" on rid
        // "8001" holds "8001 power".
        auto tv = saveRemote(2, commands, rid);
        tv->setShow_name(name);
        EXPECT_TRUE(tv->save());
        return tv;
    }

    [[nodiscard]] QString stored(const QString& keyName) const
    {
        // Reads the value stored under keyName for the box remote, which is where binding writes
        // the TV codes.
        return RemoteControlData::cx_remoteValueWithLocalRid(boxDevice->localDevice_id(), keyName, false);
    }

    QPointer<AVDeviceViewController> box;
    std::shared_ptr<RemoteDevice> boxDevice;
};

// The pad has exactly 12 subviews. "*" and "#" have no rows, so they are disabled. "#" sits at x
// 255, the third column of the 375-wide pad above. A second call to setupRDNumberButtonsView must
// leave 12 subviews, not add another set.
TEST_F(AvPanelTest, ThePadIsBuiltOnceAndStarAndHashWithoutCodesAreDisabled)
{
    open({"1", "power"});
    View* pad = box->viewAtPath(QStringLiteral("deviceNumbersView"));
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->subviews().size(), 12);
    EXPECT_FALSE(key(QStringLiteral("*"))->isEnabled());
    EXPECT_FALSE(key(QStringLiteral("#"))->isEnabled());
    EXPECT_TRUE(key(QStringLiteral("1"))->isEnabled());
    EXPECT_NEAR(key(QStringLiteral("#"))->frame().left(), 255, 1e-3);
    box->setupRDNumberButtonsView();
    EXPECT_EQ(pad->subviews().size(), 12);
}

// With a "play" row but no "pause" row, the key's selection toggles on each press while every
// press sends "play".
TEST_F(AvPanelTest, PlayPauseWithOnlyPlaySendsPlayEachTimeWhileTheSelectionAlternates)
{
    open({"play", "previous", "next"});
    Button* playPause = button(QStringLiteral("playControlBasicView.playPauseButton"));
    ASSERT_TRUE(playPause);
    press(playPause);
    EXPECT_TRUE(playPause->isSelected());
    press(playPause);
    EXPECT_FALSE(playPause->isSelected());
    tapPath(QStringLiteral("playControlBasicView.previousButton"));
    tapPath(QStringLiteral("playControlBasicView.nextButton"));
    EXPECT_EQ(recorder.codes(), (QStringList{"play code", "play code", "previous code", "next code"}));
}

TEST_F(AvPanelTest, PlayPauseWithoutEitherCodeIsDisabled)
{
    open({"power"});
    EXPECT_FALSE(button(QStringLiteral("playControlBasicView.playPauseButton"))->isEnabled());
}

// Both binding keys stay enabled and carry their own titles. Their rows "avtvpower" and
// "avtvsource" do not go to the grid, so only "guide" lands there. Since "avtvpower" has a code,
// the tap sends it at once and no overlay opens.
TEST_F(AvPanelTest, TheBindingKeysAreNeverDisabledAndTheirRowsStayOutOfTheGrid)
{
    open({"power", "avtvpower", "avtvsource", "guide"});
    EXPECT_TRUE(button(QStringLiteral("topButtonGroupView.middleButton"))->isEnabled());
    EXPECT_EQ(button(QStringLiteral("topButtonGroupView.middleButton"))->titleForState(0), QStringLiteral("电视机开关"));
    EXPECT_EQ(button(QStringLiteral("topButtonGroupView.rightButton"))->titleForState(0), QStringLiteral("输入选择"));
    ASSERT_TRUE(box->otherKeysView());
    EXPECT_EQ(box->otherKeysView()->keysArray(), QStringList{"guide"});
    tapTvPower();
    EXPECT_EQ(recorder.codes(), QStringList{"avtvpower code"});
    EXPECT_FALSE(overlay());
}

// With no "avtvpower" code, the tap opens the overlay, 215.625 × 251.953. Its top is flush with
// the top group's bottom, and it is centred at 187.5, half of the 375-wide window. A second tap
// hides it. TV input then shows the same overlay object with the second mark still selected, and
// nothing is sent because nothing was confirmed.
TEST_F(AvPanelTest, TheOverlayOpensUnderTheTopGroupAndASecondTapHidesItKeepingTheMarks)
{
    storeTv(QStringLiteral("客厅电视"), {"power", "signal"}, QStringLiteral("8001"));
    storeTv(QStringLiteral("卧室电视"), {"power", "signal"}, QStringLiteral("8002"));
    open({"power"});
    tapTvPower();
    DeviceBindingView* shown = overlay();
    ASSERT_TRUE(shown);
    EXPECT_NEAR(shown->frame().width(), 215.625, 1e-3);
    EXPECT_NEAR(shown->frame().height(), 251.953, 1e-3);
    const QRectF top = box->viewAtPath(QStringLiteral("topButtonGroupView"))->frame();
    EXPECT_DOUBLE_EQ(shown->frame().top(), top.bottom());
    EXPECT_DOUBLE_EQ(shown->frame().center().x(), 187.5);
    EXPECT_EQ(shown->titleLabel()->text(), QStringLiteral("绑定电视机遥控器"));
    ASSERT_EQ(shown->selectedButtons().size(), 2);
    press(shown->selectedButtons().at(1));
    tapTvPower();
    EXPECT_FALSE(overlay());
    tapTvInput();
    ASSERT_EQ(overlay(), shown);
    EXPECT_TRUE(shown->selectedButtons().at(1)->isSelected());
    EXPECT_TRUE(recorder.codes().isEmpty());
}

// By the keyboard a row of the overlay is one more stop beside its mark: Space on it marks its
// TV as the mark does, and Enter on 确定 binds it.
TEST_F(AvPanelTest, SpaceOnATvRowMarksItAndEnterOnTheConfirmationBindsIt)
{
    storeTv(QStringLiteral("客厅电视"), {"power", "signal"}, QStringLiteral("8001"));
    const auto bedroom = storeTv(QStringLiteral("卧室电视"), {"power", "signal"}, QStringLiteral("8002"));
    open({"power"});
    tapTvPower();
    DeviceBindingView* shown = overlay();
    ASSERT_TRUE(shown);
    // Row 1 is the second stored TV, which the bindingDeviceId check below ties to the bedroom
    // remote.
    View* row = shown->tableView()->cellForRow(IndexPath::forRow(1, 0));
    ASSERT_NE(row, nullptr);
    // Presses Tab until the view has focus, at most one more time than the focus order has stops,
    // so a view that never takes focus ends the loop. The result says whether it was reached.
    const auto tabTo = [&](const View* view) {
        for (qsizetype i = 0, n = KeyboardFocus::order(window()).size(); i <= n && KeyboardFocus::focusedView() != view; ++i)
            driver().pressKey(Qt::Key_Tab);
        return KeyboardFocus::focusedView() == view;
    };
    ASSERT_TRUE(tabTo(row));
    driver().pressKey(Qt::Key_Space);
    EXPECT_TRUE(shown->selectedButtons().at(1)->isSelected());
    EXPECT_FALSE(shown->selectedButtons().at(0)->isSelected());
    EXPECT_EQ(shown->bindingDeviceId(), bedroom->localDevice_id());
    ASSERT_TRUE(tabTo(shown->confirmButton()));
    driver().pressKey(Qt::Key_Return);
    EXPECT_FALSE(overlay());
    EXPECT_EQ(stored(QStringLiteral("avtvpower")), QStringLiteral("8002 power"));
}

// Pressing the second mark clears the first, so only one TV is chosen. Confirming stores that TV's
// "power" and "signal" codes, not "power_r". After that, TV power sends "8002 power" without an
// overlay. Clearing "avtvpower" makes the next tap open a new overlay, and binding the first TV
// overwrites both stored codes.
TEST_F(AvPanelTest, ConfirmingTheSecondTvBindsItsPlainCodesAndTheKeySendsAtOnce)
{
    storeTv(QStringLiteral("客厅电视"), {"power", "signal"}, QStringLiteral("8001"));
    const auto bedroom = storeTv(QStringLiteral("卧室电视"), {"power", "power_r", "signal"}, QStringLiteral("8002"));
    open({"power"});
    tapTvPower();
    ASSERT_TRUE(overlay());
    QList<Button*> marks = overlay()->selectedButtons();
    press(marks.at(0));
    press(marks.at(1));
    EXPECT_FALSE(marks.at(0)->isSelected());
    EXPECT_EQ(overlay()->bindingDeviceId(), bedroom->localDevice_id());
    press(overlay()->confirmButton());
    EXPECT_FALSE(overlay());
    EXPECT_EQ(stored(QStringLiteral("avtvpower")), QStringLiteral("8002 power"));
    EXPECT_EQ(stored(QStringLiteral("avtvsource")), QStringLiteral("8002 signal"));
    EXPECT_EQ(ProgressOverlay::shared().kind(), ProgressOverlay::Kind::Success);
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("绑定成功"));
    tapTvPower();
    EXPECT_EQ(recorder.codes(), QStringList{"8002 power"});

    // Binding again (from TV input, which still has a code) is done through a new overlay.
    RemoteControlData::updateRemoteValueWithLocalRid(boxDevice->localDevice_id(), QStringLiteral("avtvpower"), QString());
    tapTvPower();
    ASSERT_TRUE(overlay());
    press(overlay()->selectedButtons().at(0));
    press(overlay()->confirmButton());
    EXPECT_EQ(stored(QStringLiteral("avtvpower")), QStringLiteral("8001 power"));
    EXPECT_EQ(stored(QStringLiteral("avtvsource")), QStringLiteral("8001 signal"));
}

// The TV has no "signal" key. Binding it stores its power code and clears the old "old source"
// value, and a single warning alert replaces the success state. Because "avtvsource" is now empty,
// TV input opens the overlay instead of sending a code.
TEST_F(AvPanelTest, ATvWithoutSignalBindsPowerClearsInputAndWarnsInsteadOfSuccess)
{
    const auto tv = storeTv(QStringLiteral("客厅电视"), {"power"}, QStringLiteral("8001"));
    open({"power", "avtvsource"});
    RemoteControlData::updateRemoteValueWithLocalRid(boxDevice->localDevice_id(), QStringLiteral("avtvsource"),
                                                     QStringLiteral("old source"));
    tapTvPower();
    ASSERT_TRUE(overlay());
    press(overlay()->selectedButtons().at(0));
    press(overlay()->confirmButton());
    EXPECT_EQ(stored(QStringLiteral("avtvpower")), QStringLiteral("8001 power"));
    EXPECT_TRUE(stored(QStringLiteral("avtvsource")).isEmpty());
    EXPECT_NE(ProgressOverlay::shared().kind(), ProgressOverlay::Kind::Success);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), TvRemoteBinding::missingKeyWarning(false, true));
    closeAlerts();
    tapTvInput();
    EXPECT_TRUE(overlay());
    EXPECT_TRUE(recorder.codes().isEmpty());
}

// With no TV remotes, the overlay shows only the empty label and no confirm button. A second tap
// of TV input closes it.
TEST_F(AvPanelTest, WithoutTvRemotesTheOverlayExplainsAndOffersNoConfirm)
{
    open({"power"});
    tapTvInput();
    ASSERT_TRUE(overlay());
    EXPECT_FALSE(overlay()->confirmButton());
    ASSERT_TRUE(overlay()->emptyLabel());
    EXPECT_TRUE(overlay()->emptyLabel()->text().startsWith(QStringLiteral("你尚未创建任何的电视机遥控器，")));
    tapTvInput();
    EXPECT_FALSE(overlay());
}

// Confirming with no mark closes the overlay without storing anything, without an alert and
// without the success state, so "avtvpower" stays null.
TEST_F(AvPanelTest, ConfirmingWithoutAMarkClosesSilently)
{
    storeTv(QStringLiteral("客厅电视"), {"power", "signal"}, QStringLiteral("8001"));
    open({"power"});
    tapTvPower();
    ASSERT_TRUE(overlay());
    press(overlay()->confirmButton());
    EXPECT_FALSE(overlay());
    EXPECT_TRUE(stored(QStringLiteral("avtvpower")).isNull());
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_NE(ProgressOverlay::shared().kind(), ProgressOverlay::Kind::Success);
}

} // namespace
