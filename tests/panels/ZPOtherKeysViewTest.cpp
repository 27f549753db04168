// The extra keys grid: heights and columns for any number of keys, titles by language, taps.
#include "panels/kit/RDRoundCornerButton.h"
#include "panels/kit/ZPOtherKeysView.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "tests/panels/KitTestSupport.h"
#include "tests/support/ScreenTest.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr qreal kTolerance = 0.001;

// Distinct names key0 … key(n − 1), one per key.
QStringList keyNames(int n)
{
    QStringList keys;
    for (int i = 0; i < n; ++i)
        keys << QStringLiteral("key%1").arg(i);
    return keys;
}

struct GridCase {
    const char* name;
    qreal screenWidth;
    int keys;
    int keyRows;  // height = keyRows × h + gaps × 20
    // Count of 20-point gaps in the height, not rows minus one: three keys take one row and one
    // gap.
    int gaps;
    // Keys in the first row; later keys fill the same columns.
    int firstRowKeys;
};

// Prints only the case name when gtest reports a failing parameter.
void PrintTo(const GridCase& row, std::ostream* os)
{
    *os << row.name;
}

class GridHeightTest : public corvex::test::KitTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridHeightTest, NeedsRowsOfKeysAndGaps)
{
    const GridCase& row = GetParam();
    useScreenWidth(row.screenWidth);
    ZPOtherKeysView grid(QRectF(0, 0, row.screenWidth, 10));
    const QStringList keys = keyNames(row.keys);
    // All titles are empty. The returned height must match viewHeight, the height constraint's
    // constant and the frame height.
    const double height = grid.updateKeysWith(keys, QStringList(keys.size(), QString()));
    const qreal h = ZPOtherKeysView::keyHeight(row.screenWidth);
    EXPECT_NEAR(height, row.keyRows * h + row.gaps * 20, kTolerance);
    EXPECT_DOUBLE_EQ(grid.viewHeight(), height);
    ASSERT_NE(grid.heightConstraint(), nullptr);
    EXPECT_DOUBLE_EQ(grid.heightConstraint()->constant(), height);
    EXPECT_DOUBLE_EQ(grid.frame().height(), height);

    const QList<RDRoundCornerButton*> buttons = grid.findChildren<RDRoundCornerButton*>();
    ASSERT_EQ(buttons.size(), row.keys);
    // The first row's keys stand with equal spaces before, between and after them.
    if (row.firstRowKeys > 0) {
        const qreal w = buttons[0]->frame().width();
        // n keys leave n + 1 equal spaces, e.g. (375 − 3w) / 4 for three; a single key gets (375 −
        // w) / 2 on each side and so is centred.
        const qreal space = (row.screenWidth - row.firstRowKeys * w) / (row.firstRowKeys + 1);
        for (int i = 0; i < row.firstRowKeys; ++i)
            EXPECT_NEAR(buttons[i]->frame().x(), space + i * (w + space), kTolerance) << "key " << i;
    }
    // Later rows stand under the first row's columns.
    for (int i = row.firstRowKeys; i < row.keys; ++i) {
        EXPECT_DOUBLE_EQ(buttons[i]->frame().x(), buttons[i % row.firstRowKeys]->frame().x()) << "key " << i;
        // Key i is in row i / firstRowKeys, each row h + 20 below the last, e.g. the seventh key
        // at 375 sits at 2 × (41.851 + 20) = 123.702.
        EXPECT_NEAR(buttons[i]->frame().y(), (i / row.firstRowKeys) * (h + 20), kTolerance) << "key " << i;
    }
}

// Seven keys at 375 take 3 rows and 2 gaps: 3 × 41.851 + 2 × 20 = 165.553. Four keys take 2 rows
// and 1 gap, 103.702, and no keys give 0.
INSTANTIATE_TEST_SUITE_P(Counts, GridHeightTest,
                         ::testing::Values(GridCase{"NoKeys", 375, 0, 0, 0, 0},
                                           GridCase{"OneKeyCentred", 375, 1, 1, 1, 1},
                                           GridCase{"TwoKeys", 375, 2, 1, 1, 2},
                                           GridCase{"ThreeKeys", 375, 3, 1, 1, 3},
                                           GridCase{"FourKeys", 375, 4, 2, 1, 3},
                                           GridCase{"SixKeys", 375, 6, 2, 2, 3},
                                           GridCase{"SevenKeys", 375, 7, 3, 2, 3},
                                           GridCase{"SevenKeysAt320", 320, 7, 3, 2, 3},
                                           GridCase{"FourKeysAt320", 320, 4, 2, 1, 3}),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

class ZPOtherKeysViewTest : public corvex::test::KitTest {};

TEST_F(ZPOtherKeysViewTest, KeyHeightFollowsTheScreenWidth)
{
    // Key height keeps pace with the width: 41.851 × 320 / 375 = 35.713.
    EXPECT_NEAR(ZPOtherKeysView::keyHeight(375), 41.851, kTolerance);
    EXPECT_NEAR(ZPOtherKeysView::keyHeight(320), 35.713, kTolerance);
}

TEST_F(ZPOtherKeysViewTest, SeventhKeyStandsUnderTheFirst)
{
    ZPOtherKeysView grid(QRectF(0, 0, 375, 10));
    grid.updateKeysWith(keyNames(7), QStringList(7, QString()));
    const QList<RDRoundCornerButton*> buttons = grid.findChildren<RDRoundCornerButton*>();
    ASSERT_EQ(buttons.size(), 7);
    EXPECT_DOUBLE_EQ(buttons[6]->frame().left(), buttons[0]->frame().left());
    // Tags follow the key's index, so the seventh key carries 6.
    EXPECT_EQ(buttons[6]->tag(), 6);
}

struct TitleCase {
    const char* name;
    const char* language;
    QStringList keys;
    // Per-key names; the titles show these or the keys, depending on language.
    QStringList names;
    QStringList titles;
};

void PrintTo(const TitleCase& row, std::ostream* os)
{
    *os << row.name;
}

class GridTitleTest : public corvex::test::KitTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(GridTitleTest, ShowsNamesOrKeys)
{
    const TitleCase& row = GetParam();
    AppInfo::instance().setPreferredLanguages({QString::fromLatin1(row.language)});
    ZPOtherKeysView grid(QRectF(0, 0, 375, 10));
    // The third argument caps the columns at 3, and this form returns the buttons it made, in key
    // order.
    const QList<RDRoundCornerButton*> buttons = grid.updateKeysWith(row.keys, row.names, 3);
    QStringList titles;
    for (RDRoundCornerButton* button : buttons)
        titles << button->titleForState(0);
    EXPECT_EQ(titles, row.titles);
}

// English shows the keys themselves, Chinese shows the names, and an empty name falls back to its
// key.
INSTANTIATE_TEST_SUITE_P(
    Languages, GridTitleTest,
    ::testing::Values(
        TitleCase{"EnglishShowsKeyNames", "en-US", {"sleep", "exit"}, {"睡眠", "退出"}, {"sleep", "exit"}},
        TitleCase{"ChineseShowsNames", "zh-Hans-CN", {"sleep", "exit"}, {"睡眠", "退出"}, {"睡眠", "退出"}},
        TitleCase{"ChineseEmptyNameShowsKeyName", "zh-Hans-CN", {"sleep", "exit"}, {"睡眠", ""}, {"睡眠", "exit"}}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

TEST_F(ZPOtherKeysViewTest, LongNameShrinksToATenthAndIsClipped)
{
    ZPOtherKeysView grid(QRectF(0, 0, 375, 10));
    // Sixty copies of one character, far wider than any key.
    const QString longName = QString(60, QChar(0x4fe1));
    const QList<RDRoundCornerButton*> buttons = grid.updateKeysWith({QStringLiteral("info")}, {longName}, 3);
    ASSERT_EQ(buttons.size(), 1);
    Label* title = buttons[0]->titleLabel();
    buttons[0]->layoutIfNeeded();
    EXPECT_EQ(title->numberOfLines(), 1);
    EXPECT_EQ(title->lineBreakMode(), Label::LineBreakMode::Clipping);
    EXPECT_DOUBLE_EQ(title->minimumScaleFactor(), 0.1);
    const int full = title->font().pixelSize();
    const int shown = title->fittedFont().pixelSize();
    // The fitted size is a tenth of the full size rounded down and never below 1, e.g. 18 gives 1.
    EXPECT_EQ(shown, std::max(1, int(full * 0.1)));
    const QStringList lines = title->displayedLines();
    ASSERT_EQ(lines.size(), 1);
    // The text is clipped, not shortened: the one shown line has no ellipsis, U+2026.
    EXPECT_FALSE(lines.first().endsWith(QChar(0x2026)));
    // Within the key, with about 8 points left free on either side.
    EXPECT_LE(title->frame().width(), buttons[0]->frame().width() - 14);
    EXPECT_GE(title->frame().left(), 6);
}

// The grid on a shown window, as tall as its keys need, its keys pressed there.
class KeysOnScreen : public corvex::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        installPanels();
    }

    void place(ZPOtherKeysView& grid)
    {
        window()->addSubview(&grid);
        // The height comes from viewHeight so every key lies inside the grid's frame and can be
        // tapped.
        grid.setFrame(QRectF(0, 0, 375, grid.viewHeight()));
    }

    corvex::test::ShellRegistrations registrations;
};

// The taps run in reverse order; each call carries its own button's key name, so the list follows
// the taps.
TEST_F(KeysOnScreen, TapCallsTheBlockWithTheKeyName)
{
    ZPOtherKeysView grid(QRectF(0, 0, 375, 10));
    QStringList tapped;
    grid.setKeyDidClick([&tapped](const QString& key) { tapped << key; });
    grid.updateKeysWith({QStringLiteral("sleep"), QStringLiteral("exit")}, {QString(), QString()});
    const QList<RDRoundCornerButton*> buttons = grid.findChildren<RDRoundCornerButton*>();
    ASSERT_EQ(buttons.size(), 2);
    place(grid);
    ASSERT_TRUE(driver().tap(buttons[1]));
    ASSERT_TRUE(driver().tap(buttons[0]));
    EXPECT_EQ(tapped, (QStringList{QStringLiteral("exit"), QStringLiteral("sleep")}));
}

TEST_F(KeysOnScreen, TapWithoutABlockDoesNothing)
{
    ZPOtherKeysView grid(QRectF(0, 0, 375, 10));
    grid.updateKeysWith({QStringLiteral("sleep")}, {QString()});
    const QList<RDRoundCornerButton*> buttons = grid.findChildren<RDRoundCornerButton*>();
    ASSERT_EQ(buttons.size(), 1);
    place(grid);
    ASSERT_TRUE(driver().tap(buttons[0]));
    // The tap goes through without a block, and no block is set afterwards.
    EXPECT_FALSE(grid.keyDidClickBlock());
}

// With a cap of 4, all four keys sit in one row at y 0 and taps call no block. The height is one
// row plus 20, and keysArray still lists every name.
TEST_F(KeysOnScreen, SecondFormReturnsUnwiredKeysInItsColumns)
{
    ZPOtherKeysView grid(QRectF(0, 0, 375, 10));
    int calls = 0;
    grid.setKeyDidClick([&calls](const QString&) { ++calls; });
    const QList<RDRoundCornerButton*> buttons = grid.updateKeysWith(keyNames(4), QStringList(4, QString()), 4);
    ASSERT_EQ(buttons.size(), 4);
    place(grid);
    for (RDRoundCornerButton* button : buttons) {
        EXPECT_DOUBLE_EQ(button->frame().y(), 0);
        ASSERT_TRUE(driver().tap(button));
    }
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(grid.viewHeight(), ZPOtherKeysView::keyHeight(375) + 20, kTolerance);
    EXPECT_EQ(grid.keysArray(), keyNames(4));
}

TEST_F(ZPOtherKeysViewTest, ColumnCapBelowOneCountsAsOne)
{
    ZPOtherKeysView grid(QRectF(0, 0, 375, 10));
    // A cap of 0 gives one key per row, both at the same x, with height 2 × h + 2 × 20.
    const QList<RDRoundCornerButton*> buttons = grid.updateKeysWith(keyNames(2), QStringList(2, QString()), 0);
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_DOUBLE_EQ(buttons[1]->frame().x(), buttons[0]->frame().x());
    EXPECT_NEAR(grid.viewHeight(), 2 * ZPOtherKeysView::keyHeight(375) + 40, kTolerance);
}

} // namespace
