/*
 * Wraps DateFormatter and the scheduler's clock into free functions for parsing, printing and
 * comparing dates and for naming week days and months. Parsing and printing build a fresh
 * formatter from the pattern on each call, so no formatter state is shared between calls. Every
 * reading of now goes through the one helper below, so a scheduler whose clock is moved elsewhere
 * moves every function here together. Calendar fields and week-day names are taken after
 * converting to the device's zone, so one moment can give different days on devices in different
 * zones.
 */
#include "engine/CXDateUtils.h"

#include "engine/CXStringUtils.h"
#include "platform/core/LenientNumber.h"
#include "platform/core/Scheduler.h"

#include <QTimeZone>

#include <cmath>
#include <limits>

namespace {

constexpr auto kServerFormat = "yyyy-MM-dd HH:mm:ss";
// Fourteen digits with no separators, so ids compared as plain text fall in time order.
constexpr auto kLocalIdFormat = "yyyyMMddHHmmss";

QDateTime now()
{
    return Scheduler::instance().currentDateTime();
}

} // namespace

DateFormatter cx_dateFormatterWithFormat(const QString& format)
{
    DateFormatter formatter;
    formatter.setDateFormat(format);
    return formatter;
}

QDateTime cx_dateFromString(const QString& text, const QString& format)
{
    return cx_dateFormatterWithFormat(format).dateFromString(text);
}

QDateTime cx_localDateFromString(const QString& text, const QString& format)
{
    return cx_dateFromString(text, format);
}

QString cx_stringFromDate(const QDateTime& date, const QString& format)
{
    return cx_dateFormatterWithFormat(format).stringFromDate(date);
}

QString cx_stringFromDateString(const QString& text, const QString& format, const QString& toFormat)
{
    const QDateTime date = cx_dateFromString(text, format);
    return date.isValid() ? cx_stringFromDate(date, toFormat) : QString();
}

QDateTime cx_localDate()
{
    const QDateTime current = now();
    // The offset is taken for this moment, so daylight-saving changes are followed. With an offset
    // of 28800 seconds, a moment at 12:00 UTC comes back labelled 20:00 UTC, whose fields match
    // the local wall clock.
    const int offset = DateFormatter::deviceTimeZone().offsetFromUtc(current);
    return current.toUTC().addSecs(offset);
}

bool cx_isSameDayWithDate1(const QDateTime& date1, const QDateTime& date2)
{
    if (!date1.isValid() || !date2.isValid())
        return false;
    // Both dates are moved into the same zone before their calendar dates are compared, so whether
    // two moments share a day depends on the device's zone.
    const QTimeZone zone = DateFormatter::deviceTimeZone();
    return date1.toTimeZone(zone).date() == date2.toTimeZone(zone).date();
}

QVariantMap cx_currentCalendar()
{
    const QDateTime local = now().toTimeZone(DateFormatter::deviceTimeZone());
    return {
        {QStringLiteral("year"), local.date().year()},
        {QStringLiteral("month"), local.date().month()},
        {QStringLiteral("day"), local.date().day()},
        {QStringLiteral("hour"), local.time().hour()},
        {QStringLiteral("minute"), local.time().minute()},
        {QStringLiteral("second"), local.time().second()},
        {QStringLiteral("weekDay"), local.date().dayOfWeek()},
    };
}

QString cx_dateOfToday()
{
    return cx_getWeekForNumber(cx_currentCalendar().value(QStringLiteral("weekDay")).toInt());
}

QString cx_getWeekForNumber(int number)
{
    static const char* const kNames[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    // 8 and 0 are taken as the wrap-around neighbours of the Monday-to-Sunday count, so a count
    // one past either end still names a day.
    if (number == 8)
        number = 1;
    else if (number == 0)
        number = 7;
    if (number < 1 || number > 7)
        return {};
    return QString::fromUtf8(kNames[number - 1]);
}

QString cx_getMonthForNumber(int number)
{
    static const char* const kNames[] = {"一月", "二月", "三月", "四月", "五月", "六月",
                                         "七月", "八月", "九月", "十月", "十一月", "十二月"};
    if (number < 1 || number > 12)
        return {};
    return QString::fromUtf8(kNames[number - 1]);
}

QString cx_getWeekDayFromDateString(const QString& text)
{
    const QDateTime date = cx_dateFromString(text, QString::fromLatin1(kServerFormat));
    if (!date.isValid())
        return {};
    return cx_getWeekForNumber(date.toTimeZone(DateFormatter::deviceTimeZone()).date().dayOfWeek());
}

int cx_date(const QString& date, const QString& otherDate, const QString& format)
{
    return DateFormatter::compare(cx_localDateFromString(date, format), cx_localDateFromString(otherDate, format));
}

QString cx_currentDateString()
{
    return cx_stringFromDate(now(), QString::fromLatin1(kLocalIdFormat));
}

QDateTime cx_convertUnixTime(const QVariant& seconds)
{
    double value = 0.0;
    // Texts and byte arrays go through the lenient number reader. Any other variant that does not
    // convert to a double gives no date.
    if (seconds.typeId() == QMetaType::QString || seconds.typeId() == QMetaType::QByteArray) {
        value = cx_numberValue(seconds.toString());
    } else {
        bool ok = false;
        value = seconds.toDouble(&ok);
        if (!ok)
            return {};
    }
    if (!std::isfinite(value))
        return {};
    // A moment past what the clock can count (a server's 1e300) is no date at all.
    const qint64 msecs = LenientNumber::clampedInt64(std::round(value * 1000.0));
    // Seconds become milliseconds rounded to the nearest, so 1.5 gives 1500 and 0.0004 gives 0. A
    // result at either end of the 64-bit range counts as clamped and is rejected.
    if (msecs == std::numeric_limits<qint64>::max() || msecs == std::numeric_limits<qint64>::min())
        return {};
    return QDateTime::fromMSecsSinceEpoch(msecs);
}

QDateTime cx_convertUnixTime(const QJsonValue& seconds)
{
    return cx_convertUnixTime(seconds.toVariant());
}
