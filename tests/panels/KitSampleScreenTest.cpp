// Every key of the kit on one tall screen at W = 375 with sample titles: the ten members, the
// nine groups (rockers "频道" and "音量") and a seven-key grid. The PNG it writes
// (build/test-output/KeyWidgetKit.png) is the one to look at when the kit's look changes.
#include "panels/kit/LightTopButtonGroupView.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDAddSubGroupView.h"
#include "panels/kit/RDColorButton80.h"
#include "panels/kit/RDCursorGroupView.h"
#include "panels/kit/RDCursorView.h"
#include "panels/kit/RDLightGroupView.h"
#include "panels/kit/RDLongRoundButton120.h"
#include "panels/kit/RDLongRoundButton80.h"
#include "panels/kit/RDPlayControlBasicView.h"
#include "panels/kit/RDPlayControlGroupView.h"
#include "panels/kit/RDRoundButton104.h"
#include "panels/kit/RDRoundButton150.h"
#include "panels/kit/RDRoundButton153.h"
#include "panels/kit/RDRoundButton72.h"
#include "panels/kit/RDRoundCornerButton.h"
#include "panels/kit/RDShotButton133.h"
#include "panels/kit/RDSquareButton176.h"
#include "panels/kit/RDTopButtonGroupView.h"
#include "panels/kit/RDVolGroupView.h"
#include "panels/kit/ZPOtherKeysView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "tests/panels/KitTestSupport.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// The solid ground behind the samples, so keys with transparent parts are seen as on a panel.
const QColor kPanelBlue(0x33, 0x78, 0xc7);
// All samples are laid out at the 375-wide reference screen.
constexpr qreal kWidth = 375;
// A fixed canvas height; the test checks afterwards that the stacked content fits in it.
constexpr qreal kHeight = 1790;
// Space left above the first section and below every stacked section.
constexpr qreal kSectionGap = 14;

class KitSampleScreenTest : public corvex::test::KitTest {
protected:
    // Puts a view below the previous one, full width unless it sizes itself.
    template <typename T>
    T* stack(T* view, qreal height)
    {
        // A positive height gives the view the full canvas width at that height; zero keeps the
        // frame the view gave itself, as the cursor group does from the screen width.
        if (height > 0)
            view->setFrame(QRectF(0, 0, kWidth, height));
        m_canvas->addSubview(view);
        // Layout::top pins the view at the running top, and the running top then moves past the
        // view's height plus one gap.
        Layout::top(view, m_top);
        m_top += view->frame().height() + kSectionGap;
        return view;
    }

    void row(const QList<View*>& keys, qreal height)
    {
        // Keys of mixed sizes share one strip of the given height, which is then stacked with its
        // own frame.
        auto* strip = new View(QRectF(0, 0, kWidth, height));
        for (View* key : keys) {
            strip->addSubview(key);
            // Top = 0.5 * strip height - key height / 2 centres each key vertically; the 32-high
            // long key in the 92-high strip gets top 46 - 16 = 30.
            Layout::constrain(key, LayoutAttribute::Top, strip, LayoutAttribute::Height, 0.5,
                              -key->frame().height() / 2);
        }
        // spreadRow lays the keys out across the strip after their vertical constraints are set.
        Layout::spreadRow(strip, keys);
        stack(strip, 0);
    }

    static void title(Button* key, const QString& text) { key->setTitle(text); }

    // Created by the test body, which must happen before stack or row is called, since both add to
    // it.
    std::unique_ptr<View> m_canvas;
    // Starts at one gap so the first section is not flush with the canvas top.
    qreal m_top = kSectionGap;
};

TEST_F(KitSampleScreenTest, EveryKeyAndGroupOnOneScreen)
{
    m_canvas = std::make_unique<View>(QRectF(0, 0, kWidth, kHeight));
    // The canvas background fills the whole screen image with the panel blue.
    m_canvas->setBackgroundColor(kPanelBlue);

    auto* mute = new RDRoundButton72();
    title(mute, QStringLiteral("静音"));
    auto* previous = new RDRoundButton104();
    title(previous, QStringLiteral("上一曲"));
    auto* digit = new RDRoundButton150();
    title(digit, QStringLiteral("1"));
    auto* ok = new RDRoundButton153();
    title(ok, QStringLiteral("OK"));
    auto* colour = new RDColorButton80();
    colour->setColor(QColor(QStringLiteral("#c9933e")));
    // First sample row: the five round and colour members, each with a sample title.
    row({mute, previous, digit, ok, colour}, 84);

    auto* longDigit = new RDLongRoundButton80(QRectF(0, 0, 80, 32));
    title(longDigit, QStringLiteral("2"));
    auto* play = new RDLongRoundButton120();
    title(play, QStringLiteral("播放"));
    auto* power = new RDSquareButton176();
    title(power, QStringLiteral("电源"));
    // One key selected and, below, one disabled, so the image also shows those states.
    power->setSelected(true);
    row({longDigit, play, power}, 92);

    auto* menu = new RDRoundCornerButton();
    title(menu, QStringLiteral("菜单"));
    auto* disabled = new RDRoundCornerButton();
    title(disabled, QStringLiteral("无码"));
    disabled->setEnabled(false);
    auto* shutter = new RDShotButton133();
    // The shutter's circle colour is set for the normal state only.
    shutter->setCircleColor(QColor(0x15, 0xb1, 0xea), ControlState::Normal);
    row({menu, disabled, shutter}, 124);

    // Groups are stacked at the heights the panels give them, except the cursor group, which sizes
    // itself.
    auto* top = stack(new RDTopButtonGroupView(), 84);
    const QStringList topTitles{QStringLiteral("电源"), QStringLiteral("信号源"), QStringLiteral("主页")};
    QList<Button*> topKeys{top->leftButton(), top->middleButton(), top->rightButton()};
    for (int i = 0; i < topKeys.size(); ++i) {
        // The three top keys get the btn_circle_153 image as their background.
        topKeys[i]->setBackgroundImage(QPixmap::fromImage(imageNamed(QStringLiteral("btn_circle_153"))));
        title(topKeys[i], topTitles[i]);
    }

    auto* addSub = stack(new RDAddSubGroupView(), 170);
    addSub->leftAddSubButton()->setTitle(QStringLiteral("频道"));
    addSub->rightAddSubButton()->setTitle(QStringLiteral("音量"));
    title(addSub->middleTopButton(), QStringLiteral("静音"));
    title(addSub->middleBottomButton(), QStringLiteral("退出"));

    // Zero keeps the self-computed frame, 209 high at this width.
    auto* cursor = stack(new RDCursorGroupView(), 0);
    title(cursor->leftTopButton(), QStringLiteral("菜单"));
    title(cursor->rightTopButton(), QStringLiteral("返回"));
    title(cursor->leftBottomButton(), QStringLiteral("主页"));
    title(cursor->rightBottomButton(), QStringLiteral("退出"));
    title(cursor->cursorView()->upButton(), QStringLiteral("上"));
    title(cursor->cursorView()->downButton(), QStringLiteral("下"));
    title(cursor->cursorView()->leftButton(), QStringLiteral("左"));
    title(cursor->cursorView()->rightButton(), QStringLiteral("右"));
    title(cursor->cursorView()->okButton(), QStringLiteral("OK"));

    auto* vol = stack(new RDVolGroupView(), 170);
    vol->volAddSubButton()->setTitle(QStringLiteral("音量"));
    title(vol->leftButton(), QStringLiteral("切换"));
    title(vol->rightButton(), QStringLiteral("静音"));

    auto* playGroup = stack(new RDPlayControlGroupView(), 170);
    title(playGroup->rdPlayControlBasicView()->previousButton(), QStringLiteral("停止"));
    title(playGroup->rdPlayControlBasicView()->playPauseButton(), QStringLiteral("播放"));
    title(playGroup->rdPlayControlBasicView()->nextButton(), QStringLiteral("暂停"));
    title(playGroup->previousButton(), QStringLiteral("上一曲"));
    title(playGroup->backwardButton(), QStringLiteral("快退"));
    title(playGroup->forwardButton(), QStringLiteral("快进"));
    title(playGroup->nextButton(), QStringLiteral("下一曲"));

    auto* basic = stack(new RDPlayControlBasicView(), 80);
    title(basic->previousButton(), QStringLiteral("上一个"));
    title(basic->playPauseButton(), QStringLiteral("播放/暂停"));
    title(basic->nextButton(), QStringLiteral("下一个"));

    auto* lightTop = stack(new LightTopButtonGroupView(), 100);
    title(lightTop->modeButton(), QStringLiteral("模式"));
    title(lightTop->time4hButton(), QStringLiteral("4H"));
    title(lightTop->time8hButton(), QStringLiteral("8H"));
    title(lightTop->multiColorButton(), QStringLiteral("多彩"));

    auto* light = stack(new RDLightGroupView(), 170);
    light->lightAddSubButton()->setTitle(QStringLiteral("亮度"));
    title(light->leftButton(), QStringLiteral("开"));
    title(light->rightButton(), QStringLiteral("关"));

    // The grid is placed at the running top but not through stack, because its height is only
    // known after its keys are set.
    auto* grid = new ZPOtherKeysView(QRectF(0, 0, kWidth, 0));
    m_canvas->addSubview(grid);
    Layout::top(grid, m_top);
    // The key names and titles are parallel lists of seven, and the call returns the height the
    // grid took.
    const double gridHeight = grid->updateKeysWith(
        {QStringLiteral("sleep"), QStringLiteral("signal"), QStringLiteral("menu"), QStringLiteral("info"),
         QStringLiteral("exit"), QStringLiteral("back"), QStringLiteral("epg")},
        {QStringLiteral("睡眠"), QStringLiteral("信号源"), QStringLiteral("菜单"), QStringLiteral("信息"),
         QStringLiteral("退出"), QStringLiteral("返回"), QStringLiteral("节目指南和预约提醒")});
    m_top += gridHeight;

    // Everything stacked must end within the fixed canvas height, or the bottom of the image would
    // cut it off.
    EXPECT_LE(m_top, kHeight);
    // Groups stay inside the screen's width.
    for (View* view : m_canvas->subviews())
        EXPECT_LE(view->frame().right(), kWidth + 0.001) << view->metaObject()->className();

    // grabPng writes the canvas to a PNG and returns its path; reading it back checks that a real
    // image was written.
    const QString path = corvex::test::grabPng(m_canvas.get(), QStringLiteral("KeyWidgetKit"));
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), int(kWidth));
}

} // namespace
