/*
 * Implements the date helpers by pairing a formatter fixed to the server's zone and locale with
 * the scheduler's clock. Reading, printing and day comparisons all go through
 * dateFormatterWithFormat or inServerZone, so the device's own zone never decides a server date.
 * Several functions only forward to their engine cx_ counterparts. currentCalendar is where now's
 * fields are computed, and dateOfToday and getCurrentWeekDate read them from it by key.
 */
#include "helpers/DateUtils.h"

#include "engine/CXDateUtils.h"
#include "platform/core/Scheduler.h"

namespace {

// The server's time pattern: getWeekDayFromDateString parses with it, and getCurrentWeekDate
// prints with it and then slices fields out at fixed positions.
constexpr auto kServerFormat = "yyyy-MM-dd HH:mm:ss";
// Days are stepped by adding seconds, so getCurrentWeekDate's offsets are whole multiples of this
// value.
constexpr qint64 kSecondsPerDay = 86400;

// Every current time in this file is read from the scheduler's clock rather than from the system
// clock.
QDateTime now()
{
    return Scheduler::instance().currentDateTime();
}

// The same moment with its fields expressed in the server's zone, so a later date() gives the
// server's calendar day.
QDateTime inServerZone(const QDateTime& date)
{
    return date.toTimeZone(DateFormatter::shanghaiTimeZone());
}

} // namespace

DateFormatter dateFormatterWithFormat(const QString& format)
{
    DateFormatter formatter;
    formatter.setLocale(DateFormatter::chineseLocale());
    formatter.setTimeZone(DateFormatter::shanghaiTimeZone());
    formatter.setDateFormat(format);
    return formatter;
}

QDateTime dateFromString(const QString& text, const QString& format)
{
    // The length check rejects texts without zero padding before the formatter sees them:
    // "2016-3-1 08:00:00" has 17 characters against the pattern's 19, so it gives an invalid date.
    if (text.isNull() || text.size() != format.size())
        return {};
    return dateFormatterWithFormat(format).dateFromString(text);
}

QDateTime localDateFromString(const QString& text, const QString& format)
{
    return dateFromString(text, format);
}

QString stringFromDate(const QDateTime& date, const QString& format)
{
    return dateFormatterWithFormat(format).stringFromDate(date);
}

QString stringFromDateString(const QString& text, const QString& format, const QString& toFormat)
{
    // No length check is applied here, so only the formatter decides whether the text parses.
    const QDateTime parsed = dateFormatterWithFormat(format).dateFromString(text);
    return parsed.isValid() ? stringFromDate(parsed, toFormat) : QString();
}

QDateTime localDate()
{
    return cx_localDate();
}

bool isSameDayWithDate1(const QDateTime& date1, const QDateTime& date2)
{
    if (!date1.isValid() || !date2.isValid())
        return false;
    // Both moments are moved into the server's zone first: 23:30 and 00:30 Shanghai time are
    // different days even when the device's zone puts them on one day.
    return inServerZone(date1).date() == inServerZone(date2).date();
}

QVariantMap currentCalendar()
{
    const QDateTime server = inServerZone(now());
    return {
        {QStringLiteral("year"), server.date().year()},
        {QStringLiteral("month"), server.date().month()},
        {QStringLiteral("day"), server.date().day()},
        {QStringLiteral("hour"), server.time().hour()},
        {QStringLiteral("minute"), server.time().minute()},
        {QStringLiteral("second"), server.time().second()},
        {QStringLiteral("weekDay"), server.date().dayOfWeek()},
    };
}

QString dateOfToday()
{
    // weekDay is Qt's dayOfWeek, Monday 1 to Sunday 7, which is the range getWeekForNumber maps.
    return getWeekForNumber(currentCalendar().value(QStringLiteral("weekDay")).toInt());
}

QString getWeekForNumber(int number)
{
    return cx_getWeekForNumber(number);
}

QString getMonthForNumber(int number)
{
    return cx_getMonthForNumber(number);
}

QString getWeekDayFromDateString(const QString& text)
{
    const QDateTime parsed = dateFromString(text, QString::fromLatin1(kServerFormat));
    if (!parsed.isValid())
        return {};
    return getWeekForNumber(inServerZone(parsed).date().dayOfWeek());
}

QList<WeekDay> getCurrentWeekDate()
{
    const QDateTime current = now();
    const QVariantMap today = currentCalendar();
    const int weekDay = today.value(QStringLiteral("weekDay")).toInt();
    const int dayOfMonth = today.value(QStringLiteral("day")).toInt();
    QList<WeekDay> days;
    days.reserve(7);
    for (int i = 1; i <= 7; ++i) {
        WeekDay day;
        // Each day i lies (i - weekDay) days from now: on a Wednesday (weekDay 3), i = 1 is two
        // days back and i = 7 is four days ahead, and each keeps now's time of day.
        day.date = stringFromDate(current.addSecs((i - weekDay) * kSecondsPerDay), QString::fromLatin1(kServerFormat));
        // The printed "yyyy-MM-dd HH:mm:ss" holds the year at 0..3, the month at 5..6 and the day
        // at 8..9; toInt drops the leading zero, so "03" becomes "3".
        const int year = day.date.mid(0, 4).toInt();
        const int month = day.date.mid(5, 2).toInt();
        const int dayNumber = day.date.mid(8, 2).toInt();
        day.year = QString::number(year);
        day.monthNum = QString::number(month);
        day.day = QString::number(dayNumber);
        day.month = getMonthForNumber(month);
        day.week = getWeekForNumber(i);
        day.weekNum = QString::number(i);
        // Only the day of the month is compared, but seven consecutive days never repeat a day of
        // the month, so just today matches.
        day.isCurrrentDay = dayNumber == dayOfMonth;
        days.append(day);
    }
    return days;
}

int date(const QString& date, const QString& otherDate, const QString& format)
{
    // Both texts are read in the server's zone with dateFromString's length check.
    return DateFormatter::compare(localDateFromString(date, format), localDateFromString(otherDate, format));
}

QString currentDateString()
{
    return cx_currentDateString();
}

QDateTime convertUnixTime(const QVariant& seconds)
{
    return cx_convertUnixTime(seconds);
}

QDateTime convertUnixTime(const QJsonValue& seconds)
{
    return cx_convertUnixTime(seconds);
}
