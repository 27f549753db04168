/*
 * Checks Gzip::inflate against a table of encoded inputs. Each row builds its input bytes when the
 * test runs and names the result inflate must give: the original data, empty data, or nothing when
 * the input is cut short or was never compressed. A separate test checks that compress starts its
 * output with the two gzip identification bytes.
 */
#include "platform/net/Gzip.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

// A body large enough to need more than one output chunk while inflating.
QByteArray longBody()
{
    QByteArray body;
    for (int i = 0; i < 5000; ++i)
        body += QByteArray::number(i * 7919 % 10007) + ',';
    return body;
}

struct InflateCase {
    const char* name;
    // A function rather than bytes, so each row computes its input when the test runs, not when
    // the table is built.
    QByteArray (*coded)();
    std::optional<QByteArray> expected;
    // Rows show by name in test listings.
    friend void PrintTo(const InflateCase& row, std::ostream* os) { *os << row.name; }
};

class GzipInflateTest : public ::testing::TestWithParam<InflateCase> {};

} // namespace

TEST_P(GzipInflateTest, GivesTheDataOrNothing)
{
    EXPECT_EQ(Gzip::inflate(GetParam().coded()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, GzipInflateTest,
    ::testing::Values(
        InflateCase{"RoundTripOfALongBody", [] { return Gzip::compress(longBody()); }, longBody()},
        InflateCase{"RoundTripOfNothing", [] { return Gzip::compress(QByteArray()); }, QByteArray()},
        InflateCase{"EmptyInputIsEmptyData", [] { return QByteArray(); }, QByteArray()},
        InflateCase{"ZlibHeaderIsReadToo", [] { return qCompress(QByteArray("plain text")).mid(4); }, QByteArray("plain text")},
        InflateCase{"CutBeforeItsEndMark", [] { const QByteArray c = Gzip::compress(longBody()); return c.left(c.size() - 6); },
                    std::nullopt},
        InflateCase{"NotCodedAtAll", [] { return QByteArray("{\"code\":0}"); }, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GzipTest, CompressWritesAGzipMember)
{
    const QByteArray coded = Gzip::compress("abc");
    // A gzip member is at least a ten-byte header plus an eight-byte trailer, so 18 is the
    // smallest size that can be valid.
    ASSERT_GE(coded.size(), 18);
    EXPECT_EQ(quint8(coded[0]), 0x1f);
    EXPECT_EQ(quint8(coded[1]), 0x8b);
}
