// Touches, gestures, overlays, alerts, tables and collections of the screen platform.
#include "platform/core/Scoped.h"
#include "platform/core/VirtualClock.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/ScreenTest.h"

#include <QAccessible>
#include <QEvent>
#include <QLineEdit>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <optional>

using corvex::test::advance;
using corvex::test::PaintCounter;
using corvex::test::processEvents;

namespace {

// Fixture over the screen test base. canvas() makes its white, window-sized view on the first call
// and returns that same view on later calls, so every test that asks for it shares one canvas.
class ScreenViewsTest : public corvex::test::ScreenTest {
protected:
    // A full-window view to put things on.
    View* canvas()
    {
        // Made lazily: a test that never calls canvas() gets no canvas, and m_canvas stays null.
        if (!m_canvas) {
            m_canvas = new View(window()->bounds());
            m_canvas->setBackgroundColor(Qt::white);
            // Index 0 is the lowest place in the window's subview order (the button test below
            // lists its lowest view first), so the canvas lies under anything else the window
            // shows.
            window()->insertSubview(m_canvas, 0);
        }
        return m_canvas;
    }

private:
    // Null until canvas() first runs.
    View* m_canvas = nullptr;
};

// A tap on the title fires the button's TouchUpInside target but not the tap recognizer on the
// canvas under it. A tap on bare canvas does the reverse.
TEST_F(ScreenViewsTest, ButtonTapSendsTouchUpInsideAndAParentTapRecognizerLeavesItAlone)
{
    auto* button = new Button(QRectF(20, 100, 120, 44));
    button->setTitle(QStringLiteral("确定"));
    canvas()->addSubview(button);
    int taps = 0;
    int recognised = 0;
    button->addTarget(ControlEvent::TouchUpInside, [&](Control*) { ++taps; });
    // The recognizer sits on the button's parent, so a tap on the button also lands inside the
    // canvas. The test expects the button to keep that tap for itself.
    canvas()->addGestureRecognizer(new TapGestureRecognizer([&](GestureRecognizer*) { ++recognised; }));
    driver().tapText(QStringLiteral("确定"));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(recognised, 0);
    // (300, 400) lies outside the button's frame, which spans x 20 to 140 and y 100 to 144, so
    // only the canvas can take this tap.
    driver().tapAt(canvas(), QPointF(300, 400));
    EXPECT_EQ(recognised, 1);
    EXPECT_EQ(taps, 1);
}

TEST_F(ScreenViewsTest, DisabledButtonDoesNothingAndShowsItsDisabledTitle)
{
    auto* button = new Button(QRectF(20, 100, 120, 44));
    button->setTitle(QStringLiteral("开"));
    // The disabled title is set apart from the normal one, and currentTitle reports it once the
    // button is disabled.
    button->setTitle(QStringLiteral("不可用"), ControlState::Disabled);
    canvas()->addSubview(button);
    int taps = 0;
    button->addTarget(ControlEvent::TouchUpInside, [&](Control*) { ++taps; });
    button->setEnabled(false);
    EXPECT_EQ(button->currentTitle(), "不可用");
    // The tap goes at the button itself. With the button disabled, the target count must stay at
    // zero.
    driver().tap(button);
    EXPECT_EQ(taps, 0);
}

// A disabled button fades the pictures it has no disabled version of, as the platform does.
struct DisabledPictureCase {
    // Used as the test's suffix by the name generator below.
    const char* name;
    bool picture;           // a black picture
    bool background;        // a black background picture
    bool ownDisabledPicture; // a black picture for the disabled state as well
    // Passed to setAdjustsImageWhenDisabled. It is true in three of the four rows.
    bool adjusts;
    // Whether the disabled button is expected to show the black faded toward white.
    bool faded;
};

// Parameterised fixture that adds a pixel probe to the screen fixture.
class DisabledPicture : public ScreenViewsTest, public ::testing::WithParamInterface<DisabledPictureCase> {
protected:
    // The darkest red value the window shows of the view.
    int darkest(View* view)
    {
        // The grab covers only the view's rectangle, mapped from its own origin to window
        // coordinates, so the canvas white outside the view never enters the minimum.
        const QImage shown = window()->grab(QRect(view->mapTo(window(), QPoint(0, 0)), view->size())).toImage();
        // Starts at the brightest value. With a black picture showing in full the result nears 0;
        // if nothing dark shows, it stays 255.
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
    // A fully black 40 × 40 picture. Any darkness in the grab comes from it, since the button has
    // no title here.
    QPixmap black(40, 40);
    black.fill(Qt::black);
    auto* button = new Button(QRectF(20, 100, 120, 44));
    if (c.picture)
        button->setImage(black);
    if (c.background)
        button->setBackgroundImage(black);
    if (c.ownDisabledPicture)
        button->setImage(black, ControlState::Disabled);
    // Set in every row, before the button is shown.
    button->setAdjustsImageWhenDisabled(c.adjusts);
    canvas()->addSubview(button);
    // Lets the window paint before the grab reads it.
    processEvents();
    EXPECT_LT(darkest(button), 30) << "enabled, the picture shows in full";

    button->setEnabled(false);
    processEvents();
    if (c.faded) {
        // Black drawn at alpha a over white shows a red of 255 × (1 − a). A margin of 3 either way
        // allows for rounding.
        EXPECT_NEAR(darkest(button), 255 * (1 - Button::kDisabledImageAlpha), 3);
    } else {
        EXPECT_LT(darkest(button), 30);
    }
    // Enabling again must bring the full picture back, so the fade must not stay on the button.
    button->setEnabled(true);
    processEvents();
    EXPECT_LT(darkest(button), 30) << "enabled again, in full again";
}

// In the four rows, a picture alone and a background alone both fade. A picture with its own
// disabled version does not fade. With adjusting off, neither the picture nor the background
// fades.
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
    // True sets the picture before the title; false sets the title first.
    bool pictureFirst;
};

// Runs each test twice, once per order of the two setters.
class ButtonContentOrder : public ScreenViewsTest, public ::testing::WithParamInterface<ContentOrderCase> {};

TEST_P(ButtonContentOrder, PictureUnderTitleUnderTheUsersViews)
{
    QPixmap picture(20, 20);
    picture.fill(Qt::black);
    auto* button = new Button(QRectF(20, 100, 160, 44));
    auto* badge = new View(QRectF(0, 0, 10, 10));
    button->addSubview(badge);
    canvas()->addSubview(button);
    // Before any title or picture, the user's badge is the only subview.
    EXPECT_EQ(button->subviews(), QList<View*>{badge}) << "nothing to show yet, nothing made";
    if (GetParam().pictureFirst) {
        button->setImage(picture);
        button->setTitle(QStringLiteral("电源"));
    } else {
        button->setTitle(QStringLiteral("电源"));
        button->setImage(picture);
    }
    processEvents();
    // Even after both setters and a paint, the button has made no views; it draws the title and
    // picture itself.
    EXPECT_EQ(button->subviews(), QList<View*>{badge}) << "drawn by the button, nothing made";
    // The calls to imageView() and titleLabel() here are what make the two views. They run before
    // subviews() is read again, and the expected list names the lowest view first.
    const QList<View*> expected{button->imageView(), button->titleLabel(), badge};
    EXPECT_EQ(button->subviews(), expected);
    EXPECT_FALSE(button->imageView()->isHidden());
    EXPECT_FALSE(button->titleLabel()->isHidden());
    EXPECT_EQ(button->titleLabel()->text(), "电源");
    const QRectF image = button->imageView()->frame();
    const QRectF title = button->titleLabel()->frame();
    EXPECT_EQ(image.size(), QSizeF(20, 20));
    // The picture's right edge meets the title's left edge, with no gap between them.
    EXPECT_DOUBLE_EQ(image.right(), title.left());
    // 22 is half of the 44-point height, so both pieces are centred vertically.
    EXPECT_DOUBLE_EQ(image.center().y(), 22);
    EXPECT_DOUBLE_EQ(title.center().y(), 22);
    // 80 is half of the 160-point width. The midpoint of the pair's outer edges must lie there.
    EXPECT_NEAR((image.left() + title.right()) / 2, 80, 0.001) << "the pair centred";
}

// The label and the picture's view are placed in the call that makes them: a caller reading
// their frames next (a key group fitting its titles) needs no layout pass in between.
TEST_P(ButtonContentOrder, MadeViewsArePlacedInTheCallThatMakesThem)
{
    QPixmap picture(20, 20);
    picture.fill(Qt::black);
    // A stack button in no window, so nothing but the setters themselves places its views.
    Button button(QRectF(0, 0, 160, 44));
    const QString title = QStringLiteral("电源");
    if (GetParam().pictureFirst) {
        button.setImage(picture);
        // Alone, the 20 × 20 picture is centred in 160 × 44: x = (160 − 20) / 2 = 70 and y = (44 −
        // 20) / 2 = 12.
        EXPECT_EQ(button.imageView()->frame(), QRectF(70, 12, 20, 20)) << "alone, centred";
        button.setTitle(title);
    } else {
        button.setTitle(title);
        // A width of 1e6 is far wider than any title, so textSize gives the unwrapped size the
        // label must take.
        const QSizeF alone = button.titleLabel()->textSize(1e6);
        EXPECT_EQ(button.titleLabel()->frame().size(), alone);
        EXPECT_NEAR(button.titleLabel()->frame().center().x(), 80, 0.5) << "alone, centred (to the half point)";
        button.setImage(picture);
    }
    const QRectF image = button.imageView()->frame();
    const QRectF text = button.titleLabel()->frame();
    EXPECT_EQ(image.size(), QSizeF(20, 20));
    // Once the picture joins it, the label keeps its unwrapped size and only moves sideways.
    EXPECT_EQ(text.size(), button.titleLabel()->textSize(1e6));
    EXPECT_DOUBLE_EQ(image.right(), text.left());
    EXPECT_NEAR((image.left() + text.right()) / 2, 80, 0.001) << "the pair centred";
}

// The two orders, named for gtest by their name field.
INSTANTIATE_TEST_SUITE_P(Orders, ButtonContentOrder,
                         ::testing::Values(ContentOrderCase{"PictureFirst", true}, ContentOrderCase{"TitleFirst", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenViewsTest, ButtonTitleFontSetBeforeAnyTitleIsTheOneTheTitleShowsAndMeasuresIn)
{
    // 28 points here and 11 further down, so the two fonts cannot be confused.
    const QFont large = systemFont(28);
    auto* button = new Button(QRectF(20, 100, 160, 60));
    // No title yet means no label, so the button itself must hold this font until a title makes
    // the label.
    button->setTitleFont(large);
    EXPECT_EQ(button->titleFont(), large);
    button->setTitle(QStringLiteral("+"));
    canvas()->addSubview(button);
    processEvents();
    EXPECT_EQ(button->titleLabel()->font(), large);
    // The label is measured in the large font: its frame is exactly its unwrapped text size.
    EXPECT_EQ(button->titleLabel()->frame().size(), button->titleLabel()->textSize(1e6));
    // Set again once the label is there, the font is the label's.
    const QFont small = systemFont(11);
    // Now that the label exists, a new font goes straight to it, and titleFont reports the same
    // font.
    button->setTitleFont(small);
    EXPECT_EQ(button->titleLabel()->font(), small);
    EXPECT_EQ(button->titleFont(), small);
}

// A title only the pressed state has: the label is made as the finger comes down, and the
// title goes as it lifts.
TEST_F(ScreenViewsTest, ButtonShowsATitleOfThePressedStateOnlyWhilePressed)
{
    auto* button = new Button(QRectF(20, 100, 160, 44));
    // Only the highlighted state has a title; the normal state has none.
    button->setTitle(QStringLiteral("按下"), ControlState::Highlighted);
    canvas()->addSubview(button);
    processEvents();
    // Before any press, no view on screen shows that title.
    EXPECT_TRUE(driver().findByText(QStringLiteral("按下")) == nullptr);
    QWindow* handle = window()->windowHandle();
    // (80, 22) is the middle of the 160 × 44 button, mapped to window coordinates for the raw
    // mouse events.
    const QPoint at = button->mapTo(window(), QPoint(80, 22));
    // A raw press and a separate raw release on the window handle, rather than a driver tap, so
    // the test can inspect the button while it is held.
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    processEvents();
    EXPECT_EQ(button->titleLabel()->text(), "按下");
    EXPECT_FALSE(button->titleLabel()->isHidden());
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    processEvents();
    // On release the label is hidden, because the normal state has no title to show.
    EXPECT_TRUE(button->titleLabel()->isHidden());
}

// A view's border, however tall the view, has the pixels of the rectangle stroked once, at the
// density it is drawn at. Opaque bordered boxes are drawn once per size and look and copied
// after: the copy must show those pixels too.
struct BorderCase {
    const char* name;
    QSize size;
    // Border width in points.
    qreal width;
    // Device pixels per point. The default of 1 gives one pixel per point.
    qreal density = 1;
};

QColor cardBorder()
{
    // Mid grey at 60% alpha. Because the colour is see-through, a pixel stroked twice differs from
    // one stroked once.
    QColor border(170, 170, 170);
    border.setAlphaF(0.6);
    return border;
}

// `size` points at `density`, filled with the colour under a view.
QImage canvasImage(QSize size, qreal density)
{
    // The image is size × density device pixels (116 × 183 at density 2 becomes 232 × 366), and
    // its device pixel ratio lets painters work in points.
    QImage image(size * density, QImage::Format_RGB32);
    image.setDevicePixelRatio(density);
    image.fill(QColor(242, 242, 242));
    return image;
}

QImage drawnView(QSize size, qreal density, const QColor& fill, const QColor& border, qreal width)
{
    // A view in no window, rendered straight into an image.
    View view(QRectF(QPointF(0, 0), QSizeF(size)));
    view.setBackgroundColor(fill);
    view.setBorderColor(border);
    view.setBorderWidth(width);
    QImage drawn = canvasImage(size, density);
    // Only DrawChildren is passed, not DrawWindowBackground, so the canvas grey stays wherever the
    // view leaves pixels unpainted.
    view.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    return drawn;
}

// The box painted by hand: its fill, then the rectangle stroked once inside its edge.
QImage strokedBox(QSize size, qreal density, const QColor& fill, const QColor& border, qreal width)
{
    QImage expected = canvasImage(size, density);
    QPainter painter(&expected);
    const QRectF rect(QPointF(0, 0), QSizeF(size));
    painter.fillRect(rect, fill);
    QPen pen(border, width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // The rectangle is inset by half the pen width, so the stroke lies wholly inside the box.
    // Miter joins keep its corners square.
    painter.drawRect(rect.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    painter.end();
    return expected;
}

// Needs no window, so this is a plain gtest fixture rather than the screen fixture.
class BorderPixels : public ::testing::TestWithParam<BorderCase> {};

TEST_P(BorderPixels, AreThoseOfOneStrokeOfTheRectangle)
{
    const BorderCase& row = GetParam();
    // Twice: the first drawing and the copy of it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Exact equality: every pixel must match the hand-painted box. Both sides start from a
        // fresh image of the same size, density and grey.
        EXPECT_EQ(drawnView(row.size, row.density, Qt::white, cardBorder(), row.width),
                  strokedBox(row.size, row.density, Qt::white, cardBorder(), row.width));
    }
}

// Border widths run from a third of a point to two points, and densities from 1 to 3.
INSTANTIATE_TEST_SUITE_P(Views, BorderPixels,
                         ::testing::Values(BorderCase{"ThinCard", QSize(116, 183), 1.0 / 3},
                                           BorderCase{"HalfPointTall", QSize(40, 300), 0.5},
                                           BorderCase{"OnePointJustOverABand", QSize(375, 65), 1},
                                           BorderCase{"TwoPointsTall", QSize(90, 257), 2},
                                           BorderCase{"HalfPointCardAtDoubleDensity", QSize(116, 183), 0.5, 2},
                                           BorderCase{"OnePointAtTripleDensity", QSize(60, 150), 1, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Boxes of one size that differ in a fill, a border colour or width each show their own look,
// whichever was drawn before them, and a box of another size shows its border at its own edge.
TEST(BoxLooks, EachBoxShowsItsOwnLookWhicheverWasDrawnBefore)
{
    struct Look {
        const char* name;
        QSize size;
        QColor fill;
        QColor border;
        qreal width;
    };
    // The second to fourth boxes share the first one's size but differ in border colour, fill or
    // width. The fifth and sixth change only the size. The last repeats the first, so a look left
    // over from an earlier box would show as a mismatch.
    const Look looks[] = {
        {"the card", QSize(116, 183), Qt::white, cardBorder(), 1},
        {"another border colour", QSize(116, 183), Qt::white, QColor(200, 32, 32), 1},
        {"another fill", QSize(116, 183), QColor(250, 240, 200), cardBorder(), 1},
        {"a wider border", QSize(116, 183), Qt::white, cardBorder(), 3},
        {"taller", QSize(116, 240), Qt::white, cardBorder(), 1},
        {"narrower", QSize(80, 183), Qt::white, cardBorder(), 1},
        {"the card again", QSize(116, 183), Qt::white, cardBorder(), 1},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        // Every look is drawn at density 1.
        EXPECT_EQ(drawnView(look.size, 1, look.fill, look.border, look.width),
                  strokedBox(look.size, 1, look.fill, look.border, look.width));
    }
}

// What an assistive technology is told of the screen: a view is the plain widget it is to Qt
// (its name, where it is), and a Qt control inside a view (a text field's editor) keeps Qt's own
// account of it.
TEST_F(ScreenViewsTest, ViewsAndTheQtControlsInThemKeepTheirAccessibleAccounts)
{
    auto* button = new Button(QRectF(20, 40, 120, 44));
    button->setTitle(QStringLiteral("开关"));
    // The accessible name differs from the title, so the name check below shows the name comes
    // from setAccessibleName.
    button->setAccessibleName(QStringLiteral("电源"));
    auto* field = new TextField(QRectF(20, 100, 200, 32));
    canvas()->addSubview(button);
    canvas()->addSubview(field);
    processEvents();

    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(view);
    // Client is the role Qt reports for a plain widget.
    EXPECT_EQ(view->role(), QAccessible::Client);
    EXPECT_EQ(view->text(QAccessible::Name), QStringLiteral("电源"));
    // The rectangle is in global screen coordinates: the button's origin mapped to global, with
    // the button's size.
    EXPECT_EQ(view->rect(), QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
    EXPECT_EQ(view->object(), button);

    // editor() is the Qt control inside the field. Its interface is Qt's own, so it reports
    // EditableText.
    QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(field->editor());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->role(), QAccessible::EditableText);
}

// Boxes with round corners are drawn once per size and look on a clear picture and laid over
// what is under them: each shows the same pixels as drawing it in place (within two steps of
// 255 where it blends: the rim, a see-through fill), its corners letting the canvas show,
// whichever box was drawn before.
int largestChannelStep(const QImage& a, const QImage& b)
{
    // The largest absolute difference in red, green or blue at any pixel; alpha is not compared.
    // Both images are walked at the first one's size, so they must be the same size.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

TEST(RoundBoxLooks, EachShowsTheDrawingInPlaceWhicheverWasDrawnBefore)
{
    struct Look {
        const char* name;
        QSize size;
        qreal density;
        QColor fill;
        QColor border;
        qreal width;
        qreal radius;
    };
    // Half-alpha blue for the see-through row.
    QColor seeThrough(30, 90, 200);
    seeThrough.setAlphaF(0.5);
    // All seven boxes are 60 × 150. A radius of 30 is half the width, so those boxes end in half
    // circles at the top and bottom.
    const Look looks[] = {
        {"a rocker", QSize(60, 150), 1, QColor(40, 40, 40), QColor(90, 90, 90), 1.5, 30},
        {"a smaller radius", QSize(60, 150), 1, QColor(40, 40, 40), QColor(90, 90, 90), 1.5, 8},
        {"no border", QSize(60, 150), 1, QColor(40, 40, 40), QColor(90, 90, 90), 0, 30},
        {"a see-through fill", QSize(60, 150), 1, seeThrough, QColor(90, 90, 90), 1, 12},
        {"a border only", QSize(60, 150), 1, Qt::transparent, QColor(200, 32, 32), 2, 12},
        {"at double density", QSize(60, 150), 2, QColor(40, 40, 40), QColor(90, 90, 90), 1.5, 30},
        {"the rocker again", QSize(60, 150), 1, QColor(40, 40, 40), QColor(90, 90, 90), 1.5, 30},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        // The expected image is painted by hand, with antialiasing, on the same grey canvas the
        // view is rendered onto.
        QImage expected = canvasImage(look.size, look.density);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF rect(QPointF(0, 0), QSizeF(look.size));
            // A fully transparent fill paints nothing, as in "a border only".
            if (look.fill.alpha() > 0) {
                QPainterPath path;
                path.addRoundedRect(rect, look.radius, look.radius);
                painter.fillPath(path, look.fill);
            }
            // A width of 0 paints no stroke, as in "no border".
            if (look.width > 0) {
                painter.setPen(QPen(look.border, look.width));
                painter.setBrush(Qt::NoBrush);
                const qreal half = look.width / 2;
                // Inset by half the pen width so the stroke stays inside the box, as in
                // strokedBox, with the same radius.
                painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), look.radius, look.radius);
            }
        }
        // The same look is rendered twice in a row, so the second round meets whatever the first
        // one kept.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            View view(QRectF(QPointF(0, 0), QSizeF(look.size)));
            view.setBackgroundColor(look.fill);
            view.setBorderColor(look.border);
            view.setBorderWidth(look.width);
            view.setCornerRadius(look.radius);
            QImage drawn = canvasImage(look.size, look.density);
            view.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
            // Two steps per channel allow for antialiased blending at the rim and under the
            // see-through fill.
            EXPECT_LE(largestChannelStep(drawn, expected), 2);
            // The very corner is outside the box: the canvas shows there.
            EXPECT_EQ(drawn.pixelColor(0, 0), QColor(242, 242, 242));
        }
    }
}

// A view over another: what the window shows at the upper view's corner and middle. The
// window leaves out what an opaque view covers, so a view that does not cover all of its
// square (round corners, a see-through or fading fill, one made see-through later) must
// still let the one under it show.
struct CoverCase {
    const char* name;
    QColor fill;
    qreal cornerRadius;
    // The view's own alpha, as given to setAlpha.
    qreal alpha;
    // Whether the fill is made transparent after the window has already painted it opaque.
    bool clearedLater;
    QColor corner; // the colour expected at (1, 1) of the upper view
    QColor middle;
};

// Parameterised screen fixture for the covering rows.
class CoveringView : public ScreenViewsTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoveringView, LetsWhatLiesUnderShowWhereItDoesNotPaint)
{
    const CoverCase& c = GetParam();
    auto* under = new View(QRectF(20, 100, 200, 200));
    under->setBackgroundColor(Qt::red);
    canvas()->addSubview(under);
    // The upper view, 60 to 160 on x and 140 to 240 on y, lies wholly inside the red one.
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
    // Each channel must be within 3, and the grabbed pixel must be fully opaque.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3 &&
               a.alpha() == 255;
    };
    // With a radius of 30, (1, 1) lies in the corner's cut-out, where the red beneath must show.
    EXPECT_TRUE(near(shown.pixelColor(1, 1), c.corner)) << "corner " << shown.pixelColor(1, 1).name(QColor::HexArgb).toStdString();
    EXPECT_TRUE(near(shown.pixelColor(50, 50), c.middle)) << "middle " << shown.pixelColor(50, 50).name(QColor::HexArgb).toStdString();
}

// Half-alpha blue over red gives red 255 × (1 − 128/255) ≈ 127 and blue 128, hence (127, 0, 128).
// Opaque blue at view alpha 0.5 gives the same colour.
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
    // An opaque colour gets RGB32, which has no alpha channel. Any other colour gets premultiplied
    // ARGB, so its alpha survives.
    QImage image(size, colour.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return QPixmap::fromImage(image);
}

// A picture over a red view: the window leaves the red view unpainted while the picture covers
// it, and paints it again, showing through, once a change lets it through (or keeps it
// unpainted when the changed picture still covers it).
struct PictureCoverCase {
    const char* name;
    // Applied to the picture view once the covered start has been checked.
    std::function<void(ImageView*)> change;
    // Whether the picture view still covers the red view after the change.
    bool coversAfter;
    QPoint seeThroughAt; // in the picture view, where the red shows once it does not cover
};

// Parameterised screen fixture for the picture rows.
class PictureOverAView : public ScreenViewsTest, public ::testing::WithParamInterface<PictureCoverCase> {};

TEST_P(PictureOverAView, HidesWhatIsUnderOnlyWhileItCoversIt)
{
    const PictureCoverCase& c = GetParam();
    auto* under = new View(QRectF(60, 140, 100, 100));
    under->setBackgroundColor(Qt::red);
    canvas()->addSubview(under);
    // Counts the paints of the red view from here on.
    const PaintCounter underPaints(under);
    auto* over = new ImageView(solidPicture(QSize(100, 100), Qt::blue));
    // The picture view has exactly the red view's frame, so it covers it wholly.
    over->setFrame(QRectF(60, 140, 100, 100));
    canvas()->addSubview(over);
    processEvents();
    // Asks the red view to paint. The window is expected to skip it while the opaque picture lies
    // over it.
    under->repaint();
    // ASSERT, since every row depends on this covered start.
    ASSERT_EQ(underPaints.paints(), 0) << "a view under an opaque picture was painted";

    c.change(over);
    processEvents();
    // Whatever else has the window paint there again meanwhile (here the red view itself).
    under->repaint();
    // Rows that still cover end here: the red view must still not have been painted.
    if (c.coversAfter) {
        EXPECT_EQ(underPaints.paints(), 0);
        return;
    }
    EXPECT_GT(underPaints.paints(), 0);
    const QImage shown = window()->grab(QRect(over->mapTo(window(), QPoint(0, 0)), over->size())).toImage();
    const QColor seen = shown.pixelColor(c.seeThroughAt);
    // Red above 100 and green below 30: neither the opaque blue nor the green pictures give this,
    // only red showing through.
    EXPECT_GT(seen.red(), 100) << seen.name().toStdString();
    EXPECT_LT(seen.green(), 30) << seen.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureOverAView,
    ::testing::Values(
        PictureCoverCase{"WiderPictureFillingByAspectStillCovers",
                         [](ImageView* v) {
                             // 300 × 100 scaled to fill a 100 × 100 frame keeps the full height
                             // and overhangs at the sides, so it still covers.
                             v->setImage(solidPicture(QSize(300, 100), Qt::green));
                             v->setContentMode(ContentMode::ScaleAspectFill);
                         },
                         true, {}},
        PictureCoverCase{"LargerPictureCentredStillCovers",
                         [](ImageView* v) {
                             v->setContentMode(ContentMode::Center);
                             // 140 × 120 centred at its own size overhangs the 100 × 100 frame on
                             // every side.
                             v->setImage(solidPicture(QSize(140, 120), Qt::green));
                         },
                         true, {}},
        PictureCoverCase{"OpaqueFillUnderASeeThroughPictureStillCovers",
                         [](ImageView* v) {
                             // The see-through picture lies over an opaque white background, which
                             // covers on its own.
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
                             // 200 × 100 fitted into 100 × 100 scales to 100 × 50, leaving
                             // 25-point bands above and below. (50, 5) lies in the top band.
                             v->setImage(solidPicture(QSize(200, 100), Qt::blue));
                             v->setContentMode(ContentMode::ScaleAspectFit);
                         },
                         false, QPoint(50, 5)},
        PictureCoverCase{"SmallerPictureCentredLeavesAFrame",
                         [](ImageView* v) {
                             v->setContentMode(ContentMode::Center);
                             // 60 × 60 centred leaves a 20-point frame on each side, and (5, 50)
                             // lies in it.
                             v->setImage(solidPicture(QSize(60, 60), Qt::blue));
                         },
                         false, QPoint(5, 50)},
        PictureCoverCase{"HighlightedWithASeeThroughPicture",
                         [](ImageView* v) {
                             // Only the highlighted picture is see-through, and turning
                             // highlighted on swaps it in.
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

TEST_F(ScreenViewsTest, LongPressBeginsAfterHalfASecondOfTheVirtualClock)
{
    auto* target = new View(QRectF(0, 100, 200, 200));
    canvas()->addSubview(target);
    QList<GestureRecognizer::State> states;
    target->addGestureRecognizer(new LongPressGestureRecognizer([&](GestureRecognizer* g) { states.append(g->state()); }));
    // 0.3 seconds, short of half a second, reports nothing.
    driver().longPress(target, 0.3);
    EXPECT_TRUE(states.isEmpty());
    // 0.6 seconds reports Began and then Ended, one call each.
    driver().longPress(target, 0.6);
    EXPECT_EQ(states, QList<GestureRecognizer::State>({GestureRecognizer::State::Began, GestureRecognizer::State::Ended}));
}

TEST_F(ScreenViewsTest, TextFieldTakesTypedText)
{
    auto* field = new TextField(QRectF(10, 100, 200, 40));
    field->setPlaceholder(QStringLiteral("请输入"));
    canvas()->addSubview(field);
    int changes = 0;
    // The count is expected to be 1 for a whole string typed in one call.
    field->addTarget(ControlEvent::EditingChanged, [&](Control*) { ++changes; });
    corvex::test::ScreenDriver::type(field, QStringLiteral("频道42"));
    EXPECT_EQ(field->text(), "频道42");
    EXPECT_EQ(changes, 1);
}

struct DisplayCase {
    const char* name;
    // How many times the one character is repeated in the text.
    int characters;
    // The minimum passed to displayDuration.
    double minimum;
    // Expected seconds.
    double expected;
};

class OverlayDisplayTime : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(OverlayDisplayTime, IsTheLongerOfTheMinimumAndTheTextRule)
{
    const DisplayCase& c = GetParam();
    // The text is c.characters copies of a single character, so only its length varies from row to
    // row.
    EXPECT_NEAR(ProgressOverlay::displayDuration(QString(c.characters, QChar(0x5b57)), c.minimum), c.expected, 1e-9);
}

// The Sixty and LongBeatsDefault rows both fit 0.5 s plus 0.06 s per character (60 → 4.1 and 100 →
// 6.5), above their minimums. Ten characters and an empty text fall under 3.0, so they take the
// minimum.
INSTANTIATE_TEST_SUITE_P(Texts, OverlayDisplayTime,
                         ::testing::Values(DisplayCase{"Sixty", 60, 3.0, 4.1}, DisplayCase{"Ten", 10, 3.0, 3.0},
                                           DisplayCase{"Empty", 0, 3.0, 3.0},
                                           DisplayCase{"OverlayDefault", 10, ProgressOverlay::kDefaultMinimumDisplayTime, 5.0},
                                           DisplayCase{"LongBeatsDefault", 100, 5.0, 6.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenViewsTest, MessageHidesByItselfAtItsDisplayTime)
{
    auto& overlay = ProgressOverlay::shared();
    // A 3-second minimum, as in the Sixty row above.
    overlay.setMinimumDismissTimeInterval(3.0);
    // Sixty characters against a 3-second minimum give 4.1 seconds, per the Sixty row.
    overlay.showError(QString(60, QChar(0x9519)));
    EXPECT_EQ(overlay.kind(), ProgressOverlay::Kind::Error);
    // At 4.0 seconds the message still shows. At 4.15 seconds, past 4.1, it is gone.
    advance(4.0);
    EXPECT_TRUE(overlay.isVisible());
    advance(0.15);
    EXPECT_FALSE(overlay.isVisible());
}

TEST_F(ScreenViewsTest, ClearMaskBlocksTouchesAndNoMaskLetsThemThrough)
{
    // The button spans 100 to 275 on x and 300 to 360 on y, under where the overlay appears.
    auto* button = new Button(QRectF(100, 300, 175, 60));
    button->setTitle(QStringLiteral("下面"));
    canvas()->addSubview(button);
    int taps = 0;
    button->addTarget(ControlEvent::TouchUpInside, [&](Control*) { ++taps; });
    auto& overlay = ProgressOverlay::shared();
    // The mask type is taken when show runs, which is why changing it before showInfo lets the
    // second tap through.
    overlay.setDefaultMaskType(ProgressOverlay::MaskType::Clear);
    overlay.show(QStringLiteral("加载中"));
    // (5, 5) is inside the button's top-left corner.
    driver().tapAt(button, QPointF(5, 5));
    EXPECT_EQ(taps, 0);
    overlay.setDefaultMaskType(ProgressOverlay::MaskType::None);
    overlay.showInfo(QStringLiteral("好"));
    driver().tapAt(button, QPointF(5, 5));
    EXPECT_EQ(taps, 1);
}

// Records the buttons an alert reports.
struct AlertLog : AlertViewDelegate {
    // Indices in the order they were reported.
    QList<int> clicked;
    void alertViewClickedButtonAtIndex(AlertView*, int index) override { clicked.append(index); }
};

TEST_F(ScreenViewsTest, AlertNumbersCancelZeroAndEachAlertReportsToItsOwnDelegate)
{
    AlertLog first;
    AlertLog second;
    // A cancel button and one other: cancel is 0 and the other is 1.
    auto* older = new AlertView(QStringLiteral("删除确认"), QStringLiteral("确认要删除此遥控器吗"), &first,
                                QStringLiteral("取消"), {QStringLiteral("确认")});
    older->show();
    // Only a cancel button, so its tap reports 0.
    auto* newer = new AlertView(QStringLiteral("提示"), QStringLiteral("第二个"), &second, QStringLiteral("好的"));
    newer->show();
    // Both alerts are visible at once, and each tap below goes to one of them.
    EXPECT_EQ(AlertView::visibleAlerts().size(), 2);
    driver().tapText(QStringLiteral("好的"));
    EXPECT_EQ(second.clicked, QList<int>({0}));
    driver().tapText(QStringLiteral("确认"));
    EXPECT_EQ(first.clicked, QList<int>({1}));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST_F(ScreenViewsTest, AlertWithoutCancelNumbersItsFirstButtonZero)
{
    AlertLog log;
    auto* alert = new AlertView(QString(), QStringLiteral("无标题"), &log, QString(), {QStringLiteral("知道了")});
    alert->show();
    EXPECT_EQ(alert->cancelButtonIndex(), -1);
    driver().tapText(QStringLiteral("知道了"));
    EXPECT_EQ(log.clicked, QList<int>({0}));
}

TEST_F(ScreenViewsTest, AnAnimationLeftOnAnEarlierClockDoesNotStallTheAnimationsOfTheNextOne)
{
    // A view in no window, animated under both clocks.
    View view(QRectF(0, 0, 10, 10));
    bool staleFinished = false;
    {
        // An earlier clock (an earlier test's) goes with an animation still running.
        corvex::Scoped<VirtualClock> earlier;
        // A 5-second animation advanced by only 1 second is still running when the earlier clock
        // leaves scope.
        View::animate(5.0, [&view] { view.setFrame(QRectF(0, 0, 20, 20)); }, [&staleFinished](bool) { staleFinished = true; });
        corvex::test::advance(1);
    }
    corvex::Scoped<VirtualClock> later;
    bool finished = false;
    // A 0.3-second animation, finished well within the 1 second advanced below.
    View::animate(0.3, [&view] { view.setFrame(QRectF(0, 0, 30, 30)); }, [&finished](bool) { finished = true; });
    corvex::test::advance(1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(view.frame(), QRectF(0, 0, 30, 30));
    // The left-over animation belongs to the gone clock: it is dropped, not finished late.
    EXPECT_FALSE(staleFinished);
}

// Reads the alert's text field when a button is tapped, as a rename does.
struct FieldReader : AlertViewDelegate {
    QString text;
    void alertViewClickedButtonAtIndex(AlertView* alert, int) override
    {
        text = alert->textFieldAtIndex(0) ? alert->textFieldAtIndex(0)->text() : QStringLiteral("<none>");
    }
};

TEST_F(ScreenViewsTest, AnInputAlertHandsItsTypedTextToTheDelegateAndAPlainAlertHasNoField)
{
    FieldReader reader;
    auto* alert = new AlertView(QString(), QStringLiteral("给你的遥控器取一个名字吧"), &reader, QString(), {QStringLiteral("确定")});
    // Before the style is set, the alert has no field at index 0.
    EXPECT_EQ(alert->textFieldAtIndex(0), nullptr);
    alert->setAlertViewStyle(AlertView::Style::PlainTextInput);
    ASSERT_TRUE(alert->textFieldAtIndex(0));
    // Plain text input gives exactly one field, so index 1 is null.
    EXPECT_EQ(alert->textFieldAtIndex(1), nullptr);
    // Text set before showing; the typing below is added after it, so the delegate reads the two
    // joined.
    alert->textFieldAtIndex(0)->setText(QStringLiteral("客厅"));
    alert->show();
    corvex::test::ScreenDriver::type(alert->textFieldAtIndex(0), QStringLiteral("电视"));
    driver().tapText(QStringLiteral("确定"));
    EXPECT_EQ(reader.text, QStringLiteral("客厅电视"));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

// A collection over a list of strings that a test can shorten behind its back.
class Words : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    // The items of every section, in order.
    QStringList words;
    // Returned for every item. Left unset, it is nullopt.
    std::optional<QSizeF> size;
    // Returned for every section. Left unset, it is nullopt.
    std::optional<EdgeInsets> inset;
    // The index paths of selected items, in the order they were tapped.
    QList<IndexPath> selected;

    // The section is ignored: every section reports the same count.
    int numberOfItems(CollectionView*, int) override { return int(words.size()); }
    CollectionViewCell* cellForItem(CollectionView* view, const IndexPath& path) override
    {
        // The cell is used as returned, with no null check, unlike Rows below.
        auto* cell = view->dequeueReusableCell(QStringLiteral("word"), path);
        // A reused cell already holds its label, and findChild finds it, so a second label is
        // never added.
        auto* label = cell->contentView()->findChild<Label*>();
        if (!label) {
            label = new Label();
            cell->contentView()->addSubview(label);
        }
        // The label is refitted to the cell's bounds on every call, because the item size can
        // change between reloads.
        label->setFrame(cell->bounds());
        label->setText(words.at(path.row));
        return cell;
    }
    std::optional<QSizeF> sizeForItem(CollectionView*, const IndexPath&) override { return size; }
    std::optional<EdgeInsets> insetForSection(CollectionView*, int) override { return inset; }
    void didSelectItem(CollectionView*, const IndexPath& path) override { selected.append(path); }
    // An unset footer size asks for no footer. viewForFooter counts each call it gets.
    std::optional<QSizeF> referenceSizeForFooter(CollectionView*, int) override { return footer; }
    View* viewForFooter(CollectionView*, int) override
    {
        ++footersMade;
        return new View();
    }
    // Left unset, the collection shows no footer.
    std::optional<QSizeF> footer;
    // How many footer views have been asked for.
    int footersMade = 0;
};

TEST_F(ScreenViewsTest, CollectionFooterFollowsTheLastLineAndExtendsTheContent)
{
    Words words;
    words.words = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    // Items are 160 × 109, with an inset of 18 on every side.
    words.size = QSizeF(160, 109);
    words.inset = EdgeInsets{18, 18, 18, 18};
    auto* collection = new CollectionView(window()->bounds());
    collection->registerCell(QStringLiteral("word"), [] { return new CollectionViewCell(); });
    collection->setDataSource(&words);
    collection->setDelegate(&words);
    canvas()->addSubview(collection);
    collection->reloadData();
    // With no footer size given, no footer view exists and viewForFooter was never called.
    EXPECT_FALSE(collection->footerView(0));
    EXPECT_EQ(words.footersMade, 0);
    words.footer = QSizeF(375, 100);
    collection->reloadData();
    // Items 0 and 1 fill the first line and item 2 the second: 18 + 109 + 10 + 109 + 18 = 264.
    const qreal lastLineEnd = 18 + 109 + 10 + 109 + 18;
    ASSERT_TRUE(collection->footerView(0));
    // At x 0 and the full 375 width, not inset like the items.
    EXPECT_EQ(collection->footerView(0)->frame(), QRectF(0, lastLineEnd, 375, 100));
    EXPECT_EQ(collection->contentSize().height(), lastLineEnd + 100);
    // A reload makes the footer anew rather than stacking copies.
    collection->reloadData();
    // One footer view for each of the two reloads made since the footer size was set.
    EXPECT_EQ(words.footersMade, 2);
}

TEST_F(ScreenViewsTest, CollectionLaysItemsInJustifiedLinesAndReportsTaps)
{
    Words words;
    words.words = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    words.size = QSizeF(160, 109);
    words.inset = EdgeInsets{18, 18, 18, 18};
    auto* collection = new CollectionView(window()->bounds());
    collection->registerCell(QStringLiteral("word"), [] { return new CollectionViewCell(); });
    collection->setDataSource(&words);
    collection->setDelegate(&words);
    canvas()->addSubview(collection);
    collection->reloadData();
    // The first item sits at the top-left inset.
    EXPECT_EQ(collection->frameForItem({0, 0}), QRectF(18, 18, 160, 109));
    // Justified: the second item is pushed to the right inset, 375 − 18 − 160 = 197, with the
    // window taken as 375 wide.
    EXPECT_EQ(collection->frameForItem({0, 1}), QRectF(375 - 18 - 160, 18, 160, 109));
    // The last line keeps the gap of the full line above it.
    EXPECT_EQ(collection->frameForItem({0, 2}), QRectF(18, 18 + 109 + 10, 160, 109));
    // Tapping the second word selects item {0, 1}.
    driver().tapText(QStringLiteral("二"));
    EXPECT_EQ(words.selected, QList<IndexPath>({IndexPath{0, 1}}));
}

TEST_F(ScreenViewsTest, BatchDeleteChecksTheItemCount)
{
    Words words;
    // No item size, inset or delegate is given here.
    words.words = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    auto* collection = new CollectionView(window()->bounds());
    collection->registerCell(QStringLiteral("word"), [] { return new CollectionViewCell(); });
    collection->setDataSource(&words);
    canvas()->addSubview(collection);
    collection->reloadData();
    // The data source drops item 1 first, so after the delete the counts agree (3 − 1 = 2) and the
    // batch reports true.
    words.words.removeAt(1);
    EXPECT_TRUE(collection->performBatchUpdates([&] { collection->deleteItems({IndexPath{0, 1}}); }));
    EXPECT_EQ(collection->numberOfItems(0), 2);
    // The data source did not drop the item: the collection reloads instead of going wrong.
    EXPECT_FALSE(collection->performBatchUpdates([&] { collection->deleteItems({IndexPath{0, 0}}); }));
    EXPECT_EQ(collection->numberOfItems(0), 2);
    EXPECT_EQ(collection->visibleCells().size(), 2);
}

// A table of numbered rows that allows deleting.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    // Row titles, one per row of every section.
    QStringList rows;
    // Returned by canEditRow for every row.
    bool editable = true;
    QList<IndexPath> deleted;
    QList<IndexPath> selected;
    // How many cells were newly made because none could be dequeued.
    int made = 0;

    int numberOfRows(TableView*, int) override { return int(rows.size()); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        // Null when no cell with the "row" identifier is free. A new cell is then made with that
        // identifier, so it can come back later.
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
            ++made;
        }
        cell->textLabel()->setText(rows.at(path.row));
        return cell;
    }
    bool canEditRow(TableView*, const IndexPath&) override { return editable; }
    void didSelectRow(TableView*, const IndexPath& path) override { selected.append(path); }
    // The row leaves rows before deleteRows runs, so the count the table reads back is already one
    // less.
    void commitEditingStyle(TableView* table, TableViewCellEditingStyle, const IndexPath& path) override
    {
        deleted.append(path);
        rows.removeAt(path.row);
        table->deleteRows({path}, TableViewRowAnimation::Fade);
    }
};

TEST_F(ScreenViewsTest, TableMakesCellsOnlyForRowsInViewAndReusesThem)
{
    Rows rows;
    for (int i = 0; i < 100; ++i)
        rows.rows << QStringLiteral("行%1").arg(i);
    auto* table = new TableView(window()->bounds());
    table->setDataSource(&rows);
    canvas()->addSubview(table);
    table->reloadData();
    // Fewer than 20 cells for 100 rows: only the rows in view got one.
    EXPECT_LT(rows.made, 20);
    const int made = rows.made;
    // 2200 points down, 44 × 50. The test then expects the row labelled 55 to be on screen.
    table->setContentOffset(QPointF(0, 44 * 50));
    // The rows now in view reuse the cells of the rows that left; a few more fit at this offset.
    EXPECT_LE(rows.made, made + 3);
    EXPECT_NE(driver().findByText(QStringLiteral("行55")), nullptr);
}

TEST_F(ScreenViewsTest, TheDriverSlidesARowIntoViewByHandAndTapsIt)
{
    Rows rows;
    for (int i = 0; i < 100; ++i)
        rows.rows << QStringLiteral("行%1").arg(i);
    auto* table = new TableView(window()->bounds());
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    canvas()->addSubview(table);
    table->reloadData();
    // Far down, the very last, back near the top: each tap reaches that row and no other.
    const QList<IndexPath> wanted{{0, 60}, {0, 99}, {0, 2}};
    for (const IndexPath& path : wanted) {
        // tapRow reports whether it reached the row.
        ASSERT_TRUE(driver().tapRow(table, path)) << path.row;
        // value() with a {-1, -1} default reads the last selection without going out of range when
        // nothing has been selected yet.
        EXPECT_EQ(rows.selected.value(rows.selected.size() - 1, IndexPath{-1, -1}), path) << path.row;
    }
    // Each tap added exactly one selection, in the order wanted.
    EXPECT_EQ(rows.selected, wanted) << "a slide into view selected a row on the way";
    // Rows run from 0 to 99, so row 100 cannot be reached. Section 1 is expected to fail as well.
    EXPECT_FALSE(driver().tapRow(table, IndexPath{0, 100}));
    EXPECT_FALSE(driver().tapRow(table, IndexPath{1, 0}));
}

TEST_F(ScreenViewsTest, SwipeLeftShowsDeleteAndTheButtonCommits)
{
    Rows rows;
    rows.rows = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
    auto* table = new TableView(window()->bounds());
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    canvas()->addSubview(table);
    table->reloadData();
    // Row 1's rectangle, read before the drag.
    const QRectF row = table->rectForRow({0, 1});
    // A 150-point leftward drag along row 1's middle, starting near the right edge.
    driver().drag(QPointF(300, row.center().y()), QPointF(150, row.center().y()));
    ASSERT_TRUE(table->rowShowingDelete().has_value());
    driver().tapText(QStringLiteral("删除"));
    EXPECT_EQ(rows.deleted, QList<IndexPath>({IndexPath{0, 1}}));
    // Three rows less the deleted one.
    EXPECT_EQ(table->numberOfRows(0), 2);
    rows.editable = false;
    // Once canEditRow says no, the table refuses to show the delete button.
    EXPECT_FALSE(table->showDeleteConfirmation({0, 0}));
}

TEST_F(ScreenViewsTest, AnUpwardDragScrollsATableWhoseRowsSwipeToDelete)
{
    Rows rows;
    for (int i = 0; i < 40; ++i)
        rows.rows << QStringLiteral("行%1").arg(i);
    auto* table = new TableView(window()->bounds());
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    canvas()->addSubview(table);
    table->reloadData();
    // A 300-point upward drag down the middle of the table, which the row swipe must not claim.
    driver().drag(QPointF(187, 500), QPointF(187, 200));
    EXPECT_GT(table->contentOffset().y(), 200) << "the swipe of a row held the drag back";
    EXPECT_FALSE(table->rowShowingDelete().has_value());
}

TEST_F(ScreenViewsTest, PagingScrollViewSettlesOnWholePages)
{
    // A 375-wide page with three pages of content.
    auto* scroll = new ScrollView(QRectF(0, 100, 375, 200));
    scroll->setPagingEnabled(true);
    scroll->setContentSize(QSizeF(375 * 3, 200));
    canvas()->addSubview(scroll);
    // A 200-point leftward drag across the middle of the scroll view.
    driver().drag(QPointF(300, 200), QPointF(100, 200), 20);
    // One second of the virtual clock lets the scroll settle.
    advance(1);
    // 375, the start of the second page. An offset resting between pages would fail.
    EXPECT_EQ(scroll->contentOffset(), QPointF(375, 0));
}

// Records the buttons a sheet reports.
struct SheetLog : ActionSheetDelegate {
    QList<int> clicked;
    // Indices in the order they were reported.
    void actionSheetClickedButtonAtIndex(ActionSheet*, int index) override { clicked.append(index); }
};

TEST_F(ScreenViewsTest, ActionSheetNumbersDestructiveFirstAndCancelLast)
{
    SheetLog log;
    // A cancel button, a destructive button and two others.
    auto* sheet = new ActionSheet(QStringLiteral("联系客服"), &log, QStringLiteral("取消"), QStringLiteral("删除"),
                                  {QStringLiteral("发邮件"), QStringLiteral("复制邮箱")});
    sheet->showInView();
    // Past the slide-in, so the rows are in place before any tap.
    advance(ActionSheet::kSlideDuration + 0.05);
    // The destructive button takes 0, the two others follow at 1 and 2, and cancel comes last at
    // 3.
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    // The second of the other buttons: index 2.
    driver().tapText(QStringLiteral("复制邮箱"));
    EXPECT_EQ(log.clicked, QList<int>({2}));

    // No destructive button this time, so the one other button is 0 and cancel is 1.
    auto* again = new ActionSheet(QString(), &log, QStringLiteral("取消"), QString(), {QStringLiteral("发邮件")});
    again->showInView();
    advance(ActionSheet::kSlideDuration + 0.05);
    // A point on the dimmed screen. It is expected to report the cancel index, 1, to the same log.
    driver().tapAt(window(), QPointF(180, 100));
    EXPECT_EQ(log.clicked, QList<int>({2, 1})) << "a tap on the dimmed screen cancels";
}

// Every pair of neighbouring rows (the title's included) has a line of one colour between them,
// whatever lies under the sheet: over a dark screen the lines must not show the screen.
TEST_F(ScreenViewsTest, ActionSheetRowsAreEachSeparatedByAVisibleLine)
{
    // Dark blue under the sheet, so a gap that shows the screen cannot pass for a line.
    canvas()->setBackgroundColor(QColor(20, 40, 120));
    const QStringList rows{QStringLiteral("微信好友"), QStringLiteral("微信朋友圈"), QStringLiteral("QQ"),
                           QStringLiteral("新浪微博"), QStringLiteral("邮件"), QStringLiteral("短信")};
    // No delegate: taps report nowhere.
    auto* sheet = new ActionSheet(QStringLiteral("分享到"), nullptr, QStringLiteral("取消"), QString(), rows);
    sheet->showInView();
    advance(ActionSheet::kSlideDuration + 0.05);
    const QImage shown = window()->grab().toImage();
    // A view's rectangle in window pixels, at its size.
    const auto pixelRect = [this](const QWidget* view) { return QRect(view->mapTo(window(), QPoint(0, 0)), view->size()); };

    auto* title = qobject_cast<View*>(driver().findByText(QStringLiteral("分享到")));
    ASSERT_TRUE(title);
    // The title first, then each button in index order, top to bottom.
    QList<QRect> stack{pixelRect(title)};
    for (int i = 0; i < rows.size(); ++i)
        stack << pixelRect(sheet->buttonAtIndex(i));
    // (5, 5) is taken as a pixel of the dimmed screen.
    const QColor dimmedScreen = shown.pixelColor(5, 5);
    std::optional<QColor> line;
    for (int i = 1; i < stack.size(); ++i) {
        const int x = stack.at(i).center().x();
        // QRect::bottom() is the last pixel row inside the rectangle and top() the first, so the
        // gap runs from above + 1 to below − 1.
        const int above = stack.at(i - 1).bottom();
        const int below = stack.at(i).top();
        // below − above greater than 1 means at least one pixel lies between the rows.
        ASSERT_GT(below - above, 1) << "no pixel between rows " << i - 1 << " and " << i;
        for (int y = above + 1; y < below; ++y) {
            const QColor pixel = shown.pixelColor(x, y);
            EXPECT_NE(pixel, dimmedScreen) << "the screen shows between rows " << i - 1 << " and " << i;
            // The gap must also differ from the row above it at the same column.
            EXPECT_NE(pixel, shown.pixelColor(x, above)) << "no line between rows " << i - 1 << " and " << i;
            // The first gap pixel sets the colour every later gap pixel, in every gap, must match.
            if (!line)
                line = pixel;
            EXPECT_EQ(pixel, *line) << "between rows " << i - 1 << " and " << i;
        }
    }
    // Dismissed with the cancel index; with no delegate, nothing is reported.
    sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex());
}

TEST_F(ScreenViewsTest, PickerSheetReportsTheChosenRowOfEachColumn)
{
    // Two columns, the first with 2 rows and the second with 3.
    auto* picker = new PickerSheet({{QStringLiteral("浙江"), QStringLiteral("江苏")},
                                    {QStringLiteral("杭州"), QStringLiteral("宁波"), QStringLiteral("温州")}});
    QList<int> chosen;
    // Receives the chosen row of each column, in column order.
    picker->setOnDone([&](const QList<int>& rows) { chosen = rows; });
    picker->show();
    // The second row of the second column. The first column is left at row 0.
    driver().tapText(QStringLiteral("宁波"));
    driver().tapText(QStringLiteral("确定"));
    EXPECT_EQ(chosen, QList<int>({0, 1}));
}

TEST_F(ScreenViewsTest, SegmentedControlSelectsTheTouchedSegment)
{
    // Two titles across a 200 × 30 control.
    auto* segments = new SegmentedControl({QStringLiteral("直播"), QStringLiteral("节目单")}, QRectF(50, 100, 200, 30));
    // The first segment is selected to start, so moving to the second counts as a change.
    segments->setSelectedSegmentIndex(0);
    canvas()->addSubview(segments);
    int changes = 0;
    segments->addTarget(ControlEvent::ValueChanged, [&](Control*) { ++changes; });
    // x 150 lies in the right half of the 200-wide control, where the second of the two titles is
    // expected.
    driver().tapAt(segments, QPointF(150, 15));
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    // Exactly one ValueChanged for the one tap.
    EXPECT_EQ(changes, 1);
}

} // namespace
