// Buttons: taps beside a parent's tap recognizer, the disabled look, the order and placing of
// their title and picture, the title's font and the pressed state's title.
#include "tests/platform/ScreenViewsFixture.h"

using corvex::test::advance;
using corvex::test::PaintCounter;
using corvex::test::processEvents;

namespace {

using ButtonTest = ScreenViewsFixture;

TEST_F(ButtonTest, ButtonTapSendsTouchUpInsideAndAParentTapRecognizerLeavesItAlone)
{
    auto* button = new Button(QRectF(20, 100, 120, 44));
    button->setTitle(QStringLiteral("确定"));
    canvas()->addSubview(button);
    int taps = 0;
    int recognised = 0;
    button->addTarget(ControlEvent::TouchUpInside, [&](Control*) { ++taps; });
    canvas()->addGestureRecognizer(new TapGestureRecognizer([&](GestureRecognizer*) { ++recognised; }));
    driver().tapText(QStringLiteral("确定"));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(recognised, 0);
    driver().tapAt(canvas(), QPointF(300, 400));
    EXPECT_EQ(recognised, 1);
    EXPECT_EQ(taps, 1);
}

TEST_F(ButtonTest, DisabledButtonDoesNothingAndShowsItsDisabledTitle)
{
    auto* button = new Button(QRectF(20, 100, 120, 44));
    button->setTitle(QStringLiteral("开"));
    button->setTitle(QStringLiteral("不可用"), ControlState::Disabled);
    canvas()->addSubview(button);
    int taps = 0;
    button->addTarget(ControlEvent::TouchUpInside, [&](Control*) { ++taps; });
    button->setEnabled(false);
    EXPECT_EQ(button->currentTitle(), "不可用");
    driver().tap(button);
    EXPECT_EQ(taps, 0);
}

// A disabled button fades the pictures it has no disabled version of, as the platform does.
struct DisabledPictureCase {
    const char* name;
    bool picture;           // a black picture
    bool background;        // a black background picture
    bool ownDisabledPicture; // a black picture for the disabled state as well
    bool adjusts;
    bool faded;
};

class DisabledPicture : public ScreenViewsFixture, public ::testing::WithParamInterface<DisabledPictureCase> {
protected:
    // The darkest red value the window shows of the view.
    int darkest(View* view)
    {
        const QImage shown = window()->grab(QRect(view->mapTo(window(), QPoint(0, 0)), view->size())).toImage();
        int least = 255;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                least = std::min(least, qRed(shown.pixel(x, y)));
        return least;
    }
};

TEST_P(DisabledPicture, FadesUnlessItHasItsOwnOrIsToldNotTo)
{
    const DisabledPictureCase& c = GetParam();
    QPixmap black(40, 40);
    black.fill(Qt::black);
    auto* button = new Button(QRectF(20, 100, 120, 44));
    if (c.picture)
        button->setImage(black);
    if (c.background)
        button->setBackgroundImage(black);
    if (c.ownDisabledPicture)
        button->setImage(black, ControlState::Disabled);
    button->setAdjustsImageWhenDisabled(c.adjusts);
    canvas()->addSubview(button);
    processEvents();
    EXPECT_LT(darkest(button), 30) << "enabled, the picture shows in full";

    button->setEnabled(false);
    processEvents();
    if (c.faded) {
        EXPECT_NEAR(darkest(button), 255 * (1 - Button::kDisabledImageAlpha), 3);
    } else {
        EXPECT_LT(darkest(button), 30);
    }
    button->setEnabled(true);
    processEvents();
    EXPECT_LT(darkest(button), 30) << "enabled again, in full again";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, DisabledPicture,
    ::testing::Values(DisabledPictureCase{"PictureFades", true, false, false, true, true},
                      DisabledPictureCase{"BackgroundFades", false, true, false, true, true},
                      DisabledPictureCase{"OwnDisabledPictureShowsAsItIs", true, false, true, true, false},
                      DisabledPictureCase{"NotAdjustingKeepsThePicture", true, true, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A button draws its title and picture itself and makes their views only when asked for them;
// whichever comes first, the picture lies under the title, left of it, and both under what the
// button's user added to it.
struct ContentOrderCase {
    const char* name;
    bool pictureFirst;
};

class ButtonContentOrder : public ScreenViewsFixture, public ::testing::WithParamInterface<ContentOrderCase> {};

TEST_P(ButtonContentOrder, PictureUnderTitleUnderTheUsersViews)
{
    QPixmap picture(20, 20);
    picture.fill(Qt::black);
    auto* button = new Button(QRectF(20, 100, 160, 44));
    auto* badge = new View(QRectF(0, 0, 10, 10));
    button->addSubview(badge);
    canvas()->addSubview(button);
    EXPECT_EQ(button->subviews(), QList<View*>{badge}) << "nothing to show yet, nothing made";
    if (GetParam().pictureFirst) {
        button->setImage(picture);
        button->setTitle(QStringLiteral("电源"));
    } else {
        button->setTitle(QStringLiteral("电源"));
        button->setImage(picture);
    }
    processEvents();
    EXPECT_EQ(button->subviews(), QList<View*>{badge}) << "drawn by the button, nothing made";
    const QList<View*> expected{button->imageView(), button->titleLabel(), badge};
    EXPECT_EQ(button->subviews(), expected);
    EXPECT_FALSE(button->imageView()->isHidden());
    EXPECT_FALSE(button->titleLabel()->isHidden());
    EXPECT_EQ(button->titleLabel()->text(), "电源");
    const QRectF image = button->imageView()->frame();
    const QRectF title = button->titleLabel()->frame();
    EXPECT_EQ(image.size(), QSizeF(20, 20));
    EXPECT_DOUBLE_EQ(image.right(), title.left());
    EXPECT_DOUBLE_EQ(image.center().y(), 22);
    EXPECT_DOUBLE_EQ(title.center().y(), 22);
    EXPECT_NEAR((image.left() + title.right()) / 2, 80, 0.001) << "the pair centred";
}

// The label and the picture's view are placed in the call that makes them: a caller reading
// their frames next (a key group fitting its titles) needs no layout pass in between.
TEST_P(ButtonContentOrder, MadeViewsArePlacedInTheCallThatMakesThem)
{
    QPixmap picture(20, 20);
    picture.fill(Qt::black);
    Button button(QRectF(0, 0, 160, 44));
    const QString title = QStringLiteral("电源");
    if (GetParam().pictureFirst) {
        button.setImage(picture);
        EXPECT_EQ(button.imageView()->frame(), QRectF(70, 12, 20, 20)) << "alone, centred";
        button.setTitle(title);
    } else {
        button.setTitle(title);
        const QSizeF alone = button.titleLabel()->textSize(1e6);
        EXPECT_EQ(button.titleLabel()->frame().size(), alone);
        EXPECT_NEAR(button.titleLabel()->frame().center().x(), 80, 0.5) << "alone, centred (to the half point)";
        button.setImage(picture);
    }
    const QRectF image = button.imageView()->frame();
    const QRectF text = button.titleLabel()->frame();
    EXPECT_EQ(image.size(), QSizeF(20, 20));
    EXPECT_EQ(text.size(), button.titleLabel()->textSize(1e6));
    EXPECT_DOUBLE_EQ(image.right(), text.left());
    EXPECT_NEAR((image.left() + text.right()) / 2, 80, 0.001) << "the pair centred";
}

INSTANTIATE_TEST_SUITE_P(Orders, ButtonContentOrder,
                         ::testing::Values(ContentOrderCase{"PictureFirst", true}, ContentOrderCase{"TitleFirst", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, ButtonTitleFontSetBeforeAnyTitleIsTheOneTheTitleShowsAndMeasuresIn)
{
    const QFont large = systemFont(28);
    auto* button = new Button(QRectF(20, 100, 160, 60));
    button->setTitleFont(large);
    EXPECT_EQ(button->titleFont(), large);
    button->setTitle(QStringLiteral("+"));
    canvas()->addSubview(button);
    processEvents();
    EXPECT_EQ(button->titleLabel()->font(), large);
    EXPECT_EQ(button->titleLabel()->frame().size(), button->titleLabel()->textSize(1e6));
    // Set again once the label is there, the font is the label's.
    const QFont small = systemFont(11);
    button->setTitleFont(small);
    EXPECT_EQ(button->titleLabel()->font(), small);
    EXPECT_EQ(button->titleFont(), small);
}

// A title only the pressed state has: the label is made as the finger comes down, and the
// title goes as it lifts.
TEST_F(ButtonTest, ButtonShowsATitleOfThePressedStateOnlyWhilePressed)
{
    auto* button = new Button(QRectF(20, 100, 160, 44));
    button->setTitle(QStringLiteral("按下"), ControlState::Highlighted);
    canvas()->addSubview(button);
    processEvents();
    EXPECT_TRUE(driver().findByText(QStringLiteral("按下")) == nullptr);
    QWindow* handle = window()->windowHandle();
    const QPoint at = button->mapTo(window(), QPoint(80, 22));
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    processEvents();
    EXPECT_EQ(button->titleLabel()->text(), "按下");
    EXPECT_FALSE(button->titleLabel()->isHidden());
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    processEvents();
    EXPECT_TRUE(button->titleLabel()->isHidden());
}

} // namespace
