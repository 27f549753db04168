/*
 * Tests the remote title bar view loaded from its nib. The tests cover the status dot's size and
 * radius at each screen width, its colour and accessible text per connection state, its place
 * beside the centred title, and how it is drawn. Views come from NibRegistry after installPanels()
 * or from makeFromNib(). They are laid out by calling layoutSubviews() directly and checked
 * through grabbed pixels. The on-screen fixture also taps the action button through the driver to
 * check which delegate hears it.
 */
#include "panels/home/RCTitleView.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "tests/panels/HomeFixture.h"

#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <optional>
#include <string>

namespace {

struct DotCase {
    const char* name;
    qreal width;
    // Expected corner radius: 5 × width / 320, e.g. 5 × 375 / 320 = 5.859, while the dot's frame
    // stays 10 × 10.
    qreal radius;
};

class TitleViewDot : public corvex::test::AppTest, public ::testing::WithParamInterface<DotCase> {
protected:
    corvex::test::ShellRegistrations registrations;
};

TEST_P(TitleViewDot, IsRoundForTheScreenWidth)
{
    AppInfo::instance().setScreenSize(QSizeF(GetParam().width, 667));
    // Panels are installed after the width is set and before loading, so the nib loads with that
    // width in effect.
    installPanels();
    // loadFirst hands back a pointer, and unique_ptr deletes the view when the test ends.
    std::unique_ptr<RCTitleView> title(NibRegistry::instance().loadFirst<RCTitleView>(QStringLiteral("RCTitleView")));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->statusDotFrame().size(), QSizeF(10, 10));
    EXPECT_NEAR(title->statusDotRadius(), GetParam().radius, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Widths, TitleViewDot,
                         ::testing::Values(DotCase{"W320", 320, 5}, DotCase{"W375", 375, 5.859}, DotCase{"W414", 414, 6.469}),
                         [](const auto& info) { return std::string(info.param.name); });

// Records every button reported, in order, so a test sees both whether and how often the delegate
// was called.
class RecordingTitleDelegate : public RCTitleViewDelegate {
public:
    void actionButtonClicked(Button* button) override { pressed << button; }
    QList<Button*> pressed;
};

class TitleViewTest : public corvex::test::AppTest { };

// Before any state the dot keeps the nib's grey and has no accessible text. Each setStatusOn then
// sets both colour and text, yet statusOn() still reads false after true is set.
TEST_F(TitleViewTest, KeepsTheNibColourUntilTheFirstStateAndNeverKeepsTheState)
{
    std::unique_ptr<RCTitleView> title(RCTitleView::makeFromNib());
    EXPECT_EQ(title->statusColor(), QColor(155, 155, 155));
    EXPECT_TRUE(title->accessibleDescription().isEmpty()) << "a state told before any was known";
    title->setStatusOn(true);
    EXPECT_EQ(title->statusColor(), QColor(0, 255, 0));
    EXPECT_EQ(title->accessibleDescription(), QStringLiteral("已连接"));
    EXPECT_FALSE(title->statusOn());
    title->setStatusOn(false);
    EXPECT_EQ(title->statusColor(), QColor(255, 255, 255, 128));
    EXPECT_EQ(title->accessibleDescription(), QStringLiteral("未连接"));
}

// The dot sits just before the centred title, half way down, and moves with the title's width.
TEST_F(TitleViewTest, TheDotSitsJustBeforeTheTitle)
{
    std::unique_ptr<RCTitleView> title(RCTitleView::makeFromNib());
    title->titleLabel()->setText(QStringLiteral("客厅空调"));
    title->layoutSubviews();
    // The width the text needs within the 200-point view, so the expected dot place follows the
    // font actually used.
    const qreal textWidth = title->titleLabel()->textSize(200).width();
    const QRectF dot = title->statusDotFrame();
    // The centred text starts at (200 − textWidth) / 2, and the dot's right edge sits 6 points
    // before that.
    EXPECT_NEAR(dot.right(), (200 - textWidth) / 2 - 6, 0.001);
    EXPECT_DOUBLE_EQ(dot.center().y(), 22);

    title->titleLabel()->setText(QStringLiteral("空调"));
    title->layoutSubviews();
    // A shorter title leaves more room on each side, so the dot moves right with the text's start.
    EXPECT_GT(title->statusDotFrame().x(), dot.x()) << "the dot stayed by the longer title";
}

// The dot is drawn on the very pixels a round view of its colour at its place gave, over the
// bar's colour, in each of its states.
struct DotLook {
    const char* name;
    // nullopt leaves setStatusOn uncalled, so the nib's own colour is drawn.
    std::optional<bool> on;
};

class TitleViewDotLook : public corvex::test::AppTest, public ::testing::WithParamInterface<DotLook> {};

TEST_P(TitleViewDotLook, IsDrawnAsARoundViewOfItsColour)
{
    const QColor bar(40, 70, 120);
    View screen(QRectF(0, 0, 240, 60));
    screen.setBackgroundColor(bar);
    RCTitleView* title = RCTitleView::makeFromNib();
    // The title view sits inside a coloured background at a fractional x.
    title->setFrame(QRectF(20.4, 8, 200, 44));
    screen.addSubview(title);
    title->titleLabel()->setText(QStringLiteral("卧室空调"));
    title->layoutSubviews();
    if (GetParam().on)
        title->setStatusOn(*GetParam().on);

    // The reference uses the same background and a plain rounded view of the dot's colour, frame
    // and radius, inside a view at the title's frame, so both share the 20.4 offset.
    View expected(QRectF(0, 0, 240, 60));
    expected.setBackgroundColor(bar);
    auto* place = new View(title->frame());
    expected.addSubview(place);
    auto* dot = new View(title->statusDotFrame());
    dot->setBackgroundColor(title->statusColor());
    dot->setCornerRadius(title->statusDotRadius());
    place->addSubview(dot);

    const QImage drawn = screen.grab().toImage();
    const QImage wanted = expected.grab().toImage();
    // The dot's box in window pixels, widened by 2 pixels each side when compared so the dot's
    // edge and some bar around it are included.
    const QRect box(dot->mapTo(&expected, QPoint(0, 0)), dot->size());
    ASSERT_EQ(box.size(), QSize(10, 10));
    EXPECT_EQ(drawn.copy(box.adjusted(-2, -2, 2, 2)), wanted.copy(box.adjusted(-2, -2, 2, 2)));
    // Both drawings would also match if neither drew a dot, so the centre pixel must differ from
    // the bar.
    EXPECT_NE(drawn.pixelColor(box.center()), bar) << "no dot drawn";
}

INSTANTIATE_TEST_SUITE_P(States, TitleViewDotLook,
                         ::testing::Values(DotLook{"NotYetKnown", std::nullopt}, DotLook{"On", true}, DotLook{"Off", false}),
                         [](const auto& info) { return std::string(info.param.name); });

class TitleViewOnScreen : public corvex::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        installPanels();
    }

    corvex::test::ShellRegistrations registrations;
};

TEST_F(TitleViewOnScreen, TheActionButtonReachesOnlyASetDelegate)
{
    std::unique_ptr<RCTitleView> title(RCTitleView::makeFromNib());
    window()->addSubview(title.get());
    // The tap lands even with no delegate set; nothing is recorded from it.
    ASSERT_TRUE(driver().tap(title->actionButton())); // no delegate: nothing
    RecordingTitleDelegate delegate;
    title->setDelegate(&delegate);
    ASSERT_TRUE(driver().tap(title->actionButton()));
    // Only the second tap reached the delegate, so exactly one press is recorded.
    EXPECT_EQ(delegate.pressed, QList<Button*>{title->actionButton()});
}

// A remote's name of any length: the dot stands clear of the title's first drawn character, the
// title (cut short when long) stays centred.
struct LongTitleCase {
    const char* name;
    QString title;
};

class TitleViewNames : public TitleViewOnScreen, public ::testing::WithParamInterface<LongTitleCase> {};

TEST_P(TitleViewNames, LeaveTheDotBesideTheText)
{
    auto* bar = new View(QRectF(0, 20, 375, 44));
    bar->setBackgroundColor(QColor(20, 40, 80));
    window()->addSubview(bar);
    RCTitleView* title = RCTitleView::makeFromNib();
    // A 200-point title centred in a 375-point bar: (375 − 200) / 2 = 87.5.
    title->setFrame(QRectF(87.5, 0, 200, 44));
    bar->addSubview(title);
    title->titleLabel()->setText(GetParam().title);
    // On makes the dot green. Its red channel is 0, so the white-text scan below skips the dot's
    // pixels.
    title->setStatusOn(true);
    title->layoutSubviews();
    corvex::test::processEvents();

    const QImage drawn = title->grab().toImage();
    corvex::test::grabPng(bar, QStringLiteral("RCTitleView_%1").arg(QLatin1String(GetParam().name)));
    // The dot's frame in the title's pixels; its left edge must not be cut off.
    const QRect dot = View::pixelsOf(title->statusDotFrame());
    ASSERT_GE(dot.left(), 0);
    // The title's white text: its leftmost and rightmost drawn columns.
    int left = drawn.width();
    int right = -1;
    for (int x = 0; x < drawn.width(); ++x) {
        for (int y = 0; y < drawn.height(); ++y) {
            const QColor c = drawn.pixelColor(x, y);
            // A pixel counts as text only when all three channels are bright; the dark bar and the
            // green dot both fail this.
            if (c.red() > 160 && c.green() > 160 && c.blue() > 160) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_LE(left, right) << "no title drawn";
    // At least two clear pixels must lie between the dot's right edge and the first text column.
    EXPECT_GT(left, dot.right() + 2) << "the dot is drawn over the title's first character";
    // The text stops before the view's last column, so a long name is cut rather than run to the
    // edge.
    EXPECT_LT(right, drawn.width() - 1);
    // Centred: as much room on either side of the text, give or take a glyph's bearing.
    EXPECT_NEAR(left, drawn.width() - 1 - right, 4);
}

// A short name, fifteen characters and a long Latin name; the two long ones must be cut short yet
// stay centred.
INSTANTIATE_TEST_SUITE_P(
    Names, TitleViewNames,
    ::testing::Values(LongTitleCase{"Short", QStringLiteral("客厅空调")},
                      LongTitleCase{"FifteenCharacters", QStringLiteral("我家客厅里那台大屏幕液晶电视机")},
                      LongTitleCase{"LongLatin", QStringLiteral("Living room television by the window")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
