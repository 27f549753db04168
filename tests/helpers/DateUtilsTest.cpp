/*
 * Tests the DateUtils functions that move between server time strings, read in Shanghai time
 * (UTC+8), and QDateTime values, while the test process runs in New York. Each test fixes "now" by
 * setting Scheduler's virtual wall start to a UTC moment. Parsing, printing, the week strip, the
 * calendar fields and the comparisons are all checked in the server's zone. currentDateString is
 * the one exception, and it follows the device's clock.
 */
#include "helpers/DateUtils.h"
#include "platform/core/Scheduler.h"
#include "tests/support/TestSupport.h"

#include <QTimeZone>

namespace {

// This is the server's format, 19 characters long. Strings of any other length fail to parse.
const QString kServerFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Tests run in New York; the server's dates are in Shanghai (UTC+8).
class DateUtilsTest : public corvex::test::AppTest {
protected:
    // Everything that reads "now" in DateUtils sees the moment given here, taken as UTC.
    static void setNowUtc(int y, int m, int d, int h, int min = 0)
    {
        Scheduler::instance().setVirtualWallStart(
            QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone::utc()).toMSecsSinceEpoch());
    }
};

// "2016-3-1 08:00:00" is two characters short of the pattern and is rejected, as are an empty
// string and "0x" in the seconds. 08:00 in Shanghai is 00:00 UTC.
TEST_F(DateUtilsTest, ParsesServerTimesOfExactlyThePatternsLength)
{
    EXPECT_FALSE(dateFromString(QStringLiteral("2016-3-1 08:00:00"), kServerFormat).isValid());
    EXPECT_FALSE(dateFromString(QString(), kServerFormat).isValid());
    EXPECT_FALSE(dateFromString(QStringLiteral("2016-03-01 08:00:0x"), kServerFormat).isValid());
    const QDateTime date = dateFromString(QStringLiteral("2016-03-01 08:00:00"), kServerFormat);
    EXPECT_EQ(date, QDateTime(QDate(2016, 3, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(localDateFromString(QStringLiteral("2016-03-01 08:00:00"), kServerFormat), date);
}

// stringFromDate gives a null string for an invalid date. stringFromDateString gives null when its
// input does not parse in the first format.
TEST_F(DateUtilsTest, PrintsInTheServerZoneWhateverRanBefore)
{
    const QDateTime midnightUtc(QDate(2016, 3, 1), QTime(0, 0), QTimeZone::utc());
    // No parse has happened in this test: printing is already in the server's zone.
    EXPECT_EQ(stringFromDate(midnightUtc, kServerFormat), QStringLiteral("2016-03-01 08:00:00"));
    (void)dateFromString(QStringLiteral("2016-03-01 08:00:00"), kServerFormat);
    EXPECT_EQ(stringFromDate(midnightUtc, kServerFormat), QStringLiteral("2016-03-01 08:00:00"));
    EXPECT_EQ(stringFromDate(midnightUtc, QStringLiteral("MMM EEE")), QString::fromUtf8("3月 周二"));
    EXPECT_TRUE(stringFromDate(QDateTime(), kServerFormat).isNull());
    EXPECT_EQ(stringFromDateString(QStringLiteral("2016-03-01 08:00:00"), kServerFormat, QStringLiteral("MM.dd HH:mm")),
              QStringLiteral("03.01 08:00"));
    EXPECT_TRUE(stringFromDateString(QStringLiteral("soon"), kServerFormat, QStringLiteral("HH")).isNull());
}

TEST_F(DateUtilsTest, WeekDayOfAServerTime)
{
    // 2016-03-06 was a Sunday; 23:30 in Shanghai is still Sunday although it is Sunday morning in New York.
    EXPECT_EQ(getWeekDayFromDateString(QStringLiteral("2016-03-06 23:30:00")), QString::fromUtf8("周日"));
    EXPECT_EQ(getWeekDayFromDateString(QStringLiteral("2016-03-07 00:30:00")), QString::fromUtf8("周一"));
    EXPECT_TRUE(getWeekDayFromDateString(QStringLiteral("2016-3-7 00:30:00")).isNull());
}

// 03:00 UTC on 2026-01-05 is Monday 11:00 in Shanghai, so day is 5, hour 11 and weekDay 1.
// currentDateString instead shows New York's Sunday 22:00.
TEST_F(DateUtilsTest, CalendarIsTheServersDay)
{
    // Sunday 2026-01-04 22:00 in New York is Monday 11:00 in Shanghai.
    setNowUtc(2026, 1, 5, 3);
    const QVariantMap fields = currentCalendar();
    EXPECT_EQ(fields.value(QStringLiteral("day")).toInt(), 5);
    EXPECT_EQ(fields.value(QStringLiteral("hour")).toInt(), 11);
    EXPECT_EQ(fields.value(QStringLiteral("weekDay")).toInt(), 1);
    EXPECT_EQ(dateOfToday(), QString::fromUtf8("周一"));
    EXPECT_EQ(currentDateString(), QStringLiteral("20260104220000")); // the device's own clock
}

// Describes one week strip: the moment to fix as now, the Monday the strip must start on, and the
// index of the record marked as today.
struct WeekCase {
    const char* name;
    QDateTime nowUtc;
    const char* monday;   // date of the first record
    int todayIndex;       // 0-based index of the record marked as today
};

class WeekStrip : public DateUtilsTest, public ::testing::WithParamInterface<WeekCase> {};

// The strip runs from Monday to Sunday, with weekNum going 1 to 7. A Sunday is therefore index 6,
// not 0.
TEST_P(WeekStrip, HasSevenDaysFromMondayWithTodayMarked)
{
    Scheduler::instance().setVirtualWallStart(GetParam().nowUtc.toMSecsSinceEpoch());
    const QList<WeekDay> days = getCurrentWeekDate();
    ASSERT_EQ(days.size(), 7);
    const char* names[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    const QDate monday = QDate::fromString(QString::fromLatin1(GetParam().monday), Qt::ISODate);
    for (int i = 0; i < 7; ++i) {
        const WeekDay& day = days.at(i);
        const QDate expected = monday.addDays(i);
        EXPECT_EQ(day.date.left(10), expected.toString(Qt::ISODate)) << i;
        EXPECT_EQ(day.year, QString::number(expected.year()));
        EXPECT_EQ(day.monthNum, QString::number(expected.month()));
        EXPECT_EQ(day.day, QString::number(expected.day()));
        EXPECT_EQ(day.month, getMonthForNumber(expected.month()));
        EXPECT_EQ(day.week, QString::fromUtf8(names[i]));
        EXPECT_EQ(day.weekNum, QString::number(i + 1));
        EXPECT_EQ(day.isCurrrentDay, i == GetParam().todayIndex) << i;
    }
    // Each record keeps now's time of day in the server's zone.
    EXPECT_EQ(days.at(GetParam().todayIndex).date, stringFromDate(GetParam().nowUtc, kServerFormat));
}

// In the new_year case, 12:00 UTC is 20:00 on Wednesday 2025-12-31 in Shanghai, so Monday is
// 2025-12-29 and today is index 2. The sunday case starts on 2016-02-29, which exists because 2016
// is a leap year.
INSTANTIATE_TEST_SUITE_P(
    Days, WeekStrip,
    ::testing::Values(
        // Sunday 2016-03-06 12:00 in Shanghai: the strip starts six days back.
        WeekCase{"sunday", QDateTime(QDate(2016, 3, 6), QTime(4, 0), QTimeZone::utc()), "2016-02-29", 6},
        // Monday 2016-03-07 10:00 in Shanghai, still Sunday evening in New York.
        WeekCase{"monday_in_shanghai_sunday_in_new_york", QDateTime(QDate(2016, 3, 7), QTime(2, 0), QTimeZone::utc()),
                 "2016-03-07", 0},
        // A week across a month and a year end.
        WeekCase{"new_year", QDateTime(QDate(2025, 12, 31), QTime(12, 0), QTimeZone::utc()), "2025-12-29", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// isSameDayWithDate1 is false when either date is invalid. date() returns -1, 0 or 1 when its
// first time is earlier than, equal to or later than its second.
TEST_F(DateUtilsTest, SameDayAndComparisonInTheServerZone)
{
    const QTimeZone shanghai(QByteArrayLiteral("Asia/Shanghai"));
    EXPECT_TRUE(isSameDayWithDate1(QDateTime(QDate(2016, 3, 1), QTime(0, 10), shanghai),
                                   QDateTime(QDate(2016, 3, 1), QTime(23, 50), shanghai)));
    EXPECT_FALSE(isSameDayWithDate1(QDateTime(QDate(2016, 3, 1), QTime(23, 50), shanghai),
                                    QDateTime(QDate(2016, 3, 2), QTime(0, 10), shanghai)));
    EXPECT_FALSE(isSameDayWithDate1(QDateTime(), QDateTime(QDate(2016, 3, 1), QTime(0, 10), shanghai)));
    EXPECT_EQ(date(QStringLiteral("2016-03-01 08:00:00"), QStringLiteral("2016-03-01 09:00:00"), kServerFormat), -1);
    EXPECT_EQ(date(QStringLiteral("2016-03-01 09:00:00"), QStringLiteral("2016-03-01 09:00:00"), kServerFormat), 0);
    EXPECT_EQ(date(QStringLiteral("2016-03-01 10:00:00"), QStringLiteral("2016-03-01 09:00:00"), kServerFormat), 1);
}

} // namespace
