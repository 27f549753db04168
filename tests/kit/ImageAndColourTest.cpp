/*
 * Checks the kit's colour parsing and image helpers against exact expected values. A parameterised
 * suite feeds hex texts to colorFromHexString, and plain tests crop, resize, thumbnail, add alpha
 * to, scale and rotate small images, most of them built by chequer.
 */
#include "kit/ColorUtils.h"
#include "kit/ImageUtils.h"
#include "tests/support/TestSupport.h"

namespace {

struct HexCase {
    const char* name;
    const char* text;
    QColor colour;
};

class HexColour : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexColour, SkipsTheFirstCharacterAndReadsTheRest)
{
    const QColor got = colorFromHexString(QString::fromLatin1(GetParam().text));
    EXPECT_EQ(got.rgba(), GetParam().colour.rgba()) << got.name().toStdString();
}

// Each row is named by its name field for gtest. "short" shows the digits read as one number, so
// "ff" lands in blue. "no_digits" and "empty" give black, and "digits_then_text" keeps the green
// read before the letters.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexColour,
    ::testing::Values(HexCase{"red", "#ff0000", QColor(255, 0, 0)}, HexCase{"white", "#ffffff", QColor(255, 255, 255)},
                      HexCase{"light_grey", "#dcdcdc", QColor(220, 220, 220)},
                      HexCase{"any_first_character", "xdcdcdc", QColor(220, 220, 220)},
                      HexCase{"short", "#ff", QColor(0, 0, 255)}, HexCase{"no_digits", "#zz", QColor(0, 0, 0)},
                      HexCase{"empty", "", QColor(0, 0, 0)}, HexCase{"digits_then_text", "#00ff00zz", QColor(0, 255, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HexColour, LightGreyComponentsAre220Of255)
{
    const QColor grey = colorFromHexString(QStringLiteral("#dcdcdc"));
    // 220 / 255 is about 0.8627, so all three channels of the light grey must match exactly as
    // floats.
    EXPECT_FLOAT_EQ(grey.redF(), 220.0f / 255.0f);
    EXPECT_FLOAT_EQ(grey.greenF(), 220.0f / 255.0f);
    EXPECT_FLOAT_EQ(grey.blueF(), 220.0f / 255.0f);
    // colorWithHexString is expected to accept an upper-case "0X" prefix here.
    EXPECT_EQ(colorWithHexString(QStringLiteral("0X00FF00")), QColor(0, 255, 0));
}

// The pixel is black where x + y is odd, so (0, 0) is white and neighbours always differ.
QImage chequer(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, (x + y) % 2 ? Qt::black : Qt::white);
    return image;
}

TEST(BitmapOperations, CropAndResize)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.setPixelColor(30, 10, Qt::red);
    // The crop starts at the red pixel, so that pixel must become (0, 0) of the part.
    const QImage part = croppedImage(image, QRect(30, 10, 5, 5));
    EXPECT_EQ(part.size(), QSize(5, 5));
    EXPECT_EQ(part.pixelColor(0, 0), QColor(Qt::red));

    // A width of 10.2 is expected to round up to 11.
    EXPECT_EQ(resizedImage(image, QSizeF(10.2, 5)).size(), QSize(11, 5));
    // For 40 by 20 into 20 by 20, fit takes the smaller factor, min(0.5, 1) = 0.5, giving 20 by
    // 10. Fill takes max(0.5, 1) = 1 and keeps 40 by 20.
    EXPECT_EQ(resizedImageWithContentMode(image, ResizeContentMode::ScaleAspectFit, QSizeF(20, 20)).size(), QSize(20, 10));
    EXPECT_EQ(resizedImageWithContentMode(image, ResizeContentMode::ScaleAspectFill, QSizeF(20, 20)).size(), QSize(40, 20));
    EXPECT_TRUE(resizedImageWithContentMode(image, ResizeContentMode::ScaleToFill, QSizeF(20, 20)).isNull());
}

TEST(BitmapOperations, ThumbnailIsASquareWithTransparentBorderAndCorners)
{
    // The expected 24 by 24 is 20 plus 2 on each side.
    const QImage thumb = thumbnailImage(chequer(60, 30), 20, 2, 6);
    EXPECT_EQ(thumb.size(), QSize(24, 24));
    EXPECT_TRUE(hasAlpha(thumb));
    EXPECT_EQ(thumb.pixelColor(0, 12).alpha(), 0);  // border
    EXPECT_EQ(thumb.pixelColor(2, 2).alpha(), 0);   // rounded corner
    EXPECT_EQ(thumb.pixelColor(12, 12).alpha(), 255);
}

TEST(BitmapOperations, AlphaAndScaledCopies)
{
    const QImage opaque = chequer(4, 4);
    EXPECT_FALSE(hasAlpha(opaque));
    EXPECT_TRUE(hasAlpha(imageWithAlpha(opaque)));
    const QImage widthScaled = imageWithImage(chequer(40, 20), 10.0f);
    // Requesting 10 gives 20 by 10 pixels at ratio 2, which is a logical width of 10.
    EXPECT_EQ(widthScaled.size(), QSize(20, 10));
    EXPECT_DOUBLE_EQ(widthScaled.devicePixelRatio(), 2.0);
    EXPECT_EQ(scaleImage(chequer(10, 6), QSize(4, 4)).size(), QSize(4, 4));
    const QImage turned = rotateImage(chequer(10, 4), 90.0f);
    // Dividing by the device pixel ratio compares logical size, which is expected to be a 10 by 10
    // square.
    EXPECT_EQ(QSizeF(turned.size()) / turned.devicePixelRatio(), QSizeF(10, 10));
}

} // namespace
