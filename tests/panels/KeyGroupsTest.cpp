// The rocker and the key groups: nibs with the group as owner, outlets filled as soon as the
// group is made, the three attachments, a missing nib failing by name, and the standard groups
// stacked down a panel's key area.
#include "panels/devices/NumberPad.h"
#include "panels/devices/PanelGroupStack.h"
#include "panels/kit/LightTopButtonGroupView.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDAddSubGroupView.h"
#include "panels/kit/RDCursorGroupView.h"
#include "panels/kit/RDCursorView.h"
#include "panels/kit/RDLightGroupView.h"
#include "panels/kit/RDPlayControlBasicView.h"
#include "panels/kit/RDPlayControlGroupView.h"
#include "panels/kit/RDTopButtonGroupView.h"
#include "panels/kit/RDVolGroupView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "tests/panels/KitTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QAccessible>
#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Frames are compared with this slack because scaled layouts (for example 170 * 320 / 375 =
// 145.0667) carry rounding error; tree dumps instead round to three decimals.
constexpr qreal kTolerance = 0.001;
// The standard group size at the 375-wide reference screen; each group case is built at this frame
// so its keys can be checked against one known box.
const QRectF kGroupFrame(0, 0, 375, 170);

using GroupMaker = std::function<NibBackedView*(const QRectF&)>;

// Builds a factory that heap-allocates a T at the given frame; the caller owns the result, which
// the tests wrap in a unique_ptr or hand to a nib's content view.
template <typename T>
GroupMaker groupMaker()
{
    return [](const QRectF& frame) { return new T(frame); };
}

// Every view under the root, depth first, as "class name frame" lines.
QStringList treeOf(View* root)
{
    // One line per view, in pre-order, so two trees compare equal only when classes, names,
    // nesting and frames (rounded to three decimals) all match.
    QStringList lines;
    // The walk is a std::function so the lambda can call itself; depth becomes that many leading
    // spaces, which makes nesting part of each line.
    std::function<void(View*, int)> walk = [&](View* view, int depth) {
        const QRectF f = view->frame();
        lines << QStringLiteral("%1%2 %3 %4 %5 %6 %7")
                     .arg(QString(depth, QLatin1Char(' ')), QString::fromLatin1(view->metaObject()->className()),
                          view->name())
                     .arg(f.x(), 0, 'f', 3)
                     .arg(f.y(), 0, 'f', 3)
                     .arg(f.width(), 0, 'f', 3)
                     .arg(f.height(), 0, 'f', 3);
        // Children are visited in subview order, so a group whose keys are added in a different
        // order gives a different dump.
        for (View* child : view->subviews())
            walk(child, depth + 1);
    };
    walk(root, 0);
    return lines;
}

// One row of the parameterised group tests: how to make the group, how to read its outlets, and
// the class each outlet must have, in the same order.
struct GroupCase {
    const char* name;
    GroupMaker make;
    // The outlets by name, read through the group's getters.
    std::function<QList<QObject*>(NibBackedView*)> outlets;
    // Compared index by index with the metaObject class names of the outlets, so its length and
    // order must match the outlets lambda.
    QStringList outletClasses;
};

// gtest prints a parameter through this overload, so failures show the row name instead of a raw
// byte dump of the struct.
void PrintTo(const GroupCase& row, std::ostream* os)
{
    *os << row.name;
}

// Adapts a getter lambda on the concrete type T to the common NibBackedView signature; the
// static_cast assumes the row's make builds that same T.
template <typename T, typename F>
std::function<QList<QObject*>(NibBackedView*)> outletsOf(F read)
{
    // The lambda captures the reader by value, so the row keeps working after kGroups is
    // initialised.
    return [read](NibBackedView* view) { return read(static_cast<T*>(view)); };
}

// Nine rows, one per key group, each listing its outlets in the order the group adds them as
// subviews.
const GroupCase kGroups[] = {
    {"RDTopButtonGroupView", groupMaker<RDTopButtonGroupView>(),
     outletsOf<RDTopButtonGroupView>([](RDTopButtonGroupView* g) {
         return QList<QObject*>{g->leftButton(), g->middleButton(), g->rightButton()};
     }),
     {"Button", "Button", "Button"}},
    {"RDAddSubGroupView", groupMaker<RDAddSubGroupView>(),
     outletsOf<RDAddSubGroupView>([](RDAddSubGroupView* g) {
         return QList<QObject*>{g->leftAddSubButton(), g->rightAddSubButton(), g->middleTopButton(),
                                g->middleBottomButton()};
     }),
     {"RDAddSubButton", "RDAddSubButton", "RDRoundButton72", "RDRoundButton72"}},
    {"RDCursorView", groupMaker<RDCursorView>(),
     outletsOf<RDCursorView>([](RDCursorView* g) {
         return QList<QObject*>{g->upButton(), g->leftButton(), g->rightButton(), g->downButton(), g->okButton()};
     }),
     {"RDRoundButton72", "RDRoundButton72", "RDRoundButton72", "CXFadeButton", "RDRoundButton153"}},
    {"RDCursorGroupView", groupMaker<RDCursorGroupView>(),
     outletsOf<RDCursorGroupView>([](RDCursorGroupView* g) {
         return QList<QObject*>{g->cursorView(), g->leftTopButton(), g->leftBottomButton(), g->rightTopButton(),
                                g->rightBottomButton()};
     }),
     {"RDCursorView", "RDRoundButton72", "RDRoundButton72", "RDRoundButton72", "RDRoundButton72"}},
    {"RDVolGroupView", groupMaker<RDVolGroupView>(),
     outletsOf<RDVolGroupView>([](RDVolGroupView* g) {
         return QList<QObject*>{g->volAddSubButton(), g->leftButton(), g->rightButton()};
     }),
     {"RDAddSubButton", "RDRoundButton72", "RDRoundButton72"}},
    {"RDPlayControlBasicView", groupMaker<RDPlayControlBasicView>(),
     outletsOf<RDPlayControlBasicView>([](RDPlayControlBasicView* g) {
         return QList<QObject*>{g->previousButton(), g->playPauseButton(), g->nextButton()};
     }),
     {"RDRoundButton104", "RDLongRoundButton120", "RDRoundButton104"}},
    {"RDPlayControlGroupView", groupMaker<RDPlayControlGroupView>(),
     outletsOf<RDPlayControlGroupView>([](RDPlayControlGroupView* g) {
         return QList<QObject*>{g->rdPlayControlBasicView(), g->previousButton(), g->backwardButton(),
                                g->forwardButton(), g->nextButton()};
     }),
     {"RDPlayControlBasicView", "RDRoundButton104", "RDRoundButton104", "RDRoundButton104", "RDRoundButton104"}},
    {"LightTopButtonGroupView", groupMaker<LightTopButtonGroupView>(),
     outletsOf<LightTopButtonGroupView>([](LightTopButtonGroupView* g) {
         return QList<QObject*>{g->modeButton(), g->time4hButton(), g->time8hButton(), g->multiColorButton()};
     }),
     {"RDRoundButton153", "RDRoundButton153", "RDRoundButton153", "RDRoundButton153"}},
    {"RDLightGroupView", groupMaker<RDLightGroupView>(),
     outletsOf<RDLightGroupView>([](RDLightGroupView* g) {
         return QList<QObject*>{g->lightAddSubButton(), g->leftButton(), g->rightButton()};
     }),
     {"RDAddSubButton", "RDSquareButton176", "RDSquareButton176"}},
};

// Fixture for the group rows; KitTest supplies the shared kit setup such as useScreenWidth.
class KeyGroupTest : public corvex::test::KitTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(KeyGroupTest, OutletsAreFilledWithTheirClassesAndAreTheGroupsOwnSubviews)
{
    // Builds the group at kGroupFrame and checks each outlet's class, that the outlets are the
    // group's direct subviews in order, and that they lie within its bounds.
    const GroupCase& row = GetParam();
    std::unique_ptr<NibBackedView> group(row.make(kGroupFrame));
    const QList<QObject*> outlets = row.outlets(group.get());
    // ASSERT stops the test here so the loop below never indexes past a shorter list.
    ASSERT_EQ(outlets.size(), row.outletClasses.size());
    for (int i = 0; i < outlets.size(); ++i) {
        ASSERT_NE(outlets[i], nullptr) << "outlet " << i;
        EXPECT_EQ(QString::fromLatin1(outlets[i]->metaObject()->className()), row.outletClasses[i]);
    }
    // The keys sit in the group itself: no content view of the group's frame between them.
    QList<QObject*> children;
    for (View* child : group->subviews())
        children << child;
    // Comparing whole lists also checks order and that the group has no extra subviews beyond its
    // outlets.
    EXPECT_EQ(children, outlets);
    // Every outlet lies inside the group (nothing hangs off its edges).
    const QRectF inside = group->bounds().adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance);
    for (QObject* outlet : outlets) {
        // The outlets are known to be views, so the static_cast only restores the type the getters
        // returned.
        auto* view = static_cast<View*>(outlet);
        EXPECT_TRUE(inside.contains(view->frame())) << view->name().toStdString();
    }
}

// Loading the group through an outer nib must yield the same subtree as constructing it directly,
// so nib loading adds no difference in keys or frames.
TEST_P(KeyGroupTest, MadeInCodeEqualsMadeByAnOuterNib)
{
    const GroupCase& row = GetParam();
    const QString host = QStringLiteral("KitTestHost");
    const GroupMaker make = row.make;
    // The builder captures the row's factory by value and places the named group inside a 375x400
    // content view, standing in for a panel nib.
    NibRegistry::instance().registerNib(host, [make] {
        auto* content = new View(QRectF(0, 0, 375, 400));
        NibBackedView* group = make(kGroupFrame);
        group->setName(QStringLiteral("group"));
        content->addSubview(group);
        return QList<QObject*>{content};
    });
    // loadFirst returns the first top-level object of the nib as a View, here the content view.
    std::unique_ptr<View> loaded(NibRegistry::instance().loadFirst<View>(host));
    ASSERT_NE(loaded, nullptr);
    auto* fromNib = loaded->findChild<NibBackedView*>(QStringLiteral("group"));
    ASSERT_NE(fromNib, nullptr);
    // The coded group gets the same name because names appear in the tree dump.
    std::unique_ptr<NibBackedView> coded(row.make(kGroupFrame));
    coded->setName(QStringLiteral("group"));
    EXPECT_EQ(treeOf(fromNib), treeOf(coded.get()));
}

// The name generator turns each row name into the gtest case name, so those names must be unique
// and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Groups, KeyGroupTest, ::testing::ValuesIn(kGroups),
                         [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

// A screen width and the height the cursor group must take at it: 209 scaled by width / 375.
struct CursorSizeCase {
    const char* name;
    qreal screenWidth;
    qreal height;
};

void PrintTo(const CursorSizeCase& row, std::ostream* os)
{
    *os << row.name;
}

class CursorGroupSizeTest : public corvex::test::KitTest, public ::testing::WithParamInterface<CursorSizeCase> {};

// A default-constructed cursor group takes the current screen width and scales its height and
// insets by k = width / 375.
TEST_P(CursorGroupSizeTest, SizesItselfFromTheScreenWidth)
{
    const CursorSizeCase& row = GetParam();
    useScreenWidth(row.screenWidth);
    RDCursorGroupView group;
    EXPECT_NEAR(group.frame().width(), row.screenWidth, kTolerance);
    EXPECT_NEAR(group.frame().height(), row.height, kTolerance);
    // The pad is centred in it, the corner keys at their insets from its corners.
    const qreal k = row.screenWidth / 375;
    EXPECT_NEAR(group.rightBottomButton()->frame().right(), row.screenWidth - 24 * k, kTolerance);
    EXPECT_NEAR(group.rightBottomButton()->frame().bottom(), row.height - 16 * k, kTolerance);
    EXPECT_NEAR(group.cursorView()->frame().center().x(), row.screenWidth / 2, kTolerance);
    EXPECT_NEAR(group.cursorView()->frame().center().y(), row.height / 2, kTolerance);
}

// Heights are 209 * k: 209 at 375, 209 * 320 / 375 = 178.3467 and 209 * 414 / 375 = 230.736.
INSTANTIATE_TEST_SUITE_P(Widths, CursorGroupSizeTest,
                         ::testing::Values(CursorSizeCase{"W375", 375, 209}, CursorSizeCase{"W320", 320, 178.3467},
                                           CursorSizeCase{"W414", 414, 230.736}),
                         [](const ::testing::TestParamInfo<CursorSizeCase>& info) {
                             return std::string(info.param.name);
                         });

// Only a width is needed; every expected size in the stack test is derived from it.
struct StackCase {
    const char* name;
    qreal screenWidth;
};

class StandardGroupStackTest : public corvex::test::KitTest, public ::testing::WithParamInterface<StackCase> {};

// Each standard group comes as its class under its outlet name, full width at the height every
// panel gives it, each below the previous with the scaled gap; the lone rocker keeps its own
// width, centred. The number pad's view follows as high as its pad.
TEST_P(StandardGroupStackTest, StacksEachGroupUnderItsOutletAtItsHeight)
{
    // The expected heights are the 375-wide heights scaled by k; at W320, for instance, 84 * k =
    // 71.68 and 170 * k = 145.0667.
    const qreal w = GetParam().screenWidth;
    useScreenWidth(w);
    const qreal k = w / 375;
    struct Expected {
        KeyGroup group;
        const char* outlet;
        const char* className;
        qreal width;
        qreal height;
    };
    // LoneRocker reuses the outlet name "addSubGroupView" but is a bare RDAddSubButton at its own
    // rocker size rather than a full-width group.
    const QList<Expected> expected{
        {KeyGroup::Top, "topButtonGroupView", "RDTopButtonGroupView", w, 84 * k},
        {KeyGroup::AddSub, "addSubGroupView", "RDAddSubGroupView", w, 170 * k},
        {KeyGroup::Volume, "volGroupView", "RDVolGroupView", w, 170 * k},
        {KeyGroup::LoneRocker, "addSubGroupView", "RDAddSubButton", RDAddSubButton::rockerWidth(w),
         RDAddSubButton::rockerHeight(w)},
        {KeyGroup::Cursor, "cursorGroupView", "RDCursorGroupView", w, 209 * k},
        {KeyGroup::PlayBasic, "playControlBasicView", "RDPlayControlBasicView", w, 80 * k},
        {KeyGroup::PlayControl, "rdPlayControlGroupView", "RDPlayControlGroupView", w, 170 * k},
        {KeyGroup::LightTop, "lightTopButtonGroup", "LightTopButtonGroupView", w, 100 * k},
        {KeyGroup::Light, "singleAddSubGroupView", "RDLightGroupView", w, 170 * k},
    };
    // The area starts with zero height; the stack places each group by its top, so the area's own
    // height plays no part in these checks.
    View area(QRectF(0, 0, w, 0));
    PanelGroupStack stack(&area);
    // The first group starts 6 * k down; each later one starts 8 * k below the previous bottom, so
    // at W375 the Top group spans 6 to 90 and AddSub starts at 98.
    qreal top = 6 * k;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.outlet);
        View* group = stack.addGroup(e.group);
        ASSERT_TRUE(group);
        EXPECT_EQ(group->name(), QString::fromLatin1(e.outlet));
        EXPECT_STREQ(group->metaObject()->className(), e.className);
        EXPECT_EQ(group->superview(), &area);
        // Full-width groups give 0 here; the lone rocker gives half of what is left of the width,
        // which centres it.
        EXPECT_NEAR(group->frame().left(), (w - e.width) / 2, kTolerance);
        EXPECT_NEAR(group->frame().top(), top, kTolerance);
        EXPECT_NEAR(group->frame().width(), e.width, kTolerance);
        EXPECT_NEAR(group->frame().height(), e.height, kTolerance);
        // The running top carries over, so the number pad must start exactly one gap below the
        // last group.
        top += e.height + 8 * k;
    }
    View* pad = stack.addNumberPad(QStringLiteral("deviceNumbersView"), NumberPadKind::Long12);
    EXPECT_EQ(pad->name(), QStringLiteral("deviceNumbersView"));
    EXPECT_NEAR(pad->frame().top(), top, kTolerance);
    // The pad's height is the one NumberPad reports for the Long12 kind at this width.
    EXPECT_NEAR(pad->frame().height(), NumberPad::padHeight(NumberPadKind::Long12, w), kTolerance);
}

// Three screen widths exercise the scale factor below, at and above 1.
INSTANTIATE_TEST_SUITE_P(Widths, StandardGroupStackTest,
                         ::testing::Values(StackCase{"W320", 320}, StackCase{"W375", 375}, StackCase{"W414", 414}),
                         [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

// Fixture for the single checks on nested outlets, resizing, rockers and missing nibs.
class KeyGroupsTest : public corvex::test::KitTest {};

// A group default-constructed inside a panel's nib builder must already hold its nested cursor
// view and that view's OK key once the panel has loaded.
TEST_F(KeyGroupsTest, NestedOutletsAreReadyWhenTheHostNibHasLoaded)
{
    const QString host = QStringLiteral("KitTestPanel");
    NibRegistry::instance().registerNib(host, [] {
        auto* content = new View(QRectF(0, 0, 375, 667));
        auto* cursorGroup = new RDCursorGroupView();
        cursorGroup->setName(QStringLiteral("cursorGroupView"));
        content->addSubview(cursorGroup);
        return QList<QObject*>{content};
    });
    std::unique_ptr<View> panel(NibRegistry::instance().loadFirst<View>(host));
    ASSERT_NE(panel, nullptr);
    // findChild searches the whole tree by the name given with setName.
    auto* cursorGroupView = panel->findChild<RDCursorGroupView*>(QStringLiteral("cursorGroupView"));
    ASSERT_NE(cursorGroupView, nullptr);
    ASSERT_NE(cursorGroupView->cursorView(), nullptr);
    // qobject_cast yields null unless the OK key really is an RDRoundButton153.
    EXPECT_NE(qobject_cast<RDRoundButton153*>(cursorGroupView->cursorView()->okButton()), nullptr);
}

TEST_F(KeyGroupsTest, ResizingAnAutoresizingGroupLaysItsKeysOutAgain)
{
    // Built at 375x170 and then shrunk to 320x150, so the keys must move rather than keep their
    // first positions.
    RDVolGroupView group(kGroupFrame);
    group.setSize(QSizeF(320, 150));
    // The rocker stays centred, the right key at its inset.
    EXPECT_NEAR(group.volAddSubButton()->frame().center().x(), 160, kTolerance);
    EXPECT_NEAR(group.volAddSubButton()->frame().center().y(), 75, kTolerance);
    // The right key keeps a 60-point inset from the right edge, so its right edge lands at 260.
    EXPECT_NEAR(group.rightButton()->frame().right(), 320 - 60, kTolerance);
    // The rocker's own keys reach its bottom.
    EXPECT_NEAR(group.volAddSubButton()->subButton()->frame().bottom(), group.volAddSubButton()->frame().height(),
                kTolerance);
}

// A group made without a frame (as the outer groups make theirs) and sized afterwards places its
// keys as one made at that size.
TEST_F(KeyGroupsTest, AGroupSizedAfterItWasMadePlacesItsKeysAsOneMadeAtThatSize)
{
    // Default-constructed and resized, as outer groups do with their inner groups; its tree must
    // match one built at that frame down to three decimals.
    RDAddSubGroupView sizedLater;
    sizedLater.setSize(kGroupFrame.size());
    RDAddSubGroupView madeSized(kGroupFrame);
    EXPECT_EQ(treeOf(&sizedLater), treeOf(&madeSized));
}

TEST_F(KeyGroupsTest, EdgeAttachedGroupFollowsItsHost)
{
    // The basic play row is attached to the group's edges, so its width follows the group's new
    // 320 width.
    RDPlayControlGroupView group(kGroupFrame);
    group.setSize(QSizeF(320, 200));
    EXPECT_NEAR(group.rdPlayControlBasicView()->frame().width(), 320, kTolerance);
    // The second row is spread across the new width: equal room before the first key and after
    // the last.
    EXPECT_NEAR(group.previousButton()->frame().left(), 320 - group.nextButton()->frame().right(), kTolerance);
}

// Each rocker of a group must own its own keys and title, so setting one caption must not change
// the other.
TEST_F(KeyGroupsTest, TwoRockersOfOneGroupAreDistinct)
{
    RDAddSubGroupView group(kGroupFrame);
    RDAddSubButton* left = group.leftAddSubButton();
    RDAddSubButton* right = group.rightAddSubButton();
    ASSERT_NE(left, right);
    EXPECT_NE(left->addButton(), right->addButton());
    // Each key's superview is its own rocker, not the group.
    EXPECT_EQ(left->addButton()->superview(), left);
    EXPECT_EQ(right->subButton()->superview(), right);
    left->setTitle(QStringLiteral("频道"));
    right->setTitle(QStringLiteral("音量"));
    EXPECT_EQ(left->title(), QStringLiteral("频道"));
    EXPECT_EQ(right->title(), QStringLiteral("音量"));
    // The left rocker ends before the right one begins, so the two never overlap.
    EXPECT_LT(left->frame().right(), right->frame().left());
}

TEST_F(KeyGroupsTest, RockerMadeInCodeHasItsOutlets)
{
    // A rocker made in code holds exactly its add and sub keys, in that order, and starts with the
    // caption "音量".
    RDAddSubButton rocker(QRectF(0, 0, 62, 150));
    ASSERT_NE(rocker.addButton(), nullptr);
    ASSERT_NE(rocker.subButton(), nullptr);
    EXPECT_EQ(rocker.subviews(), (QList<View*>{rocker.addButton(), rocker.subButton()}));
    EXPECT_EQ(rocker.title(), QStringLiteral("音量"));
    EXPECT_NEAR(rocker.addButton()->frame().top(), 0, kTolerance);
    EXPECT_NEAR(rocker.subButton()->frame().bottom(), 150, kTolerance);
    // The gap between the two keys is where the caption goes.
    EXPECT_LT(rocker.addButton()->frame().bottom(), rocker.subButton()->frame().top());
    // After a resize to 80x200 the sub key reaches the new bottom and spans the full new width.
    rocker.setSize(QSizeF(80, 200));
    EXPECT_NEAR(rocker.subButton()->frame().bottom(), 200, kTolerance);
    EXPECT_NEAR(rocker.subButton()->frame().width(), 80, kTolerance);
    // The caption's box follows: between the keys, across the whole width.
    EXPECT_EQ(rocker.titleRect(), QRectF(rocker.addButton()->frame().bottomLeft(), rocker.subButton()->frame().topRight()));
}

// The rocker's face, a pale pill with a bright rim, is drawn under its keys and caption.
TEST_F(KeyGroupsTest, RockerDrawsItsFaceUnderTheKeys)
{
    // Rendered onto black with DrawChildren only, so any pixel the rocker does not paint keeps
    // grey 0.
    RDAddSubButton rocker(QRectF(0, 0, 62, 150));
    QImage picture(62, 150, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    rocker.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    // qGray gives the weighted grey level, 0 to 255, of a pixel.
    const auto grey = [&](int x, int y) { return qGray(picture.pixel(x, y)); };
    // Beside the caption, half way down: the face over the black ground.
    const int face = grey(8, 75);
    // The face must lift the black ground a little without reaching the brightness of the rim.
    EXPECT_GT(face, 15);
    EXPECT_LT(face, 60);
    // The rim on the left and right edges, and nothing outside the pill's rounded corners.
    EXPECT_GT(grey(0, 75), 150);
    EXPECT_GT(grey(61, 75), 150);
    // Points just inside the corners fall outside the rounded pill and must stay untouched black.
    EXPECT_EQ(grey(1, 1), 0);
    EXPECT_EQ(grey(60, 148), 0);
}

TEST_F(KeyGroupsTest, AScreenReaderHearsTheCaptionAsTheRockersName)
{
    RDAddSubButton rocker(QRectF(0, 0, 62, 150));
    // The same interface is queried again after setTitle, so the name must follow the current
    // caption rather than a value taken when the interface was made.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&rocker);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("音量"));
    rocker.setTitle(QStringLiteral("频道"));
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("频道"));
}

// Renders the widget with its children onto a solid opaque ground; the fixed ground makes two
// renders comparable pixel for pixel.
QImage renderOnGround(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(12, 40, 90));
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// name becomes the gtest case name, such as "ChannelW320"; caption is UTF-8.
struct CaptionCase {
    std::string name;
    qreal screenWidth;
    const char* caption;
};

void PrintTo(const CaptionCase& row, std::ostream* os)
{
    *os << row.name;
}

// The captions the panels give their rockers, at the three phone widths.
std::vector<CaptionCase> panelCaptions()
{
    // Five captions at three widths give fifteen rows; names and captions are parallel arrays
    // indexed by the same c.
    std::vector<CaptionCase> rows;
    static const char* const names[] = {"Channel", "Volume", "Temperature", "Brightness", "Size"};
    static const char* const captions[] = {"频道", "音量", "温度", "亮度", "大小"};
    static const qreal widths[] = {320, 375, 414};
    for (const qreal width : widths) {
        for (size_t c = 0; c < std::size(captions); ++c)
            rows.push_back({std::string(names[c]) + "W" + std::to_string(int(width)), width, captions[c]});
    }
    return rows;
}

// Two fixtures over the same rows: one compares pixels with a label, the other checks the
// caption's fit.
class RockerCaptionPixels : public corvex::test::KitTest, public ::testing::WithParamInterface<CaptionCase> {};
class RockerCaptionFit : public corvex::test::KitTest, public ::testing::WithParamInterface<CaptionCase> {};

// The caption is drawn on the very pixels a one-line label of the caption's box gave, also
// where the box falls between pixels (320 wide) and where the caption is cut with "…".
TEST_P(RockerCaptionPixels, DrawsThePixelsOfALabelInTheCaptionsBox)
{
    // The rocker is sized as the panels size it at this width, so the caption box has the panels'
    // fractional sizes.
    const CaptionCase& row = GetParam();
    useScreenWidth(row.screenWidth);
    RDAddSubButton rocker(QRectF(0, 0, RDAddSubButton::rockerWidth(row.screenWidth),
                                 RDAddSubButton::rockerHeight(row.screenWidth)));
    rocker.setTitle(QString::fromUtf8(row.caption));
    // A render with the caption, then one with the caption cleared; they must differ, or the
    // comparison below would prove nothing.
    const QImage drawn = renderOnGround(&rocker);
    rocker.setTitle(QString());
    EXPECT_NE(renderOnGround(&rocker), drawn) << "the caption is drawn";
    // With the title still cleared, a Label carrying the same box, font, colour and centring must
    // reproduce the first render exactly.
    auto* label = new Label(rocker.titleRect());
    label->setFont(rocker.titleFont());
    label->setTextColor(rocker.titleColor());
    label->setTextAlignment(Qt::AlignHCenter);
    label->setText(QString::fromUtf8(row.caption));
    rocker.addSubview(label);
    EXPECT_EQ(renderOnGround(&rocker), drawn);
}

// What the screen lint checks of a label, for the caption the rocker draws: it fits its box
// uncut, and its ink stays between the two keys, clear of both.
TEST_P(RockerCaptionFit, FitsItsBoxBetweenTheKeys)
{
    // The rocker is checked inside a full group at the panel height 170 * k, where its caption box
    // is smallest.
    const CaptionCase& row = GetParam();
    useScreenWidth(row.screenWidth);
    RDAddSubGroupView group(QRectF(0, 0, row.screenWidth, 170 * row.screenWidth / 375));
    RDAddSubButton* rocker = group.leftAddSubButton();
    rocker->setTitle(QString::fromUtf8(row.caption));
    const QRectF box = rocker->titleRect();
    const QFontMetricsF metrics(rocker->titleFont());
    const qreal advance = metrics.horizontalAdvance(rocker->title());
    // The font may be sized in pixels or in points; whichever is set is the em the box must hold.
    const qreal em = rocker->titleFont().pixelSize() > 0 ? rocker->titleFont().pixelSize() : rocker->titleFont().pointSizeF();
    // Half a pixel of slack covers fractional box sizes, such as the 320-wide case.
    EXPECT_LE(advance, box.width() + 0.5);
    EXPECT_GE(box.height() + 0.5, em);
    // The ink box is centred in the caption box, as wide as the text's advance and no taller than
    // the box.
    const qreal h = std::min(metrics.height(), box.height());
    const QRectF ink(box.center().x() - advance / 2, box.center().y() - h / 2, advance, h);
    // The ink must stay inside the rocker and touch neither key.
    EXPECT_TRUE(rocker->bounds().contains(ink));
    EXPECT_FALSE(ink.intersects(rocker->addButton()->frame()));
    EXPECT_FALSE(ink.intersects(rocker->subButton()->frame()));
}

// Shared name generator for the caption suites, returning the row name.
std::string captionName(const ::testing::TestParamInfo<CaptionCase>& info)
{
    return info.param.name;
}

// Prefixes separate these from the TooLong rows, whose names W375 and W320 would otherwise clash.
INSTANTIATE_TEST_SUITE_P(Captions, RockerCaptionPixels, ::testing::ValuesIn(panelCaptions()), captionName);
// A caption too long for the box is cut as a label cuts it.
INSTANTIATE_TEST_SUITE_P(TooLong, RockerCaptionPixels,
                         ::testing::Values(CaptionCase{"W375", 375, "音量调节范围"}, CaptionCase{"W320", 320, "音量调节范围"}),
                         captionName);
INSTANTIATE_TEST_SUITE_P(Captions, RockerCaptionFit, ::testing::ValuesIn(panelCaptions()), captionName);

// A nib name to drop from the registry and a factory for the view that needs it.
struct MissingCase {
    const char* name;
    const char* nib;
    std::function<std::unique_ptr<View>()> make;
};

void PrintTo(const MissingCase& row, std::ostream* os)
{
    *os << row.name;
}

// Each row unregisters one nib and builds the view that loads it.
class MissingNibTest : public corvex::test::KitTest, public ::testing::WithParamInterface<MissingCase> {};

// A missing layout is a mistake of the build: the group is made without keys, and the log says
// which layout, as critical, under the panels' category.
void expectLoggedAsMissing(const corvex::test::LogCapture& log, const char* nib, const char* what)
{
    // Matches, for example, "\"RDAddSubButton\" is not registered" anywhere inside a message.
    const QString words = QStringLiteral("\"%1\" %2").arg(QString::fromLatin1(nib), QString::fromLatin1(what));
    const auto& messages = log.messages();
    const auto found = std::find_if(messages.begin(), messages.end(), [&](const auto& message) { return message.text.contains(words); });
    // On failure prints everything captured, so the actual log text is visible.
    ASSERT_NE(found, messages.end()) << "not logged: " << words.toStdString() << "\n" << log.all().toStdString();
    // The message must be critical and logged under the corvex.panels category.
    EXPECT_EQ(found->type, QtCriticalMsg);
    EXPECT_EQ(found->category, QStringLiteral("corvex.panels"));
}

TEST_P(MissingNibTest, IsLoggedNamingTheNibAndLeavesTheGroupWithoutKeys)
{
    const MissingCase& row = GetParam();
    // Unregistering comes before the capture starts, so only messages from building the view are
    // searched.
    NibRegistry::instance().unregisterNib(QString::fromLatin1(row.nib));
    corvex::test::LogCapture log;
    const std::unique_ptr<View> group = row.make();
    expectLoggedAsMissing(log, row.nib, "is not registered");
    // A view whose nib is missing must come out with no child views at all.
    EXPECT_TRUE(group->findChildren<View*>().isEmpty());
}

// Three views whose nibs are loaded when they are constructed, including a bare rocker and a group
// holding nested groups.
INSTANTIATE_TEST_SUITE_P(
    Nibs, MissingNibTest,
    ::testing::Values(MissingCase{"Rocker", "RDAddSubButton", [] { return std::make_unique<RDAddSubButton>(); }},
                      MissingCase{"CursorGroup", "RDCursorGroupView", [] { return std::make_unique<RDCursorGroupView>(); }},
                      MissingCase{"LightTop", "LightTopButtonGroupView", [] { return std::make_unique<LightTopButtonGroupView>(); }}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

TEST_F(KeyGroupsTest, NibWithoutAViewIsLoggedAndLeavesTheGroupWithoutKeys)
{
    // The nib is registered under the group's own name but its builder returns nothing, so loading
    // finds the nib but no view in it.
    NibRegistry::instance().registerNib(QStringLiteral("RDVolGroupView"), [] { return QList<QObject*>{}; });
    corvex::test::LogCapture log;
    RDVolGroupView group;
    expectLoggedAsMissing(log, "RDVolGroupView", "holds no view");
    // The outlet stays null rather than pointing at a half-built key.
    EXPECT_EQ(group.volAddSubButton(), nullptr);
    EXPECT_TRUE(group.findChildren<View*>().isEmpty());
}

} // namespace
