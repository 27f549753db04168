/*
 * Checks a locale-aware index collation of the kind an A to Z list index uses: a name is filed in
 * the section whose title is its initial, read by pinyin for Chinese characters and by letter for
 * Latin ones. A name opening with a digit falls into the final '#' section, the Chinese titles run
 * A to Z then '#', and sorting and comparison follow reading rather than code points. Each case
 * builds its own collation from a locale string, in underscore form or as a language tag.
 */
#include "platform/core/IndexedCollation.h"

#include <gtest/gtest.h>

namespace {

struct SectionCase {
    const char* name;
    const char* locale;
    QString brand;
    QString title;
};

class CollationSection : public ::testing::TestWithParam<SectionCase> { };

TEST_P(CollationSection, FilesANameUnderItsInitial)
{
    const IndexedCollation collation(QString::fromLatin1(GetParam().locale));
    const int section = collation.sectionForName(GetParam().brand);
    ASSERT_GE(section, 0);
    // value() gives an empty string for a section index past the titles, so a bad index fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(collation.sectionTitles().value(section), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Names, CollationSection,
    ::testing::Values(SectionCase{"ChineseByPinyin", "zh_CN", QStringLiteral("海信"), QStringLiteral("H")},
                      SectionCase{"ChineseSecondWord", "zh_CN", QStringLiteral("创维"), QStringLiteral("C")},
                      SectionCase{"LatinInChinese", "zh_CN", QStringLiteral("TCL"), QStringLiteral("T")},
                      SectionCase{"LanguageTag", "zh-Hans-CN", QStringLiteral("小米"), QStringLiteral("X")},
                      SectionCase{"DigitsGoToTheLastSection", "zh_CN", QStringLiteral("3D影院"), QStringLiteral("#")},
                      SectionCase{"English", "en_US", QStringLiteral("Sony"), QStringLiteral("S")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IndexedCollation, ChineseTitlesAreTheLettersThenOneOtherSection)
{
    const IndexedCollation collation(QStringLiteral("zh_CN"));
    const QStringList titles = collation.sectionTitles();
    ASSERT_EQ(titles.size(), 27);
    EXPECT_EQ(titles.first(), QStringLiteral("A"));
    EXPECT_EQ(titles.value(25), QStringLiteral("Z"));
    EXPECT_EQ(titles.last(), QStringLiteral("#"));
    EXPECT_EQ(collation.sectionIndexTitles(), titles);
}

TEST(IndexedCollation, SortsByReadingNotByCodePoint)
{
    const IndexedCollation collation(QStringLiteral("zh_CN"));
    // 尔 (er) before 信 (xin), although its code point is higher.
    EXPECT_EQ(collation.sorted({QStringLiteral("海信"), QStringLiteral("海尔")}), (QStringList{QStringLiteral("海尔"), QStringLiteral("海信")}));
    EXPECT_LT(collation.compare(QStringLiteral("创维"), QStringLiteral("康佳")), 0);
}

} // namespace
