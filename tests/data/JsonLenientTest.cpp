/*
 * Table tests for JsonLenient's readers of loosely typed JSON values. int32Value reads numbers and
 * numeric text, truncates fractions, clamps out-of-range text to the qint32 bounds and gives 0 for
 * anything else. idValue reads 64-bit ids whole or gives 0. textValue and int64Value are checked
 * on a few single values.
 */
#include "data/records/JsonLenient.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <gtest/gtest.h>

#include <limits>

namespace {

// One row: its name for test listings, the value to read, and the qint32 expected.
struct IntRow {
    const char* name;
    QJsonValue value;
    qint32 expected;
};

class JsonLenientInt32 : public ::testing::TestWithParam<IntRow> {};

TEST_P(JsonLenientInt32, ReadsLikeTheNumericConversions)
{
    EXPECT_EQ(JsonLenient::int32Value(GetParam().value), GetParam().expected);
}

// Text is read with leading blanks and a sign, trailing letters are ignored (7abc gives 7), text
// without digits gives 0, and text beyond the range clamps rather than wraps.
INSTANTIATE_TEST_SUITE_P(Rows, JsonLenientInt32, ::testing::Values(
    IntRow{"Number", QJsonValue(42), 42},
    IntRow{"FractionTruncates", QJsonValue(3.9), 3},
    IntRow{"Text", QJsonValue(QStringLiteral("12")), 12},
    IntRow{"TextWithBlanksAndSign", QJsonValue(QStringLiteral("  -3")), -3},
    IntRow{"TextWithTrailingLetters", QJsonValue(QStringLiteral("7abc")), 7},
    IntRow{"Letters", QJsonValue(QStringLiteral("abc")), 0},
    IntRow{"TooLargeClamps", QJsonValue(QStringLiteral("99999999999")), std::numeric_limits<qint32>::max()},
    IntRow{"TooSmallClamps", QJsonValue(QStringLiteral("-99999999999")), std::numeric_limits<qint32>::min()},
    IntRow{"Minimum", QJsonValue(QStringLiteral("-2147483648")), std::numeric_limits<qint32>::min()},
    IntRow{"Null", QJsonValue(QJsonValue::Null), 0},
    IntRow{"Array", QJsonValue(QJsonArray{1}), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Ids the app database keeps in 64 bits: read whole, and one that cannot be is no id, never a
// neighbour's.
struct IdRow {
    const char* name;
    QJsonValue value;
    quint64 expected;
};

class JsonLenientId : public ::testing::TestWithParam<IdRow> {};

TEST_P(JsonLenientId, ReadsWholeOrNotAtAll)
{
    EXPECT_EQ(JsonLenient::idValue(GetParam().value), GetParam().expected);
}

// Ids up to 9223372036854775806 are read whole; a 20-digit text or 1e20 gives 0 rather than a
// clamped or wrapped id.
INSTANTIATE_TEST_SUITE_P(Rows, JsonLenientId, ::testing::Values(
    IdRow{"Small", QJsonValue(101), 101},
    IdRow{"Over32BitsAsNumber", QJsonValue(100010009800013.0), Q_UINT64_C(100010009800013)},
    IdRow{"Over32BitsAsText", QJsonValue(QStringLiteral("100010009800013")), Q_UINT64_C(100010009800013)},
    IdRow{"Largest", QJsonValue(QStringLiteral("9223372036854775806")), Q_UINT64_C(9223372036854775806)},
    IdRow{"TooLargeAsText", QJsonValue(QStringLiteral("99999999999999999999")), 0},
    IdRow{"TooLargeAsNumber", QJsonValue(1e20), 0},
    IdRow{"Missing", QJsonValue(QJsonValue::Undefined), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonLenient, TextOfNumbersAndFlags)
{
    EXPECT_EQ(JsonLenient::textValue(QJsonValue(3)), QStringLiteral("3"));
    // A whole double is printed without exponent or fraction, true reads as 1, and null gives a
    // null string.
    EXPECT_EQ(JsonLenient::textValue(QJsonValue(12345678901.0)), QStringLiteral("12345678901"));
    EXPECT_EQ(JsonLenient::textValue(QJsonValue(true)), QStringLiteral("1"));
    EXPECT_TRUE(JsonLenient::textValue(QJsonValue(QJsonValue::Null)).isNull());
    EXPECT_EQ(JsonLenient::int64Value(QJsonValue(QStringLiteral("9000000000"))), Q_INT64_C(9000000000));
}

} // namespace
