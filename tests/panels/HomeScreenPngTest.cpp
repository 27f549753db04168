/*
 * Draws the home screen and checks it, using the remotes, home window and cells that HomeTest
 * provides. The first test stores four remotes, opens the home, long-presses the first cell into
 * the edit mode, checks the grid and saves a PNG. The second builds its own window with a 320-wide
 * screen and no remotes, and checks where the lone add cell sits. The third renames a remote with
 * an emoji and counts strongly red pixels in its name label.
 */
#include "platform/core/AppInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StyledTextLabel.h"
#include "tests/panels/HomeFixture.h"

#include <QColor>
#include <QImage>

using corvex::test::advance;

// Pictures of the home to look at: four remotes in the edit mode at 375 x 667, and the lone add
// cell on the smallest screen.
TEST_F(HomeTest, PictureOfFourRemotesInTheEditMode)
{
    // storeRemote returns the stored remote, so each call can be renamed in place. Items appear in
    // the order they are stored, so this one becomes cell 0.
    storeRemote(2, {QStringLiteral("power")}, QStringLiteral("华视"), QStringLiteral("HV-42E3"), QStringLiteral("9101"))
        ->setShow_name(QStringLiteral("客厅电视"));
    storeRemote(7, {QStringLiteral("on"), QStringLiteral("off")}, QStringLiteral("天明"), QStringLiteral("KFR-35GW"), QStringLiteral("9102"))
        ->setShow_name(QStringLiteral("卧室空调"));
    storeRemote(6, {QStringLiteral("power")}, QStringLiteral("美风"), QStringLiteral("FS-40R"), QStringLiteral("9103"))
        ->setShow_name(QStringLiteral("卧室风扇"));
    // Only this remote is kept in a variable, because its id is needed below for the defaults key.
    const auto light = storeRemote(8, {QStringLiteral("power")}, QStringLiteral("明亮"), QStringLiteral("LD-18"), QStringLiteral("9104"));
    light->setShow_name(QStringLiteral("客厅吊灯"));
    ASSERT_TRUE(light->save());
    // The entry is keyed by "LocalDeviceIdKey" plus this remote's id. The test expects it to make
    // cell 3 show as powered on.
    UserDefaults::standardUserDefaults().setObject(QVariantMap{{QStringLiteral("ARPowerKey"), QStringLiteral("1")}},
                                                   QStringLiteral("LocalDeviceIdKey") + light->localDevice_id());
    ASSERT_TRUE(showHome());
    // A long press on a cell is what puts the home into the edit mode.
    driver().longPress(remoteCell(0));
    ASSERT_TRUE(home->isEditing());
    advance(1);
    // Five items: the four remotes plus the add cell, the one item left when nothing is stored.
    ASSERT_EQ(home->collectionView()->numberOfItems(0), 5);
    EXPECT_EQ(remoteCell(0)->displayNameLabel()->text(), QStringLiteral("客厅电视"));
    ASSERT_TRUE(remoteCell(3));
    EXPECT_TRUE(remoteCell(3)->isPowerOn());
    EXPECT_FALSE(remoteCell(3)->deleteButton()->isHidden());
    corvex::test::grabPng(window(), QStringLiteral("RCHomeViewController"));
}

TEST_F(HomeTest, PictureOfTheLoneAddCellOnTheSmallestScreen)
{
    // The screen size is set before the window is made and the scene is built, so the grid lays
    // out for 320 points.
    AppInfo::instance().setScreenSize(QSizeF(320, 568));
    Window small;
    small.makeKeyAndVisible();
    auto* nav = SceneRegistry::instance().scene<NavigationController>(QStringLiteral("WIFIStoryboard"),
                                                                      QStringLiteral("RCHomeNavigation"));
    ASSERT_TRUE(nav);
    small.setRootViewController(nav);
    advance(1);
    auto* lone = qobject_cast<RCHomeViewController*>(nav->viewControllers().value(0));
    ASSERT_TRUE(lone);
    lone->collectionView()->layoutIfNeeded();
    ASSERT_EQ(lone->collectionView()->numberOfItems(0), 1);
    const QRectF cell = lone->collectionView()->frameForItem(IndexPath::forItem(0, 0));
    // A left edge of 90 and a width of 140 leave 90 points on the right too (90 + 140 + 90 = 320),
    // so the lone cell is centred.
    EXPECT_DOUBLE_EQ(cell.left(), 90);
    EXPECT_DOUBLE_EQ(cell.width(), 140);
    EXPECT_NEAR(cell.top(), 84.776, 0.001);
    auto* add = lone->collectionView()->cellForItem(IndexPath::forItem(0, 0));
    ASSERT_TRUE(add);
    auto* label = add->findChild<StyledTextLabel*>(QStringLiteral("contentLabel"));
    ASSERT_TRUE(label);
    ASSERT_TRUE(label->styledText().has_value());
    EXPECT_TRUE(label->text().contains(QStringLiteral("添加遥控器")));
    corvex::test::grabPng(&small, QStringLiteral("RCHomeViewController_lone_320"));
}

// An emoji in a remote's name draws as the emoji (in its colours), not as an empty box: the
// red of an apple cannot come from the white text or the blue ground.
TEST_F(HomeTest, AnEmojiInARemotesNameDrawsInColour)
{
    const auto tv = storeRemote(2, {QStringLiteral("power")}, QStringLiteral("华视"), QStringLiteral("HV-42E3"), QStringLiteral("9105"));
    tv->setShow_name(QStringLiteral("🍎客厅🍎"));
    ASSERT_TRUE(tv->save());
    ASSERT_TRUE(showHome());
    advance(1);
    Label* name = remoteCell(0)->displayNameLabel();
    ASSERT_EQ(name->text(), QStringLiteral("🍎客厅🍎"));
    // Converting to ARGB32 gives pixelColor one known format, whatever format the grab returns.
    const QImage picture = name->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int red = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // Strong red with weak green and blue. Per the comment above, white text and a blue
            // ground do not pass this test.
            if (pixel.red() > 170 && pixel.green() < 110 && pixel.blue() < 110)
                ++red;
        }
    }
    // The picture is saved before the check, so it is still written when the check fails.
    corvex::test::grabPng(window(), QStringLiteral("RCHomeViewController_emoji"));
    EXPECT_GT(red, 20) << "the emoji drew no red: an empty box, or no glyph at all";
}
