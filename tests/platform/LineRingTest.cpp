// The latest lines of an endless stream in memory taken once: which lines stay at each bound,
// how a line too long for the whole buffer is cut, and that appending never takes more memory.
#include "platform/core/LineRing.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <malloc.h>
#include <ostream>
#include <string>

namespace {

struct RingCase {
    std::string name;
    int maxLines;
    int maxBytes;
    QStringList appended;
    QStringList kept;
};

void PrintTo(const RingCase& c, std::ostream* out)
{
    *out << c.name;
}

class LineRingKeeps : public ::testing::TestWithParam<RingCase> {};

TEST_P(LineRingKeeps, TheLatestLinesWithinBothBounds)
{
    const RingCase& c = GetParam();
    LineRing ring(c.maxLines, c.maxBytes);
    for (const QString& line : c.appended)
        ring.append(line);
    EXPECT_EQ(ring.lines(), c.kept);
    EXPECT_EQ(ring.size(), c.kept.size());
}

QStringList numbered(int from, int to)
{
    QStringList lines;
    for (int i = from; i <= to; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineRingKeeps,
    ::testing::Values(
        RingCase{"UnderBothBoundsEveryLineInOrder", 4, 64, {"a", "", "c"}, {"a", "", "c"}},
        RingCase{"PastTheLineBoundTheOldestGo", 2, 64, {"a", "b", "c", "d"}, {"c", "d"}},
        // "abcd" + "efgh" + "ij" fill the 10 bytes exactly; "k" pushes out the oldest.
        RingCase{"PastTheByteBoundTheOldestGo", 9, 10, {"abcd", "efgh", "ij", "k"}, {"efgh", "ij", "k"}},
        // Chinese takes three bytes a character: "打开" is 6 of the 7 bytes, so "ab" pushes it out.
        RingCase{"BytesCountedInUtf8", 9, 7, {"打开", "a", "ab"}, {"a", "ab"}},
        // 8 bytes hold "打开" and two thirds of "电": the cut line keeps whole characters, and
        // the line before it still fits beside it.
        RingCase{"ALineLongerThanTheBufferKeepsWholeCharacters", 9, 8, {"x", "打开电视"}, {"x", "打开"}},
        // The emoji is a surrogate pair of four bytes: it is kept whole or not at all.
        RingCase{"ASurrogatePairIsNeverSplit", 9, 5, {QStringLiteral("a\U0001F4FAb")}, {QStringLiteral("a\U0001F4FA")}},
        RingCase{"ASurrogatePairThatDoesNotFitIsLeftOut", 9, 4, {QStringLiteral("a\U0001F4FAb")}, {"a"}},
        // A lone surrogate is written as the replacement character.
        RingCase{"ALoneSurrogateBecomesTheReplacementCharacter", 9, 16, {QString(QChar(0xD83D)) + "a"}, {QString(QChar(0xFFFD)) + "a"}},
        // Many times round the buffer: the kept lines move to its front again and again. Each
        // "line 99x" is 8 bytes, so 5 fit in 40 bytes, fewer than the 7 lines allowed.
        RingCase{"ManyTimesRoundTheBuffer", 7, 40, numbered(0, 999), numbered(995, 999)}),
    [](const ::testing::TestParamInfo<RingCase>& info) { return info.param.name; });

// Lines of every length, long after the ring is full, take no more of the heap than the ring
// took when it was made.
TEST(LineRingTest, AppendingNeverTakesMoreMemory)
{
    LineRing ring(500, 32 * 1024);
    QStringList lines;
    for (int i = 0; i < 64; ++i)
        lines.append(QStringLiteral("event\tScreen_%1\t%2").arg(i).arg(QString(i % 17, QChar(0x6253))));
    const size_t before = mallinfo2().uordblks;
    for (int round = 0; round < 100; ++round) {
        for (const QString& line : lines)
            ring.append(line);
    }
    EXPECT_EQ(mallinfo2().uordblks, before);
    EXPECT_EQ(ring.size(), 500);
}

} // namespace
