/*
 * Checks that RtfReader::read turns RTF bytes into styled text, and that plainText joins its
 * paragraphs with newlines. Malformed input gives an empty optional, and styles follow RTF's group
 * scoping. A table of cases pairs each input with its expected text, and each case's name becomes
 * the test suffix.
 */
#include "CorvexPaths.h"
#include "platform/ui/RtfReader.h"

#include <gtest/gtest.h>

namespace {

struct RtfCase {
    const char* name;
    const char* rtf;
    QString plain;
};

class RtfText : public ::testing::TestWithParam<RtfCase> { };

TEST_P(RtfText, ReadsTheTextOfTheSubset)
{
    const auto text = RtfReader::read(QByteArray(GetParam().rtf));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->plainText(), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfText,
    ::testing::Values(
        RtfCase{"Paragraphs", "{\\rtf1\\ansi one\\par two\\par}", QStringLiteral("one\ntwo")},
        RtfCase{"UnicodeSkipsItsFallback", "{\\rtf1 \\u28155?\\u21152?}", QStringLiteral("添加")},
        RtfCase{"NegativeUnicode", "{\\rtf1 \\u-28571?}", QStringLiteral("遥")},
        RtfCase{"WiderFallback", "{\\rtf1\\uc2 \\u28155\\'cc\\'ed!}", QStringLiteral("添!")},
        RtfCase{"Escapes", "{\\rtf1 a\\\\b\\{c\\}}", QStringLiteral("a\\b{c}")},
        RtfCase{"HexByte", "{\\rtf1 caf\\'e9}", QStringLiteral("café")},
        RtfCase{"TablesAndStarDestinationsAreSkipped",
                "{\\rtf1{\\fonttbl\\f0 Helvetica;}{\\colortbl;\\red1\\green2\\blue3;}{\\*\\generator x;}{\\info{\\title t}}hi}",
                QStringLiteral("hi")},
        RtfCase{"LineBreakStaysInTheParagraph", "{\\rtf1 a\\line b}", QStringLiteral("a\nb")}),
    [](const auto& info) { return std::string(info.param.name); });

struct BrokenCase {
    const char* name;
    const char* rtf;
};

class RtfBroken : public ::testing::TestWithParam<BrokenCase> { };

TEST_P(RtfBroken, GivesNothing)
{
    EXPECT_FALSE(RtfReader::read(QByteArray(GetParam().rtf)).has_value());
}

// A missing rtf header, braces unbalanced either way, and empty input all give no value rather
// than partial text.
INSTANTIATE_TEST_SUITE_P(Cases, RtfBroken,
                         ::testing::Values(BrokenCase{"NotRtf", "hello"}, BrokenCase{"Unclosed", "{\\rtf1 a{\\b b}"},
                                           BrokenCase{"TooManyClosing", "{\\rtf1 a}}"}, BrokenCase{"Empty", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Colour table entry 0 is empty, which is the automatic colour, so \cf1 is red, \cf2 is blue and
// \cf0 has no valid colour. \fs counts half points, so 40 gives 20 and 20 gives 10. \qc centres
// the paragraph, and the next \pard resets it to left. Runs split wherever the style changes.
TEST(RtfStyles, RunsCarryBoldSizeColourAndParagraphsTheirAlignment)
{
    const auto text = RtfReader::read(
        "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
        "\\pard\\qc\\fs40\\cf1 big{\\b bold}\\par\\pard\\fs20\\cf2 small\\cf0 auto\\par}");
    ASSERT_TRUE(text.has_value());
    ASSERT_EQ(text->paragraphs.size(), 2);
    const StyledParagraph& first = text->paragraphs.at(0);
    EXPECT_EQ(first.alignment, Qt::AlignHCenter);
    ASSERT_EQ(first.runs.size(), 2);
    EXPECT_EQ(first.runs.at(0).text, QStringLiteral("big"));
    EXPECT_FALSE(first.runs.at(0).bold);
    EXPECT_DOUBLE_EQ(first.runs.at(0).pointSize, 20);
    EXPECT_EQ(first.runs.at(0).color, QColor(255, 0, 0));
    EXPECT_TRUE(first.runs.at(1).bold); // the group's bold ends with the group
    const StyledParagraph& second = text->paragraphs.at(1);
    EXPECT_EQ(second.alignment, Qt::AlignLeft);
    ASSERT_EQ(second.runs.size(), 2);
    EXPECT_FALSE(second.runs.at(0).bold);
    EXPECT_DOUBLE_EQ(second.runs.at(0).pointSize, 10);
    EXPECT_EQ(second.runs.at(0).color, QColor(0, 0, 255));
    EXPECT_FALSE(second.runs.at(1).color.isValid()); // the automatic colour
}

TEST(RtfStyles, TheAddCellResourceReads)
{
    const auto text = RtfReader::readFile(QStringLiteral(CORVEX_RESOURCES_DIR "/AddDevice.rtf"));
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->plainText().contains(QStringLiteral("添加遥控器")));
}

} // namespace
