/*
 * Checks that LenientNumber turns a double, a numeric string or an integer into a qint64,
 * truncating toward zero and clamping to the qint64 range instead of overflowing. Each value is
 * also read through QJsonValue, through a stored UserDefaults entry and through
 * EntityDescription's integer coercion, and every route must give the same result. NaN gives zero,
 * infinity gives the maximum, and text that does not parse gives zero with the ok flag cleared.
 */
#include "platform/core/LenientNumber.h"
#include "platform/core/UserDefaults.h"
#include "platform/store/EntityDescription.h"
#include "tests/support/TestSupport.h"

#include <QJsonValue>
#include <QVariant>

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

struct NumberCase {
    const char* name;
    QVariant value;
    qint64 expected;
};

void PrintTo(const NumberCase& row, std::ostream* os)
{
    *os << row.name;
}

class LenientNumberTest : public corvex::test::AppTest, public ::testing::WithParamInterface<NumberCase> {};

// Each foreign number lands on one integer, clamped instead of overflowing, whichever way it came.
TEST_P(LenientNumberTest, ClampsToTheIntegersRange)
{
    const auto& c = GetParam();
    EXPECT_EQ(LenientNumber::int64Of(c.value), c.expected);
    // Converting through QJsonValue stores every number as a double, so kMax arrives as 2^63 and
    // must still clamp to kMax.
    EXPECT_EQ(LenientNumber::int64Of(QJsonValue::fromVariant(c.value)), c.expected);
    // A stored defaults value and an integer attribute set from JSON read the same way.
    UserDefaults defaults(dataRoot() + QStringLiteral("/numbers.defaults"));
    defaults.setObject(c.value, QStringLiteral("n"));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("n")), c.expected);
    EXPECT_EQ(EntityDescription::coerce(AttributeType::Integer, c.value).toLongLong(), c.expected);
}

// 9223372036854775808.0 is 2^63, one past kMax, so it clamps down. Its negative is exactly kMin
// and stays as it is. -2.9 truncates toward zero to -2.
INSTANTIATE_TEST_SUITE_P(
    Values, LenientNumberTest,
    ::testing::Values(NumberCase{"Whole", QVariant(42.0), 42}, NumberCase{"FractionTruncates", QVariant(-2.9), -2},
                      NumberCase{"Huge", QVariant(1e300), kMax}, NumberCase{"HugeNegative", QVariant(-1e300), kMin},
                      NumberCase{"JustPastTheTop", QVariant(9223372036854775808.0), kMax},
                      NumberCase{"Bottom", QVariant(-9223372036854775808.0), kMin},
                      NumberCase{"HugeText", QVariant(QStringLiteral("1e300")), kMax},
                      NumberCase{"IntegerText", QVariant(QStringLiteral(" 17 ")), 17},
                      NumberCase{"Integer", QVariant(qint64(kMax)), kMax}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LenientNumber, NotANumberIsZero)
{
    EXPECT_EQ(LenientNumber::clampedInt64(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(LenientNumber::clampedInt64(std::numeric_limits<double>::infinity()), kMax);
    // ok starts true, so the check below shows that int64Of itself clears it for text it cannot
    // parse.
    bool ok = true;
    EXPECT_EQ(LenientNumber::int64Of(QVariant(QStringLiteral("abc")), &ok), 0);
    EXPECT_FALSE(ok);
}

} // namespace
