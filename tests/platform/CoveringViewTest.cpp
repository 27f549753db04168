// What the window paints under a view or a picture that covers another, and when it paints it
// again.
#include "tests/platform/ScreenViewsFixture.h"

using corvex::test::advance;
using corvex::test::PaintCounter;
using corvex::test::processEvents;

namespace {

// A view over another: what the window shows at the upper view's corner and middle. The
// window leaves out what an opaque view covers, so a view that does not cover all of its
// square (round corners, a see-through or fading fill, one made see-through later) must
// still let the one under it show.
struct CoverCase {
    const char* name;
    QColor fill;
    qreal cornerRadius;
    qreal alpha;
    bool clearedLater;
    QColor corner; // the colour expected at (1, 1) of the upper view
    QColor middle;
};

class CoveringView : public ScreenViewsFixture, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoveringView, LetsWhatLiesUnderShowWhereItDoesNotPaint)
{
    const CoverCase& c = GetParam();
    auto* under = new View(QRectF(20, 100, 200, 200));
    under->setBackgroundColor(Qt::red);
    canvas()->addSubview(under);
    auto* over = new View(QRectF(60, 140, 100, 100));
    over->setBackgroundColor(c.fill);
    over->setCornerRadius(c.cornerRadius);
    over->setAlpha(c.alpha);
    canvas()->addSubview(over);
    processEvents();
    if (c.clearedLater) {
        (void)window()->grab();
        over->setBackgroundColor(Qt::transparent);
        processEvents();
    }
    const QImage shown = window()->grab(QRect(over->mapTo(window(), QPoint(0, 0)), over->size())).toImage();
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3 &&
               a.alpha() == 255;
    };
    EXPECT_TRUE(near(shown.pixelColor(1, 1), c.corner)) << "corner " << shown.pixelColor(1, 1).name(QColor::HexArgb).toStdString();
    EXPECT_TRUE(near(shown.pixelColor(50, 50), c.middle)) << "middle " << shown.pixelColor(50, 50).name(QColor::HexArgb).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Fills, CoveringView,
    ::testing::Values(CoverCase{"OpaqueSquareCoversAll", Qt::blue, 0, 1, false, Qt::blue, Qt::blue},
                      CoverCase{"RoundCornersShowWhatIsUnder", Qt::blue, 30, 1, false, Qt::red, Qt::blue},
                      CoverCase{"SeeThroughFillBlends", QColor(0, 0, 255, 128), 0, 1, false, QColor(127, 0, 128), QColor(127, 0, 128)},
                      CoverCase{"FadingViewBlends", Qt::blue, 0, 0.5, false, QColor(127, 0, 128), QColor(127, 0, 128)},
                      CoverCase{"FillClearedLaterShowsWhatIsUnder", Qt::blue, 0, 1, true, Qt::red, Qt::red}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture of one colour, with or without an alpha channel.
QPixmap solidPicture(QSize size, const QColor& colour)
{
    QImage image(size, colour.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return QPixmap::fromImage(image);
}

// A picture over a red view: the window leaves the red view unpainted while the picture covers
// it, and paints it again, showing through, once a change lets it through (or keeps it
// unpainted when the changed picture still covers it).
struct PictureCoverCase {
    const char* name;
    std::function<void(ImageView*)> change;
    bool coversAfter;
    QPoint seeThroughAt; // in the picture view, where the red shows once it does not cover
};

class PictureOverAView : public ScreenViewsFixture, public ::testing::WithParamInterface<PictureCoverCase> {};

TEST_P(PictureOverAView, HidesWhatIsUnderOnlyWhileItCoversIt)
{
    const PictureCoverCase& c = GetParam();
    auto* under = new View(QRectF(60, 140, 100, 100));
    under->setBackgroundColor(Qt::red);
    canvas()->addSubview(under);
    const PaintCounter underPaints(under);
    auto* over = new ImageView(solidPicture(QSize(100, 100), Qt::blue));
    over->setFrame(QRectF(60, 140, 100, 100));
    canvas()->addSubview(over);
    processEvents();
    under->repaint();
    ASSERT_EQ(underPaints.paints(), 0) << "a view under an opaque picture was painted";

    c.change(over);
    processEvents();
    // Whatever else has the window paint there again meanwhile (here the red view itself).
    under->repaint();
    if (c.coversAfter) {
        EXPECT_EQ(underPaints.paints(), 0);
        return;
    }
    EXPECT_GT(underPaints.paints(), 0);
    const QImage shown = window()->grab(QRect(over->mapTo(window(), QPoint(0, 0)), over->size())).toImage();
    const QColor seen = shown.pixelColor(c.seeThroughAt);
    EXPECT_GT(seen.red(), 100) << seen.name().toStdString();
    EXPECT_LT(seen.green(), 30) << seen.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureOverAView,
    ::testing::Values(
        PictureCoverCase{"WiderPictureFillingByAspectStillCovers",
                         [](ImageView* v) {
                             v->setImage(solidPicture(QSize(300, 100), Qt::green));
                             v->setContentMode(ContentMode::ScaleAspectFill);
                         },
                         true, {}},
        PictureCoverCase{"LargerPictureCentredStillCovers",
                         [](ImageView* v) {
                             v->setContentMode(ContentMode::Center);
                             v->setImage(solidPicture(QSize(140, 120), Qt::green));
                         },
                         true, {}},
        PictureCoverCase{"OpaqueFillUnderASeeThroughPictureStillCovers",
                         [](ImageView* v) {
                             v->setBackgroundColor(Qt::white);
                             v->setImage(solidPicture(QSize(100, 100), QColor(0, 255, 0, 100)));
                         },
                         true, {}},
        PictureCoverCase{"SeeThroughPicture",
                         [](ImageView* v) { v->setImage(solidPicture(QSize(100, 100), QColor(0, 0, 255, 100))); },
                         false, QPoint(50, 50)},
        PictureCoverCase{"PictureRemoved", [](ImageView* v) { v->setImage(QPixmap()); }, false, QPoint(50, 50)},
        PictureCoverCase{"WidePictureFittedLeavesBands",
                         [](ImageView* v) {
                             v->setImage(solidPicture(QSize(200, 100), Qt::blue));
                             v->setContentMode(ContentMode::ScaleAspectFit);
                         },
                         false, QPoint(50, 5)},
        PictureCoverCase{"SmallerPictureCentredLeavesAFrame",
                         [](ImageView* v) {
                             v->setContentMode(ContentMode::Center);
                             v->setImage(solidPicture(QSize(60, 60), Qt::blue));
                         },
                         false, QPoint(5, 50)},
        PictureCoverCase{"HighlightedWithASeeThroughPicture",
                         [](ImageView* v) {
                             v->setHighlightedImage(solidPicture(QSize(100, 100), QColor(0, 0, 255, 100)));
                             v->setHighlighted(true);
                         },
                         false, QPoint(50, 50)},
        PictureCoverCase{"Fading", [](ImageView* v) { v->setAlpha(0.5); }, false, QPoint(50, 50)},
        // Drawn at the frame's size: a frame growing under an animation is drawn at its new
        // size while the view still has the old one, and the rest is not covered yet.
        PictureCoverCase{"FrameShrinkingUnderAnAnimation",
                         [](ImageView* v) { View::animate(1, [v] { v->setFrame(QRectF(60, 140, 50, 50)); }); },
                         false, QPoint(75, 75)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
