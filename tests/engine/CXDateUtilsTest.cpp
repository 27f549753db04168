/*
 * Checks the date helpers against a virtual clock. Each test that needs "now" first sets the
 * scheduler's virtual wall start through setNow, builds expected moments with newYork, and then
 * compares what the cx_ functions parse, print or derive. Parsing, printing, calendar fields and
 * weekday names keep to the device zone rather than to UTC or the server's zone. Invalid input
 * gives null strings, invalid dates or -1 instead of failing. The week and month names come from
 * fixed tables, checked for numbers inside, at the edges of and outside their ranges.
 */
#include "engine/CXDateUtils.h"
#include "platform/core/Scheduler.h"
#include "tests/support/TestSupport.h"

#include <QTimeZone>

namespace {

using corvex::test::AppTest;

// Tests run in New York, so the device zone is UTC-5 (UTC-4 in summer), never the server's.
class CXDateUtilsTest : public AppTest {
protected:
    // Sets where the virtual clock starts, in epoch milliseconds, so later reads of now and
    // corvex::test::advance count from this moment.
    static void setNow(const QDateTime& moment)
    {
        Scheduler::instance().setVirtualWallStart(moment.toMSecsSinceEpoch());
    }
    // Builds a wall-clock moment in America/New_York, with minutes and seconds defaulting to zero,
    // so expected values read the way the device would show them.
    static QDateTime newYork(int y, int m, int d, int h, int min = 0, int s = 0)
    {
        return QDateTime(QDate(y, m, d), QTime(h, min, s), QTimeZone(QByteArrayLiteral("America/New_York")));
    }
};

TEST_F(CXDateUtilsTest, ParsesAndPrintsInTheDeviceZone)
{
    const QDateTime date = cx_dateFromString(QStringLiteral("2016-03-01 08:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(date.isValid());
    // 08:00 in New York on 1 March is standard time, UTC-5, so the same moment is 13:00 UTC.
    EXPECT_EQ(date.toUTC(), QDateTime(QDate(2016, 3, 1), QTime(13, 0), QTimeZone::utc()));
    EXPECT_EQ(cx_stringFromDate(date, QStringLiteral("yyyyMMddHHmmss")), QStringLiteral("20160301080000"));
    EXPECT_EQ(cx_stringFromDateString(QStringLiteral("2016-03-01 08:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                      QStringLiteral("MM.dd HH:mm")),
              QStringLiteral("03.01 08:00"));
    // Unparsable text gives a null string rather than an empty one, and isNull tells the two
    // apart.
    EXPECT_TRUE(cx_stringFromDateString(QStringLiteral("garbage"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd")).isNull());
    EXPECT_TRUE(cx_stringFromDate(QDateTime(), QStringLiteral("yyyy")).isNull());
}

TEST_F(CXDateUtilsTest, KeepsAWallClockTimeInsideTheDaylightSavingGap)
{
    // 02:30 does not exist in New York on 2016-03-13; the text still names a moment.
    const QDateTime date = cx_dateFromString(QStringLiteral("2016-03-13 02:30:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(date.isValid());
    // Either offset around the gap gives the same answer: 02:30 at UTC-5 or 03:30 at UTC-4 are
    // both 07:30 UTC.
    EXPECT_EQ(date.toUTC().time(), QTime(7, 30));
}

TEST_F(CXDateUtilsTest, CurrentDateStringIsTheLocalIdOfNow)
{
    setNow(newYork(2026, 1, 4, 23, 59, 58));
    EXPECT_EQ(cx_currentDateString(), QStringLiteral("20260104235958"));
    // Three seconds after 23:59:58 crosses midnight, so the date part rolls over to 5 January as
    // well as the time.
    corvex::test::advance(3);
    EXPECT_EQ(cx_currentDateString(), QStringLiteral("20260105000001"));
}

TEST_F(CXDateUtilsTest, CalendarAndWeekDayUseTheDeviceZone)
{
    // Sunday 22:00 in New York is already Monday in Shanghai: the engine keeps to the device.
    setNow(newYork(2026, 1, 4, 22));
    const QVariantMap fields = cx_currentCalendar();
    EXPECT_EQ(fields.value(QStringLiteral("year")).toInt(), 2026);
    EXPECT_EQ(fields.value(QStringLiteral("month")).toInt(), 1);
    EXPECT_EQ(fields.value(QStringLiteral("day")).toInt(), 4);
    EXPECT_EQ(fields.value(QStringLiteral("hour")).toInt(), 22);
    // weekDay counts Monday as 1, so Sunday is 7 here, even though the name table below also
    // accepts 0 for Sunday.
    EXPECT_EQ(fields.value(QStringLiteral("weekDay")).toInt(), 7);
    EXPECT_EQ(cx_dateOfToday(), QString::fromUtf8("周日"));
    EXPECT_EQ(cx_getWeekDayFromDateString(QStringLiteral("2026-01-05 00:30:00")), QString::fromUtf8("周一"));
    // The local date's GMT fields read as the New York wall clock.
    EXPECT_EQ(cx_localDate().toUTC().time(), QTime(22, 0));
}

TEST_F(CXDateUtilsTest, SameDayAndComparison)
{
    EXPECT_TRUE(cx_isSameDayWithDate1(newYork(2026, 1, 4, 0, 5), newYork(2026, 1, 4, 23, 55)));
    EXPECT_FALSE(cx_isSameDayWithDate1(newYork(2026, 1, 4, 23, 55), newYork(2026, 1, 5, 0, 5)));
    // An invalid date never matches, even against a valid one.
    EXPECT_FALSE(cx_isSameDayWithDate1(QDateTime(), newYork(2026, 1, 4, 1)));
    const QString format = QStringLiteral("yyyy-MM-dd");
    EXPECT_EQ(cx_date(QStringLiteral("2016-03-01"), QStringLiteral("2016-03-02"), format), -1);
    EXPECT_EQ(cx_date(QStringLiteral("2016-03-02"), QStringLiteral("2016-03-02"), format), 0);
    EXPECT_EQ(cx_date(QStringLiteral("2016-03-03"), QStringLiteral("2016-03-02"), format), 1);
    // An unparsable first text compares as earlier (-1) rather than reporting an error.
    EXPECT_EQ(cx_date(QStringLiteral("x"), QStringLiteral("2016-03-02"), format), -1);
}

TEST_F(CXDateUtilsTest, ConvertsUnixTimeFromNumbersAndTexts)
{
    const QDateTime expected = QDateTime(QDate(2016, 3, 1), QTime(0, 0), QTimeZone::utc());
    EXPECT_EQ(cx_convertUnixTime(QVariant(1456790400)), expected);
    EXPECT_EQ(cx_convertUnixTime(QVariant(QStringLiteral("1456790400"))), expected);
    // Fractional seconds are kept: .5 adds 500 ms.
    EXPECT_EQ(cx_convertUnixTime(QJsonValue(1456790400.5)), expected.addMSecs(500));
    EXPECT_FALSE(cx_convertUnixTime(QVariant(QStringLiteral("soon"))).isValid());
    // Moments past what the clock can count are no dates.
    for (const double seconds : {1e300, -1e300, 1e17})
        EXPECT_FALSE(cx_convertUnixTime(QJsonValue(seconds)).isValid()) << seconds;
    // The range limit also holds for text: a huge value written in exponent form is refused like
    // the numeric ones.
    EXPECT_FALSE(cx_convertUnixTime(QVariant(QStringLiteral("1e300"))).isValid());
}

// One row per input number, giving the expected week and month name and a readable test name.
struct NameCase {
    const char* name;
    int number;
    const char* week;  // nullptr: no name
    const char* month; // nullptr: no name
};

class WeekAndMonthNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(WeekAndMonthNames, FollowTheGuideTables)
{
    // A null pointer in the row means the function must return a null QString, not merely an empty
    // one.
    const auto check = [](const QString& got, const char* want) {
        if (want)
            EXPECT_EQ(got, QString::fromUtf8(want));
        else
            EXPECT_TRUE(got.isNull()) << got.toStdString();
    };
    check(cx_getWeekForNumber(GetParam().number), GetParam().week);
    check(cx_getMonthForNumber(GetParam().number), GetParam().month);
}

// Week numbers 0 and 7 give the same name, and 8 gives the same name as 1, while negatives and 9
// and up give none; months accept only 1 to 12.
INSTANTIATE_TEST_SUITE_P(
    Numbers, WeekAndMonthNames,
    ::testing::Values(NameCase{"minus_one", -1, nullptr, nullptr}, NameCase{"zero", 0, "周日", nullptr},
                      NameCase{"one", 1, "周一", "一月"}, NameCase{"three", 3, "周三", "三月"},
                      NameCase{"seven", 7, "周日", "七月"}, NameCase{"eight", 8, "周一", "八月"},
                      NameCase{"nine", 9, nullptr, "九月"}, NameCase{"twelve", 12, nullptr, "十二月"},
                      NameCase{"thirteen", 13, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
