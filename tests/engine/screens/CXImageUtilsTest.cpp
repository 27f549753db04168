/*
 * Checks three image helpers by reading sizes, device pixel ratios and single pixel colours back
 * from their results. cx_resizedImage must halve an icon's size in points while keeping its
 * pixels. cx_imageWithColor must build a one-pixel image, or a sized one at the screen scale, with
 * optionally rounded corners. cx_imageWithTint must recolour only the opaque shape of an icon. The
 * colour test expects a screen scale of 2 when it starts; the tint test sets a scale of 3 itself.
 */
#include "engine/screens/CXImageUtils.h"
#include "platform/core/AppInfo.h"
#include "tests/support/TestSupport.h"

namespace {

class CXImageUtilsTest : public corvex::test::AppTest {};

TEST_F(CXImageUtilsTest, ResizedIconIsHalfItsPixelsInPoints)
{
    // A 120 x 120 icon with one blue pixel at (7, 9), so the test can see that the pixels come
    // through unchanged rather than resampled.
    QImage icon(120, 120, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    icon.setPixelColor(7, 9, Qt::blue);
    const QImage resized = cx_resizedImage(icon);
    // The size in points is the pixel size over the ratio: 120 / 2 = 60. The result therefore
    // keeps all 120 pixels and carries a device pixel ratio of 2.
    EXPECT_EQ(QSizeF(resized.size()) / resized.devicePixelRatio(), QSizeF(60, 60));
    EXPECT_EQ(resized.size(), QSize(120, 120));
    EXPECT_EQ(resized.pixelColor(7, 9), QColor(Qt::blue));
}

TEST_F(CXImageUtilsTest, ColourImages)
{
    // With only a colour given, the result is a single opaque pixel of that colour.
    const QImage dot = cx_imageWithColor(QColor(10, 20, 30));
    EXPECT_EQ(dot.size(), QSize(1, 1));
    EXPECT_EQ(dot.pixelColor(0, 0), QColor(10, 20, 30));

    // 40 x 30 points at screen scale 2 gives 80 x 60 pixels. A radius of 0 leaves every corner
    // pixel filled.
    const QImage plain = cx_imageWithColor(QColor(Qt::green), QSizeF(40, 30), 0);
    EXPECT_EQ(plain.size(), QSize(80, 60)); // screen scale 2
    EXPECT_DOUBLE_EQ(plain.devicePixelRatio(), 2.0);
    for (const QPoint corner : {QPoint(0, 0), QPoint(79, 0), QPoint(0, 59), QPoint(79, 59)})
        EXPECT_EQ(plain.pixelColor(corner), QColor(Qt::green));

    // With a radius of 10 points the four corner pixels are fully transparent, while the centre
    // (40, 30) and the middle of the top edge (40, 0) keep the colour.
    const QImage rounded = cx_imageWithColor(QColor(Qt::green), QSizeF(40, 30), 10);
    for (const QPoint corner : {QPoint(0, 0), QPoint(79, 0), QPoint(0, 59), QPoint(79, 59)})
        EXPECT_EQ(rounded.pixelColor(corner).alpha(), 0);
    EXPECT_EQ(rounded.pixelColor(40, 30), QColor(Qt::green));
    EXPECT_EQ(rounded.pixelColor(40, 0), QColor(Qt::green)); // edges between the corners are filled
}

TEST_F(CXImageUtilsTest, TintColoursTheShapeOnly)
{
    // A 10 x 10 point icon at scale 2: a white opaque square on a transparent field.
    QImage icon(20, 20, QImage::Format_ARGB32_Premultiplied);
    icon.setDevicePixelRatio(2.0);
    icon.fill(Qt::transparent);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            icon.setPixelColor(x, y, Qt::white);
    // The scale is changed after the icon was built at ratio 2. The result, 30 x 30 pixels at
    // ratio 3 (10 x 10 points), shows that the tint is rendered at the current screen scale. Pixel
    // (15, 15) is point 5, inside the square; pixel (1, 1) is a third of a point in, outside it.
    AppInfo::instance().setScreenScale(3.0);
    const QImage opaque = cx_imageWithTint(icon, QColor(255, 0, 0));
    EXPECT_EQ(QSizeF(opaque.size()) / opaque.devicePixelRatio(), QSizeF(10, 10));
    EXPECT_EQ(opaque.size(), QSize(30, 30));
    EXPECT_EQ(opaque.pixelColor(15, 15), QColor(255, 0, 0));
    EXPECT_EQ(opaque.pixelColor(1, 1).alpha(), 0);

    // A tint with alpha 128 is laid over the white shape rather than used as its alpha. The pixel
    // stays opaque, red stays 255, and green falls to about 255 × (1 − 128/255) ≈ 127.
    const QImage translucent = cx_imageWithTint(icon, QColor(255, 0, 0, 128));
    const QColor blended = translucent.pixelColor(15, 15);
    EXPECT_EQ(blended.alpha(), 255);
    EXPECT_EQ(blended.red(), 255);
    EXPECT_NEAR(blended.green(), 127, 2); // half white, half red
    EXPECT_EQ(translucent.pixelColor(1, 1).alpha(), 0);
    // A null input image gives a null result instead of a tinted empty image.
    EXPECT_TRUE(cx_imageWithTint(QImage(), Qt::red).isNull());
}

} // namespace
