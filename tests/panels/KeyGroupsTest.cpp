// The rocker and the key groups: nibs with the group as owner, outlets filled as soon as the
// group is made, the three attachments, and a missing nib failing by name.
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
#include "platform/ui/NibRegistry.h"
#include "platform/ui/ViewLayout.h"
#include "tests/panels/KitTestSupport.h"

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

constexpr qreal kTolerance = 0.001;
const QRectF kGroupFrame(0, 0, 375, 170);

using GroupMaker = std::function<NibBackedView*(const QRectF&)>;

template <typename T>
GroupMaker groupMaker()
{
    return [](const QRectF& frame) { return new T(frame); };
}

// Every view under the root, depth first, as "class name frame" lines.
QStringList treeOf(View* root)
{
    QStringList lines;
    std::function<void(View*, int)> walk = [&](View* view, int depth) {
        const QRectF f = view->frame();
        lines << QStringLiteral("%1%2 %3 %4 %5 %6 %7")
                     .arg(QString(depth, QLatin1Char(' ')), QString::fromLatin1(view->metaObject()->className()),
                          view->name())
                     .arg(f.x(), 0, 'f', 3)
                     .arg(f.y(), 0, 'f', 3)
                     .arg(f.width(), 0, 'f', 3)
                     .arg(f.height(), 0, 'f', 3);
        for (View* child : view->subviews())
            walk(child, depth + 1);
    };
    walk(root, 0);
    return lines;
}

struct GroupCase {
    const char* name;
    GroupMaker make;
    // The outlets by name, read through the group's getters.
    std::function<QList<QObject*>(NibBackedView*)> outlets;
    QStringList outletClasses;
};

void PrintTo(const GroupCase& row, std::ostream* os)
{
    *os << row.name;
}

template <typename T, typename F>
std::function<QList<QObject*>(NibBackedView*)> outletsOf(F read)
{
    return [read](NibBackedView* view) { return read(static_cast<T*>(view)); };
}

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

class KeyGroupTest : public corvex::test::KitTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(KeyGroupTest, OutletsAreFilledWithTheirClassesInsideTheContent)
{
    const GroupCase& row = GetParam();
    std::unique_ptr<NibBackedView> group(row.make(kGroupFrame));
    ASSERT_NE(group->view(), nullptr);
    EXPECT_EQ(group->view()->superview(), group.get());
    const QList<QObject*> outlets = row.outlets(group.get());
    ASSERT_EQ(outlets.size(), row.outletClasses.size());
    for (int i = 0; i < outlets.size(); ++i) {
        ASSERT_NE(outlets[i], nullptr) << "outlet " << i;
        EXPECT_EQ(QString::fromLatin1(outlets[i]->metaObject()->className()), row.outletClasses[i]);
        EXPECT_TRUE(static_cast<View*>(outlets[i])->isDescendantOfView(group->view())) << "outlet " << i;
    }
    // Every outlet lies inside the content (nothing hangs off the group's edges).
    const QRectF content = group->view()->bounds().adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance);
    for (QObject* outlet : outlets) {
        auto* view = static_cast<View*>(outlet);
        if (view->superview() == group->view()) {
            EXPECT_TRUE(content.contains(view->frame())) << view->name().toStdString();
        }
    }
}

TEST_P(KeyGroupTest, MadeInCodeEqualsMadeByAnOuterNib)
{
    const GroupCase& row = GetParam();
    const QString host = QStringLiteral("KitTestHost");
    const GroupMaker make = row.make;
    NibRegistry::instance().registerNib(host, [make] {
        auto* content = new View(QRectF(0, 0, 375, 400));
        NibBackedView* group = make(kGroupFrame);
        group->setName(QStringLiteral("group"));
        content->addSubview(group);
        return QList<QObject*>{content};
    });
    std::unique_ptr<View> loaded(NibRegistry::instance().loadFirst<View>(host));
    ASSERT_NE(loaded, nullptr);
    auto* fromNib = loaded->findChild<NibBackedView*>(QStringLiteral("group"));
    ASSERT_NE(fromNib, nullptr);
    std::unique_ptr<NibBackedView> coded(row.make(kGroupFrame));
    coded->setName(QStringLiteral("group"));
    EXPECT_EQ(treeOf(fromNib), treeOf(coded.get()));
}

INSTANTIATE_TEST_SUITE_P(Groups, KeyGroupTest, ::testing::ValuesIn(kGroups),
                         [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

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

TEST_P(CursorGroupSizeTest, SizesItselfFromTheScreenWidth)
{
    const CursorSizeCase& row = GetParam();
    useScreenWidth(row.screenWidth);
    RDCursorGroupView group;
    EXPECT_NEAR(group.frame().width(), row.screenWidth, kTolerance);
    EXPECT_NEAR(group.frame().height(), row.height, kTolerance);
    EXPECT_EQ(group.view()->frame(), group.bounds());
    // The pad is centred in it.
    EXPECT_NEAR(group.cursorView()->frame().center().x(), row.screenWidth / 2, kTolerance);
    EXPECT_NEAR(group.cursorView()->frame().center().y(), row.height / 2, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Widths, CursorGroupSizeTest,
                         ::testing::Values(CursorSizeCase{"W375", 375, 209}, CursorSizeCase{"W320", 320, 178.3467},
                                           CursorSizeCase{"W414", 414, 230.736}),
                         [](const ::testing::TestParamInfo<CursorSizeCase>& info) {
                             return std::string(info.param.name);
                         });

class KeyGroupsTest : public corvex::test::KitTest {};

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
    auto* cursorGroupView = panel->findChild<RDCursorGroupView*>(QStringLiteral("cursorGroupView"));
    ASSERT_NE(cursorGroupView, nullptr);
    ASSERT_NE(cursorGroupView->cursorView(), nullptr);
    EXPECT_NE(qobject_cast<RDRoundButton153*>(cursorGroupView->cursorView()->okButton()), nullptr);
}

TEST_F(KeyGroupsTest, ResizingAnAutoresizingGroupResizesItsContent)
{
    RDVolGroupView group(kGroupFrame);
    EXPECT_EQ(group.view()->layoutDataIfAny()->autoresizingMask(), 18u);
    group.setSize(QSizeF(320, 150));
    EXPECT_EQ(group.view()->frame(), QRectF(0, 0, 320, 150));
    // The content lays itself out again: the rocker stays centred, the right key at its inset.
    EXPECT_NEAR(group.volAddSubButton()->frame().center().x(), 160, kTolerance);
    EXPECT_NEAR(group.volAddSubButton()->frame().center().y(), 75, kTolerance);
    EXPECT_NEAR(group.rightButton()->frame().right(), 320 - 60, kTolerance);
    // The rocker's own content follows the rocker.
    EXPECT_EQ(group.volAddSubButton()->view()->frame(), group.volAddSubButton()->bounds());
}

TEST_F(KeyGroupsTest, EdgeAttachedGroupFollowsItsHost)
{
    RDPlayControlGroupView group(kGroupFrame);
    EXPECT_EQ(group.view()->frame(), group.bounds());
    group.setSize(QSizeF(320, 200));
    EXPECT_EQ(group.view()->frame(), QRectF(0, 0, 320, 200));
    EXPECT_NEAR(group.rdPlayControlBasicView()->frame().width(), 320, kTolerance);
}

TEST_F(KeyGroupsTest, TwoRockersOfOneGroupAreDistinct)
{
    RDAddSubGroupView group(kGroupFrame);
    RDAddSubButton* left = group.leftAddSubButton();
    RDAddSubButton* right = group.rightAddSubButton();
    ASSERT_NE(left, right);
    EXPECT_NE(left->view(), right->view());
    EXPECT_NE(left->addButton(), right->addButton());
    EXPECT_TRUE(left->addButton()->isDescendantOfView(left->view()));
    EXPECT_TRUE(right->subButton()->isDescendantOfView(right->view()));
    left->titleLabel()->setText(QStringLiteral("频道"));
    right->titleLabel()->setText(QStringLiteral("音量"));
    EXPECT_EQ(left->titleLabel()->text(), QStringLiteral("频道"));
    EXPECT_EQ(right->titleLabel()->text(), QStringLiteral("音量"));
    EXPECT_LT(left->frame().right(), right->frame().left());
}

TEST_F(KeyGroupsTest, RockerMadeInCodeHasItsOutlets)
{
    RDAddSubButton rocker(QRectF(0, 0, 62, 150));
    ASSERT_NE(rocker.addButton(), nullptr);
    ASSERT_NE(rocker.subButton(), nullptr);
    ASSERT_NE(rocker.titleLabel(), nullptr);
    EXPECT_EQ(rocker.view()->frame(), rocker.bounds());
    EXPECT_LT(rocker.addButton()->frame().bottom(), rocker.subButton()->frame().top());
    rocker.setSize(QSizeF(80, 200));
    EXPECT_EQ(rocker.view()->frame(), QRectF(0, 0, 80, 200));
    EXPECT_NEAR(rocker.subButton()->frame().bottom(), 200, kTolerance);
}

// The rocker's face, a pale pill with a bright rim, is drawn under its keys and caption.
TEST_F(KeyGroupsTest, RockerDrawsItsFaceUnderTheKeys)
{
    RDAddSubButton rocker(QRectF(0, 0, 62, 150));
    QImage picture(62, 150, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    rocker.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    const auto grey = [&](int x, int y) { return qGray(picture.pixel(x, y)); };
    // Beside the caption, half way down: the face over the black ground.
    const int face = grey(8, 75);
    EXPECT_GT(face, 15);
    EXPECT_LT(face, 60);
    // The rim on the left and right edges, and nothing outside the pill's rounded corners.
    EXPECT_GT(grey(0, 75), 150);
    EXPECT_GT(grey(61, 75), 150);
    EXPECT_EQ(grey(1, 1), 0);
    EXPECT_EQ(grey(60, 148), 0);
}

struct MissingCase {
    const char* name;
    const char* nib;
    std::function<void()> make;
};

void PrintTo(const MissingCase& row, std::ostream* os)
{
    *os << row.name;
}

class MissingNibTest : public corvex::test::KitTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingNibTest, FailsNamingTheNib)
{
    const MissingCase& row = GetParam();
    NibRegistry::instance().unregisterNib(QString::fromLatin1(row.nib));
    try {
        row.make();
        FAIL() << "made without its nib";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(std::string("\"") + row.nib + "\""), std::string::npos)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Nibs, MissingNibTest,
    ::testing::Values(MissingCase{"Rocker", "RDAddSubButton", [] { RDAddSubButton rocker; }},
                      MissingCase{"CursorGroup", "RDCursorGroupView", [] { RDCursorGroupView group; }},
                      MissingCase{"LightTop", "LightTopButtonGroupView", [] { LightTopButtonGroupView group; }}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

TEST_F(KeyGroupsTest, NibWithoutAViewFails)
{
    NibRegistry::instance().registerNib(QStringLiteral("RDVolGroupView"), [] { return QList<QObject*>{}; });
    EXPECT_THROW(RDVolGroupView group, std::runtime_error);
}

} // namespace
