// The key button family: sizes from the screen width, pictures per state, disabled titles, the
// colour discs and the shutter ring; a key made by a nib looks like one made in code.
#include "panels/kit/RDColorButton80.h"
#include "panels/kit/RDLongRoundButton120.h"
#include "panels/kit/RDLongRoundButton80.h"
#include "panels/kit/RDRoundButton104.h"
#include "panels/kit/RDRoundButton150.h"
#include "panels/kit/RDRoundButton153.h"
#include "panels/kit/RDRoundButton72.h"
#include "panels/kit/RDRoundCornerButton.h"
#include "panels/kit/RDShotButton133.h"
#include "panels/kit/RDSquareButton176.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/ViewLayout.h"
#include "tests/panels/KitTestSupport.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using Maker = std::function<CXFadeButton*()>;

// Half a thousandth, so four-decimal sizes in the table such as 120.7729 match computed values
// that differ only past the last printed digit.
constexpr qreal kSizeTolerance = 0.0005;
// The two state bits are ORed into one state key, used as a single entry in the nib comparison
// loop.
constexpr unsigned kHighlightedSelected = unsigned(ControlState::Highlighted) | unsigned(ControlState::Selected);

// Each call of the returned factory makes a new key with new. The caller owns it: the tests put it
// in a unique_ptr or hand it to a host view.
template <typename T>
Maker maker()
{
    return [] { return new T(); };
}

// One row of the size table: the screen width to use, how to make the key, and the width and
// height it must take.
struct SizeCase {
    const char* name;
    qreal screenWidth;
    Maker make;
    qreal width;
    qreal height;
};

// gtest prints a failing row through this, by its name alone rather than the raw bytes of the
// std::function member.
void PrintTo(const SizeCase& row, std::ostream* os)
{
    *os << row.name;
}

class KeySizeTest : public corvex::test::KitTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(KeySizeTest, SizesItselfFromTheScreenWidth)
{
    const SizeCase& row = GetParam();
    // The screen width is set before the key is made. The frame is read right after construction
    // with no layout pass, so the key must size itself when it is built.
    useScreenWidth(row.screenWidth);
    std::unique_ptr<CXFadeButton> key(row.make());
    EXPECT_NEAR(key->frame().width(), row.width, kSizeTolerance);
    EXPECT_NEAR(key->frame().height(), row.height, kSizeTolerance);
    // The size is two rules on the key itself, the width a constant without a second view.
    const QList<LayoutConstraint*> rules = key->layoutData().constraints();
    // Exactly two rules: width first with no second item, then height.
    ASSERT_EQ(rules.size(), 2);
    EXPECT_EQ(rules[0]->attribute(), LayoutAttribute::Width);
    EXPECT_EQ(rules[0]->toItem(), nullptr);
    EXPECT_NEAR(rules[0]->constant(), row.width, kSizeTolerance);
    EXPECT_EQ(rules[1]->attribute(), LayoutAttribute::Height);
}

// The rows scale in proportion to the screen width. For example, 48 at 375 becomes 48 × 320 / 375
// = 40.96 at 320, and 76.5 at 375 becomes 76.5 × 414 / 375 = 84.456 at 414. RoundCorner scales
// both sides by 414 / 375: 79 → 87.216 and 41.8512 → 46.2036.
INSTANTIATE_TEST_SUITE_P(
    Members, KeySizeTest,
    ::testing::Values(SizeCase{"Round72At375", 375, maker<RDRoundButton72>(), 48, 48},
                      SizeCase{"Round104At375", 375, maker<RDRoundButton104>(), 61.896, 61.896},
                      SizeCase{"Round150At375", 375, maker<RDRoundButton150>(), 75, 75},
                      SizeCase{"Round153At375", 375, maker<RDRoundButton153>(), 76.5, 76.5},
                      SizeCase{"Color80At375", 375, maker<RDColorButton80>(), 46.875, 46.875},
                      SizeCase{"LongRound120At375", 375, maker<RDLongRoundButton120>(), 140.5, 61.5},
                      SizeCase{"Square176At375", 375, maker<RDSquareButton176>(), 88, 88},
                      SizeCase{"RoundCornerAt375", 375, maker<RDRoundCornerButton>(), 79, 41.8512},
                      SizeCase{"Shot133At375", 375, maker<RDShotButton133>(), 120.7729, 120.7729},
                      SizeCase{"Round72At320", 320, maker<RDRoundButton72>(), 40.96, 40.96},
                      SizeCase{"Round150At320", 320, maker<RDRoundButton150>(), 64, 64},
                      SizeCase{"Shot133At320", 320, maker<RDShotButton133>(), 103.0596, 103.0596},
                      SizeCase{"Round153At414", 414, maker<RDRoundButton153>(), 84.456, 84.456},
                      SizeCase{"RoundCornerAt414", 414, maker<RDRoundCornerButton>(), 87.216, 46.2036}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

class KeyButtonFamilyTest : public corvex::test::KitTest {};

// This member is left out of the size table: it adds no rules and keeps a zero frame, yet still
// shows its picture.
TEST_F(KeyButtonFamilyTest, LongRound80IsLeftUnsized)
{
    RDLongRoundButton80 key;
    EXPECT_TRUE(key.layoutData().constraints().isEmpty());
    EXPECT_EQ(key.frame().size(), QSizeF(0, 0));
    EXPECT_TRUE(corvex::test::showsPicture(key.currentBackgroundImage(), QStringLiteral("btn_long_round_80")));
}

// The ten members, each made in code and by a nib; both must look and measure the same.
struct Member {
    const char* name;
    Maker make;
};

// One list feeds both the nib's host and the code-made copies, so the two sides always cover the
// same members.
const Member kMembers[] = {
    {"RDRoundButton72", maker<RDRoundButton72>()},       {"RDRoundButton104", maker<RDRoundButton104>()},
    {"RDRoundButton150", maker<RDRoundButton150>()},     {"RDRoundButton153", maker<RDRoundButton153>()},
    {"RDColorButton80", maker<RDColorButton80>()},       {"RDLongRoundButton80", maker<RDLongRoundButton80>()},
    {"RDLongRoundButton120", maker<RDLongRoundButton120>()}, {"RDSquareButton176", maker<RDSquareButton176>()},
    {"RDRoundCornerButton", maker<RDRoundCornerButton>()},   {"RDShotButton133", maker<RDShotButton133>()},
};

TEST_F(KeyButtonFamilyTest, NibMadeMemberEqualsCodeMadeMember)
{
    const QString nib = QStringLiteral("KeyFamilyTestHost");
    // Each key is named after its class so findChild can find it below. awakeFromNib runs after
    // the key is added to the host, as it would when a nib loads.
    NibRegistry::instance().registerNib(nib, [] {
        auto* host = new View(QRectF(0, 0, 375, 200));
        for (const Member& member : kMembers) {
            CXFadeButton* key = member.make();
            key->setName(QString::fromLatin1(member.name));
            host->addSubview(key);
            key->awakeFromNib();
        }
        return QList<QObject*>{host};
    });
    // The unique_ptr owns the loaded host; the nib-made keys are looked up inside it.
    std::unique_ptr<View> host(NibRegistry::instance().loadFirst<View>(nib));
    ASSERT_NE(host, nullptr);
    for (const Member& member : kMembers) {
        SCOPED_TRACE(member.name);
        std::unique_ptr<CXFadeButton> coded(member.make());
        auto* fromNib = host->findChild<CXFadeButton*>(QString::fromLatin1(member.name));
        ASSERT_NE(fromNib, nullptr);
        // The nib-made object must keep the member's own class, not just its base class.
        EXPECT_EQ(QString::fromLatin1(fromNib->metaObject()->className()), QString::fromLatin1(member.name));
        EXPECT_EQ(fromNib->frame().size(), coded->frame().size());
        EXPECT_EQ(fromNib->titleLabel()->font(), coded->titleLabel()->font());
        EXPECT_EQ(fromNib->titleColorForState(unsigned(ControlState::Disabled)),
                  coded->titleColorForState(unsigned(ControlState::Disabled)));
        // The background pictures are compared as QImage, so pixels are compared, not pixmap
        // identity. The last entry checks the combined highlighted and selected state.
        for (unsigned state : {0u, 1u, 4u, kHighlightedSelected}) {
            EXPECT_EQ(fromNib->backgroundImageForState(state).toImage(), coded->backgroundImageForState(state).toImage())
                << "state " << state;
        }
    }
}

TEST_F(KeyButtonFamilyTest, TitleFontIsSystem14WhereTheMemberSetsIt)
{
    RDRoundButton72 round;
    RDShotButton133 shot;
    RDRoundButton153 large;
    // The shot key uses 14 as well. The 153 key must not, so the check shows the size comes from
    // the member and not from the base class.
    EXPECT_EQ(round.titleLabel()->font().pixelSize(), 14);
    EXPECT_EQ(shot.titleLabel()->font().pixelSize(), 14);
    EXPECT_NE(large.titleLabel()->font().pixelSize(), 14);
}

struct StateCase {
    const char* name;
    Maker make;
    bool selected;
    bool highlighted;
    const char* picture;
};

void PrintTo(const StateCase& row, std::ostream* os)
{
    *os << row.name;
}

class KeyStateTest : public corvex::test::KitTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(KeyStateTest, ShowsThePictureOfItsState)
{
    const StateCase& row = GetParam();
    std::unique_ptr<CXFadeButton> key(row.make());
    // Selected is set before highlighted. The rows then check which picture wins. Round150 pressed
    // borrows the 153 highlight, and RoundCorner shows the same picture selected and
    // pressed-while-selected.
    key->setSelected(row.selected);
    key->setHighlighted(row.highlighted);
    EXPECT_TRUE(corvex::test::showsPicture(key->currentBackgroundImage(), QString::fromLatin1(row.picture)));
}

INSTANTIATE_TEST_SUITE_P(
    States, KeyStateTest,
    ::testing::Values(
        StateCase{"Round150AtRest", maker<RDRoundButton150>(), false, false, "btn_circle_150"},
        StateCase{"Round150PressedTakesThe153Highlight", maker<RDRoundButton150>(), false, true, "btn_circle_153_hl"},
        StateCase{"Round153Pressed", maker<RDRoundButton153>(), false, true, "btn_circle_153_hl"},
        StateCase{"Square176Selected", maker<RDSquareButton176>(), true, false, "RoundCornerSquareButtonSL"},
        StateCase{"Square176PressedWhileSelected", maker<RDSquareButton176>(), true, true, "RoundCornerSquareButtonHL"},
        StateCase{"Square176Pressed", maker<RDSquareButton176>(), false, true, "RoundCornerSquareButtonHL"},
        StateCase{"RoundCornerSelected", maker<RDRoundCornerButton>(), true, false, "btn_rc_rect_hl"},
        StateCase{"RoundCornerPressedWhileSelected", maker<RDRoundCornerButton>(), true, true, "btn_rc_rect_hl"},
        StateCase{"RoundCornerAtRest", maker<RDRoundCornerButton>(), false, false, "btn_rc_rect"},
        StateCase{"Round72Pressed", maker<RDRoundButton72>(), false, true, "icon_circle_hl"},
        StateCase{"Round104Pressed", maker<RDRoundButton104>(), false, true, "btn_circle_104_hl"},
        StateCase{"LongRound120Pressed", maker<RDLongRoundButton120>(), false, true, "btn_long_round_120_hl"}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

struct DisabledCase {
    const char* name;
    Maker make;
};

void PrintTo(const DisabledCase& row, std::ostream* os)
{
    *os << row.name;
}

class KeyDisabledTest : public corvex::test::KitTest, public ::testing::WithParamInterface<DisabledCase> {};

TEST_P(KeyDisabledTest, ShowsItsTitleWhiteAtAThird)
{
    std::unique_ptr<CXFadeButton> key(GetParam().make());
    key->setTitle(QStringLiteral("1"));
    key->setEnabled(false);
    const QColor shown = key->currentTitleColor();
    // QColor::rgb() forces alpha to 255, so this compares only the colour. The one-third opacity
    // is checked separately on the next line.
    EXPECT_EQ(shown.rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(shown.alphaF(), 0.3, 0.01);
}

INSTANTIATE_TEST_SUITE_P(CodeMade, KeyDisabledTest,
                         ::testing::Values(DisabledCase{"Round150", maker<RDRoundButton150>()},
                                           DisabledCase{"LongRound80", maker<RDLongRoundButton80>()},
                                           DisabledCase{"RoundCorner", maker<RDRoundCornerButton>()}),
                         [](const ::testing::TestParamInfo<DisabledCase>& info) {
                             return std::string(info.param.name);
                         });

// The disc picture in points, and the colour at its centre and in its corner.
struct Disc {
    qreal side = 0;
    QColor centre;
    QColor corner;
};

// The side in points is the pixel width divided by the device pixel ratio; for example, 70 pixels
// at ratio 2 is 35 points. For a disc filling its square, the centre pixel gives the fill colour
// and pixel (0, 0) falls outside the disc.
Disc discOf(const QPixmap& picture)
{
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    return Disc{image.width() / image.devicePixelRatio(), image.pixelColor(image.width() / 2, image.height() / 2),
                image.pixelColor(0, 0)};
}

TEST_F(KeyButtonFamilyTest, SetColorShowsADiscOfTheColour)
{
    RDColorButton80 key;
    key.setColor(QColor(QStringLiteral("#c9933e")));
    const Disc disc = discOf(key.imageForState(unsigned(ControlState::Normal)));
    // 375 × 60 / 640 = 35.156 points, drawn on whole pixels of the 2x screen.
    EXPECT_NEAR(disc.side, 35.156, 0.5);
    EXPECT_EQ(disc.centre, QColor(0xc9, 0x93, 0x3e));
    // A transparent corner shows a round disc was drawn, not a filled square.
    EXPECT_EQ(disc.corner.alpha(), 0);
    // The background stays the round key's.
    EXPECT_TRUE(corvex::test::showsPicture(key.currentBackgroundImage(), QStringLiteral("icon_circle")));
}

TEST_F(KeyButtonFamilyTest, HalfTransparentColourGivesAHalfTransparentDisc)
{
    RDColorButton80 key;
    key.setColor(QColor(255, 0, 0, 128));
    const Disc disc = discOf(key.imageForState(unsigned(ControlState::Normal)));
    // A tolerance of one allows for rounding of the alpha when the translucent colour is drawn and
    // read back.
    EXPECT_NEAR(disc.centre.alpha(), 128, 1);
    EXPECT_EQ(disc.centre.red(), 255);
    EXPECT_EQ(disc.corner.alpha(), 0);
}

TEST_F(KeyButtonFamilyTest, ShutterIsARingWithADiscPerState)
{
    RDShotButton133 shutter;
    // The radius is half the side from the size table, so the ring's border is a full circle.
    EXPECT_NEAR(shutter.cornerRadius(), 120.7729 / 2, kSizeTolerance);
    EXPECT_DOUBLE_EQ(shutter.borderWidth(), 1.0);
    EXPECT_EQ(shutter.borderColor().rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(shutter.borderColor().alphaF(), 0.33, 0.01);
    // The shutter has no background picture in state 0; its look comes from the ring and the
    // discs.
    EXPECT_TRUE(shutter.backgroundImageForState(0).isNull());

    // Each state gets its own disc colour, so the normal and pressed pictures can be read back
    // separately.
    shutter.setCircleColor(QColor(0x15, 0xb1, 0xea), ControlState::Normal);
    shutter.setCircleColor(Qt::white, ControlState::Highlighted);
    const Disc normal = discOf(shutter.imageForState(unsigned(ControlState::Normal)));
    const Disc pressed = discOf(shutter.imageForState(unsigned(ControlState::Highlighted)));
    // 375 × 300 / 1242 = 90.580 points.
    EXPECT_NEAR(normal.side, 90.580, 0.5);
    EXPECT_EQ(normal.centre, QColor(0x15, 0xb1, 0xea));
    EXPECT_EQ(pressed.centre, QColor(Qt::white));
}

} // namespace
