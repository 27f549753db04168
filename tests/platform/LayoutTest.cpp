// The layout helper: each rule form resolved into frames, the row spread, autoresizing and
// constants changed after the fact.
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewLayout.h"
#include "tests/support/TestSupport.h"

#include <QRectF>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Absolute tolerance for frame comparisons; it covers expected values written to six decimals,
// such as 178.346667.
constexpr qreal kTolerance = 1e-4;

// A container of the given width with three 75 x 40 children, the shape of a row of keys.
struct Scene {
    std::unique_ptr<View> container;
    View* a = nullptr;
    View* b = nullptr;
    View* c = nullptr;

    // All three children start at the origin, overlapping, so any frame other than 0, 0, 75, 40 in
    // a check came from a rule.
    explicit Scene(qreal width, qreal height = 200)
        : container(std::make_unique<View>(QRectF(0, 0, width, height)))
    {
        for (View** child : {&a, &b, &c}) {
            *child = new View(QRectF(0, 0, 75, 40));
            container->addSubview(*child);
        }
    }
};

// build makes the rules; a, b and c are the frames each child must end with, kUntouched for a
// child no rule reaches.
struct FormCase {
    const char* name;
    qreal containerWidth;
    std::function<void(Scene&)> build;
    QRectF a;
    QRectF b;
    QRectF c;
};

// gtest calls PrintTo to describe a parameter in failure output, so only the case name is printed
// instead of the raw bytes of the struct.
void PrintTo(const FormCase& row, std::ostream* os)
{
    *os << row.name;
}

// SCOPED_TRACE tags any failing field with which child it was, and each of x, y, width and height
// is checked separately within kTolerance.
void expectRect(const QRectF& actual, const QRectF& expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x(), expected.x(), kTolerance);
    EXPECT_NEAR(actual.y(), expected.y(), kTolerance);
    EXPECT_NEAR(actual.width(), expected.width(), kTolerance);
    EXPECT_NEAR(actual.height(), expected.height(), kTolerance);
}

class LayoutFormTest : public corvex::test::AppTest, public ::testing::WithParamInterface<FormCase> {};

// Frames are checked right after build with no layout call, so rules must take effect as they are
// added.
TEST_P(LayoutFormTest, ResolvesFrames)
{
    const FormCase& row = GetParam();
    Scene scene(row.containerWidth);
    row.build(scene);
    expectRect(scene.a->frame(), row.a, "a");
    expectRect(scene.b->frame(), row.b, "b");
    expectRect(scene.c->frame(), row.c, "c");
}

const QRectF kUntouched(0, 0, 75, 40);

// Row cases use a container 375 wide and three children 75 wide, 225 in all. With insets of 42 the
// 66 left over goes into two gaps of 33, giving x = 42, 150, 258. Without insets, 150 is split
// into four equal spaces of 37.5. A lone child is centred between the insets: 100 + (275 - 75) / 2
// = 200.
INSTANTIATE_TEST_SUITE_P(
    Forms, LayoutFormTest,
    ::testing::Values(
        FormCase{"OwnWidthAndHeight", 375,
                 [](Scene& s) {
                     Layout::width(s.a, 48);
                     Layout::height(s.a, 30);
                 },
                 QRectF(0, 0, 48, 30), kUntouched, kUntouched},
        FormCase{"HeightFromWidthAt320", 320,
                 [](Scene& s) {
                     Layout::width(s.a, 320);
                     // 320 x 209 / 375 = 178.34666..., which matches the expected height within
                     // kTolerance.
                     Layout::heightFromWidth(s.a, 209.0 / 375);
                 },
                 QRectF(0, 0, 320, 178.346667), kUntouched, kUntouched},
        // The ratio rule reads the width whichever order the two rules were made in.
        FormCase{"HeightFromWidthBeforeWidth", 414,
                 [](Scene& s) {
                     Layout::heightFromWidth(s.a, 209.0 / 375);
                     // The ratio is applied to the width set after it: 414 x 209 / 375 = 230.736.
                     Layout::width(s.a, 414);
                 },
                 QRectF(0, 0, 414, 230.736), kUntouched, kUntouched},
        FormCase{"EdgesEqualToContainer", 320, [](Scene& s) { Layout::pinEdges(s.b); }, kUntouched,
                 QRectF(0, 0, 320, 200), kUntouched},
        FormCase{"TopBelowContainerTop", 375, [](Scene& s) { Layout::top(s.c, 61.5); }, kUntouched, kUntouched,
                 QRectF(0, 61.5, 75, 40)},
        FormCase{"RowWithInsets", 375, [](Scene& s) { Layout::spreadRow(s.container.get(), {s.a, s.b, s.c}, 42, 42); },
                 QRectF(42, 0, 75, 40), QRectF(150, 0, 75, 40), QRectF(258, 0, 75, 40)},
        FormCase{"RowWithEqualSpaces", 375, [](Scene& s) { Layout::spreadRow(s.container.get(), {s.a, s.b, s.c}); },
                 QRectF(37.5, 0, 75, 40), QRectF(150, 0, 75, 40), QRectF(262.5, 0, 75, 40)},
        FormCase{"RowOfOneIsCentred", 375, [](Scene& s) { Layout::spreadRow(s.container.get(), {s.b}); },
                 kUntouched, QRectF(150, 0, 75, 40), kUntouched},
        FormCase{"RowOfOneWithInsetsIsCentredBetweenThem", 375,
                 [](Scene& s) { Layout::spreadRow(s.container.get(), {s.b}, 100, 0); }, kUntouched,
                 QRectF(200, 0, 75, 40), kUntouched},
        FormCase{"LeftEqualsAnotherLeft", 375,
                 [](Scene& s) {
                     // Two children leave 225, split into three spaces of 75, so a sits at 75 and
                     // b at 225.
                     Layout::spreadRow(s.container.get(), {s.a, s.b});
                     // c takes b's left of 225; its top comes from the next rule and its size
                     // stays 75 x 40.
                     Layout::alignLeft(s.c, s.b);
                     Layout::top(s.c, 60);
                 },
                 QRectF(75, 0, 75, 40), QRectF(225, 0, 75, 40), QRectF(225, 60, 75, 40)},
        // Rules never made on a view leave the frame code gave it.
        FormCase{"UnruledViewsKeepTheirFrames", 375, [](Scene& s) { s.b->setFrame(QRectF(5, 6, 7, 8)); }, kUntouched,
                 QRectF(5, 6, 7, 8), kUntouched}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

class LayoutTest : public corvex::test::AppTest {};

TEST_F(LayoutTest, EdgesFollowTheContainerWhenItResizes)
{
    Scene scene(375);
    // The pin is made while the container is 375 wide, so the check after resizing shows the rule
    // is applied again on resize and not only when added.
    Layout::pinEdges(scene.a);
    scene.container->setFrame(QRectF(0, 0, 320, 100));
    expectRect(scene.a->frame(), QRectF(0, 0, 320, 100), "pinned");
}

TEST_F(LayoutTest, RowFollowsTheContainerWhenItResizes)
{
    Scene scene(375);
    Layout::spreadRow(scene.container.get(), {scene.a, scene.b, scene.c}, 42, 42);
    // After resizing, the space is 414 - 84 - 225 = 105, split into two gaps of 52.5, giving x =
    // 42, 169.5, 297.
    scene.container->setSize(QSizeF(414, 200));
    EXPECT_NEAR(scene.a->frame().x(), 42, kTolerance);
    EXPECT_NEAR(scene.b->frame().x(), 169.5, kTolerance);
    EXPECT_NEAR(scene.c->frame().x(), 297, kTolerance);
}

TEST_F(LayoutTest, NamedConstantChangesTheFrameAtOnce)
{
    Scene scene(375);
    Layout::top(scene.b, 10);
    // The height rule is returned, so it can be named and later found by that name on the view.
    Layout::height(scene.b, 300)->setIdentifier(QStringLiteral("contentHeight"));
    Layout::top(scene.c, 0);
    // c's left is b's left plus 5, so moving b must carry c with it.
    Layout::alignLeft(scene.c, scene.b, 5);

    LayoutConstraint* height = scene.b->constraintNamed(QStringLiteral("contentHeight"));
    ASSERT_NE(height, nullptr);
    EXPECT_DOUBLE_EQ(height->constant(), 300);
    // setConstant changes the frame without any layout call.
    height->setConstant(812.5);
    EXPECT_DOUBLE_EQ(scene.b->frame().height(), 812.5);
    // An identifier no rule carries gives nullptr.
    EXPECT_EQ(scene.b->constraintNamed(QStringLiteral("missing")), nullptr);

    // A changed placement constant moves the view and those placed from it.
    scene.b->layoutData().constraints().first()->setConstant(30);
    // The first rule on b is the top rule made above with 10, so its new constant moves b's top to
    // 30.
    EXPECT_DOUBLE_EQ(scene.b->frame().y(), 30);
    EXPECT_DOUBLE_EQ(scene.c->frame().x(), scene.b->frame().x() + 5);
}

TEST_F(LayoutTest, RulesAreKeptAsData)
{
    Scene scene(375);
    Layout::width(scene.a, 48);
    const QList<LayoutConstraint*> edges = Layout::pinEdges(scene.b);
    // pinEdges gives four rules, Top first and Bottom last, each tied to the container with
    // multiplier 1 and constant 0.
    ASSERT_EQ(edges.size(), 4);
    EXPECT_EQ(edges[0]->attribute(), LayoutAttribute::Top);
    EXPECT_EQ(edges[3]->attribute(), LayoutAttribute::Bottom);
    EXPECT_EQ(edges[1]->toItem(), scene.container.get());
    EXPECT_DOUBLE_EQ(edges[2]->multiplier(), 1);
    EXPECT_DOUBLE_EQ(edges[2]->constant(), 0);
    const QList<LayoutConstraint*> own = scene.a->layoutData().constraints();
    ASSERT_EQ(own.size(), 1);
    // A width rule is an own-size rule, so it refers to no other item and keeps its value as the
    // constant.
    EXPECT_TRUE(own[0]->isOwnSize());
    EXPECT_EQ(own[0]->toItem(), nullptr);
    EXPECT_DOUBLE_EQ(own[0]->constant(), 48);
}

// A scroll view lays its subviews out in its content, so its own content view is not among the
// views its layout passes place: a size rule on the content still sizes it at once.
TEST_F(LayoutTest, OwnSizeAppliesToAViewItsContainerDoesNotPlace)
{
    ScrollView scroll(QRectF(0, 0, 375, 600));
    View* content = scroll.contentView();
    // Without this, the test might not cover a content view that is a direct subview of the scroll
    // view.
    ASSERT_EQ(content->superview(), &scroll);
    Layout::width(content, 375);
    Layout::height(content, 1234.5);
    EXPECT_DOUBLE_EQ(content->frame().width(), 375);
    EXPECT_DOUBLE_EQ(content->frame().height(), 1234.5);
}

// The view a rule is added to is sized and placed in one pass; its contents follow the end
// frame, and a sibling placed from it reads that frame.
TEST_F(LayoutTest, SizeAndPlaceAddedTogetherReachTheContents)
{
    Scene scene(375);
    auto* inner = new View(QRectF(0, 0, 75, 40));
    scene.a->addSubview(inner);
    Layout::pinEdges(inner);
    // b's rule is added before any of a's rules, so b must be placed again when a moves later,
    // ending at a's x of 30 plus 10, which is 40.
    Layout::alignLeft(scene.b, scene.a, 10);
    Layout::width(scene.a, 200);
    // General form: a.left = container.left x 1 + 30.
    Layout::constrain(scene.a, LayoutAttribute::Left, scene.container.get(), LayoutAttribute::Left, 1, 30);
    Layout::height(scene.a, 90);
    expectRect(scene.a->frame(), QRectF(30, 0, 200, 90), "a");
    // inner was pinned while a was 75 x 40, so it must follow a's final 200 x 90.
    expectRect(inner->frame(), QRectF(0, 0, 200, 90), "inner follows a");
    expectRect(scene.b->frame(), QRectF(40, 0, 75, 40), "b placed from a");
}

struct MaskCase {
    const char* name;
    unsigned mask;
    QRectF start;
    QSizeF containerTo;
    QRectF expected;
};

void PrintTo(const MaskCase& row, std::ostream* os)
{
    *os << row.name;
}

class AutoresizingTest : public corvex::test::AppTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(AutoresizingTest, FollowsTheContainer)
{
    const MaskCase& row = GetParam();
    View container(QRectF(0, 0, 200, 100));
    auto* child = new View(row.start);
    container.addSubview(child);
    // The mask is set after the child is added; the container then resizes from 200 x 100 to the
    // case's size.
    Layout::setAutoresizingMask(child, row.mask);
    container.setSize(row.containerTo);
    expectRect(child->frame(), row.expected, row.name);
}

// When only the left margin is flexible, the 100 of added width all goes to it, so x goes from 150
// to 250 and the right margin stays 0. When the size is flexible, the margins of 10 are kept: 300
// - 20 = 280 wide and 50 - 20 = 30 high.
INSTANTIATE_TEST_SUITE_P(
    Masks, AutoresizingTest,
    ::testing::Values(
        // 18: a nib's content view at the owner's bounds stays at its bounds.
        MaskCase{"FlexibleSizeFills", AutoresizingMask::FlexibleSize, QRectF(0, 0, 200, 100), QSizeF(375, 209),
                 QRectF(0, 0, 375, 209)},
        MaskCase{"FlexibleSizeKeepsMargins", 18, QRectF(10, 10, 180, 80), QSizeF(300, 50), QRectF(10, 10, 280, 30)},
        MaskCase{"NoMaskStays", AutoresizingMask::None, QRectF(10, 10, 50, 50), QSizeF(400, 400),
                 QRectF(10, 10, 50, 50)},
        MaskCase{"FlexibleLeftMarginPinsRight", AutoresizingMask::FlexibleLeftMargin, QRectF(150, 0, 50, 20),
                 QSizeF(300, 100), QRectF(250, 0, 50, 20)},
        // Both margins share the change in proportion to their lengths: 100 + 50 -> 150 + 75.
        MaskCase{"BothMarginsShareInProportion",
                 AutoresizingMask::FlexibleLeftMargin | AutoresizingMask::FlexibleRightMargin, QRectF(100, 0, 50, 20),
                 QSizeF(275, 100), QRectF(150, 0, 50, 20)}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, UpdateConstraintsRunsBeforeTheNextLayout)
{
    class Grid final : public View {
    public:
        using View::View;
        void updateConstraints() override
        {
            ++calls;
            // The first call makes the height rule; later calls reuse that rule and change its
            // constant instead of adding another one.
            if (!rule)
                rule = Layout::height(this, wanted);
            else
                rule->setConstant(wanted);
        }
        int calls = 0;
        qreal wanted = 0;
        LayoutConstraint* rule = nullptr;
    };
    Grid grid(QRectF(0, 0, 375, 10));
    grid.wanted = 61.5;
    grid.setNeedsUpdateConstraints();
    // Marking constraints as needing an update does not call updateConstraints; the call waits for
    // the next layout pass.
    EXPECT_EQ(grid.calls, 0);
    grid.layoutIfNeeded();
    EXPECT_EQ(grid.calls, 1);
    EXPECT_DOUBLE_EQ(grid.frame().height(), 61.5);
    grid.wanted = 100;
    grid.setNeedsUpdateConstraints();
    grid.updateConstraintsIfNeeded();
    // The first call clears the mark, so the second one does nothing and the count stays at 2.
    grid.updateConstraintsIfNeeded();
    EXPECT_EQ(grid.calls, 2);
    EXPECT_DOUBLE_EQ(grid.frame().height(), 100);
}

} // namespace
