// A button draws its title and picture itself; asked for its label or its picture's view, it
// shows them through those instead. Either way a user must see the same key.
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTest.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using corvex::test::processEvents;

namespace {

// ButtonDrawingTest gives each test one canvas view under everything else in the window, and a way
// to read back the pixels the window shows for a view.
class ButtonDrawingTest : public corvex::test::ScreenTest {
protected:
    // Made on the first call and inserted at index 0, so it lies under any view added to the
    // window later; later calls return the same view. Its colour (40, 60, 90) is also the bare
    // fill in the look test, so the two must change together.
    View* canvas()
    {
        if (!m_canvas) {
            m_canvas = new View(window()->bounds());
            m_canvas->setBackgroundColor(QColor(40, 60, 90));
            window()->insertSubview(m_canvas, 0);
        }
        return m_canvas;
    }

    // Grabs the window at the view's origin mapped into window coordinates, over the view's size.
    // Tests call processEvents first, so the grab shows the latest painting.
    QImage shown(const View* view) const
    {
        return window()->grab(QRect(view->mapTo(window(), QPoint(0, 0)), view->size())).toImage();
    }

private:
    // Null until canvas() first runs.
    View* m_canvas = nullptr;
};

// A picture with see-through parts and a shape that shows where each pixel went.
QPixmap arrow(const QSize& size, qreal ratio = 1)
{
    // `size` is in pixels and `ratio` turns it into points. For example, 36x36 at ratio 2 is 18x18
    // points, so the triangle runs (0,0), (18,9), (0,18). Its tip sits mid-height on the right
    // edge, so a flipped, shifted or stretched picture changes the pixels.
    QPixmap picture(size);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(250, 200, 20));
    painter.setPen(Qt::NoPen);
    const QSizeF points = QSizeF(size) / ratio;
    painter.drawPolygon(QPolygonF{QPointF(0, 0), QPointF(points.width(), points.height() / 2), QPointF(0, points.height())});
    return picture;
}

// `setUp` is run on both buttons alike. `type` is Custom unless a case names another.
struct LookCase {
    const char* name;
    QRectF frame;
    std::function<void(Button&)> setUp;
    Button::Type type = Button::Type::Custom;
};

// Gives gtest the case name to print, since the struct holds a std::function.
void PrintTo(const LookCase& c, std::ostream* os)
{
    *os << c.name;
}

class ButtonLook : public ButtonDrawingTest, public ::testing::WithParamInterface<LookCase> {};

// The same key drawn by itself and through its label and picture's view has the same pixels.
TEST_P(ButtonLook, DrawnByItselfIsTheKeyDrawnThroughItsViews)
{
    const LookCase& c = GetParam();
    auto* drawn = new Button(c.frame, c.type);
    // The twin sits 200 points lower on the same canvas. The two never overlap, and a whole-point
    // shift keeps any fractional part of the frame, so both sit the same way against the pixel
    // grid.
    auto* twin = new Button(c.frame.translated(0, 200), c.type);
    canvas()->addSubview(drawn);
    canvas()->addSubview(twin);
    c.setUp(*drawn);
    c.setUp(*twin);
    // These calls make the twin's label and picture view, so from here the twin shows its content
    // through them. `drawn` is never asked, so it keeps drawing the content itself.
    ASSERT_NE(twin->titleLabel(), nullptr);
    ASSERT_NE(twin->imageView(), nullptr);
    processEvents();

    // A button that was never asked for its views has made none.
    EXPECT_TRUE(drawn->subviews().isEmpty()) << "a key is one widget";
    EXPECT_FALSE(drawn->hasTitleLabel());
    EXPECT_FALSE(drawn->hasImageView());
    const QImage own = shown(drawn);
    const QImage through = shown(twin);
    ASSERT_EQ(own.size(), through.size());
    // Counts exact pixel mismatches, so even a single channel step anywhere fails the case.
    int differing = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x)
            differing += own.pixel(x, y) != through.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // Something was drawn at all: the key differs from the bare canvas.
    QImage bare(own.size(), own.format());
    bare.fill(QColor(40, 60, 90));
    EXPECT_NE(own, bare);
}

// Too wide for the 100-point frames it is used in. One case cuts it, the other shrinks and clips
// it.
const QString kLong = QStringLiteral("一个很长很长的按键标题放不下");

INSTANTIATE_TEST_SUITE_P(
    States, ButtonLook,
    ::testing::Values(
        LookCase{"TitleOnly", QRectF(20, 40, 120, 44), [](Button& b) { b.setTitle(QStringLiteral("确定")); }},
        LookCase{"PictureOnly", QRectF(20, 40, 80, 60), [](Button& b) { b.setImage(arrow(QSize(30, 30))); }},
        LookCase{"NamedPictureScaledAtTwiceTheDensity", QRectF(20, 40, 80, 60),
                 [](Button& b) { b.setImage(ImageView::imageNamed(QStringLiteral("IconPower"))); }},
        LookCase{"NamedPictureScaledByTheCaller", QRectF(20, 40, 44, 44),
                 [](Button& b) {
                     // The caller scales the named picture to fit 26x26, keeping its aspect ratio.
                     b.setImage(ImageView::imageNamed(QStringLiteral("icon_interactive"))
                                    .scaled(26, 26, Qt::KeepAspectRatio, Qt::SmoothTransformation));
                 }},
        LookCase{"PictureAndTitleAtFractionalPlaces", QRectF(20.4, 40.6, 131.3, 44.5),
                 [](Button& b) {
                     // 36x36 pixels at ratio 2 is an 18x18-point picture. The frame's fractional
                     // origin and size also test placement between pixels.
                     b.setImage(arrow(QSize(36, 36), 2));
                     b.setTitle(QStringLiteral("电源 Power"));
                     b.setTitleColor(QColor(255, 230, 180));
                 }},
        LookCase{"Highlighted", QRectF(20, 40, 120, 44),
                 [](Button& b) {
                     b.setImage(arrow(QSize(20, 20)));
                     b.setBackgroundImage(arrow(QSize(60, 22)));
                     b.setTitle(QStringLiteral("按下"));
                     // The red title colour belongs only to the highlighted state, which the next
                     // line turns on.
                     b.setTitleColor(Qt::red, ControlState::Highlighted);
                     b.setHighlighted(true);
                 }},
        LookCase{"Selected", QRectF(20, 40, 120, 44),
                 [](Button& b) {
                     b.setTitle(QStringLiteral("选中"));
                     // The selected state gets its own title, colour and picture, and the normal
                     // state has only a title. With setSelected(true), the selected versions must
                     // show.
                     b.setTitle(QStringLiteral("已选"), ControlState::Selected);
                     b.setTitleColor(Qt::green, ControlState::Selected);
                     b.setImage(arrow(QSize(16, 16)), ControlState::Selected);
                     b.setSelected(true);
                 }},
        LookCase{"DisabledFadesThePicture", QRectF(20, 40, 120, 44),
                 [](Button& b) {
                     b.setImage(arrow(QSize(24, 24)));
                     b.setTitle(QStringLiteral("不可用"));
                     QColor faint(Qt::white);
                     faint.setAlphaF(0.3);
                     // Only the disabled state gets the faint title colour. The picture has no
                     // disabled version, so it relies on the button's own fading.
                     b.setTitleColor(faint, ControlState::Disabled);
                     b.setEnabled(false);
                 }},
        LookCase{"SystemTitlePressed", QRectF(20, 40, 120, 44),
                 [](Button& b) {
                     b.setTitle(QStringLiteral("完成"));
                     // A System button with a tint, pressed.
                     b.setTintColor(QColor(0, 200, 255));
                     b.setHighlighted(true);
                 },
                 Button::Type::System},
        LookCase{"LongTitleIsCut", QRectF(20, 40, 100, 44), [](Button& b) { b.setTitle(kLong); }},
        LookCase{"LongTitleShrinksClipped", QRectF(20, 40, 100, 44),
                 [](Button& b) {
                     b.setTitle(kLong);
                     // The font may shrink to half its size to fit, anything still too long is
                     // clipped, and 8-point insets narrow the room on two sides.
                     b.setTitleAdjustsFontSizeToFitWidth(true, 0.5);
                     b.setTitleLineBreakMode(Label::LineBreakMode::Clipping);
                     b.setTitleEdgeInsets(EdgeInsets{0, 8, 0, 8});
                 }},
        LookCase{"TitleUnderPictureInAnotherFont", QRectF(20, 40, 90, 90),
                 [](Button& b) {
                     b.setTitleFont(systemFont(11));
                     b.setImage(arrow(QSize(40, 40)));
                     b.setTitle(QStringLiteral("风量"));
                     // These negative insets, built from the 40-point picture and a 4-point gap,
                     // move the title and picture apart so the title sits under the picture.
                     b.setTitleEdgeInsets(EdgeInsets{0, -40, -(4 + 40), 0});
                     b.setImageEdgeInsets(EdgeInsets{-(4 + 15), 0, 0, -22});
                 }},
        LookCase{"LeftAlignedInContentInsets", QRectF(20, 40, 200, 44),
                 [](Button& b) {
                     b.setImage(arrow(QSize(20, 20)));
                     b.setTitle(QStringLiteral("左边"));
                     b.setContentHorizontalAlignment(Qt::AlignLeft);
                     b.setContentEdgeInsets(EdgeInsets{0, 12, 0, 0});
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A key found by the title it draws is tapped through the window, and stays one widget.
TEST_F(ButtonDrawingTest, AKeyIsFoundAndTappedByItsDrawnTitle)
{
    auto* key = new Button(QRectF(40, 120, 120, 44));
    key->setImage(arrow(QSize(20, 20)));
    key->setTitle(QStringLiteral("频道加"));
    auto* other = new Button(QRectF(40, 200, 120, 44));
    other->setTitle(QStringLiteral("频道减"));
    canvas()->addSubview(key);
    canvas()->addSubview(other);
    int taps = 0;
    int otherTaps = 0;
    key->addTarget(ControlEvent::TouchUpInside, [&](Control*) { ++taps; });
    other->addTarget(ControlEvent::TouchUpInside, [&](Control*) { ++otherTaps; });
    processEvents();

    // The key is found by the title it draws, even though it has no label view.
    EXPECT_EQ(driver().findByText(QStringLiteral("频道加")), key);
    EXPECT_TRUE(driver().tapText(QStringLiteral("频道加")));
    // Only the key's own target fires. The other button's stays at zero.
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(otherTaps, 0);
    // Finding and tapping by title did not make a label or any subview.
    EXPECT_FALSE(key->hasTitleLabel());
    EXPECT_TRUE(key->subviews().isEmpty());
}

// An assistive technology hears a key's drawn title as its name; a name given outright wins.
TEST_F(ButtonDrawingTest, AKeyTellsItsTitleAsItsAccessibleName)
{
    auto* key = new Button(QRectF(40, 120, 120, 44));
    key->setTitle(QStringLiteral("静音"));
    // The selected state has its own title, which the name must follow once the key is selected.
    key->setTitle(QStringLiteral("取消静音"), ControlState::Selected);
    canvas()->addSubview(key);
    processEvents();
    // One interface is kept and read again after each change, so its name follows the key's live
    // state rather than the state at query time.
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(key);
    ASSERT_TRUE(told);
    EXPECT_EQ(told->text(QAccessible::Name), QStringLiteral("静音"));
    key->setSelected(true);
    EXPECT_EQ(told->text(QAccessible::Name), QStringLiteral("取消静音")) << "the title the key shows now";
    // An explicit name takes precedence over any title.
    key->setAccessibleName(QStringLiteral("声音"));
    EXPECT_EQ(told->text(QAccessible::Name), QStringLiteral("声音"));
    // Reading the name through accessibility did not make a label either.
    EXPECT_FALSE(key->hasTitleLabel());
}

} // namespace
