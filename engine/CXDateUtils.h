#pragma once

#include "platform/core/DateFormatter.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The engine's date helpers: every one of them works in the device's locale and time zone.
// "Now" is the scheduler's clock. An invalid QDateTime stands for "no date".

// A formatter with the device's locale and zone and the pattern set.
[[nodiscard]] DateFormatter cx_dateFormatterWithFormat(const QString& format);
// The text read with the pattern in the device's zone; invalid when it does not parse.
[[nodiscard]] QDateTime cx_dateFromString(const QString& text, const QString& format);
[[nodiscard]] QDateTime cx_localDateFromString(const QString& text, const QString& format);
// The date printed in the device's zone; null for an invalid date.
[[nodiscard]] QString cx_stringFromDate(const QDateTime& date, const QString& format);
// The text read with one pattern and printed with another; null when it does not parse.
[[nodiscard]] QString cx_stringFromDateString(const QString& text, const QString& format, const QString& toFormat);

// Now moved by the device zone's offset from GMT: its UTC fields read as the local wall clock.
[[nodiscard]] QDateTime cx_localDate();
// Same day, month and year in the device's calendar; false when either date is missing.
[[nodiscard]] bool cx_isSameDayWithDate1(const QDateTime& date1, const QDateTime& date2);
// Now's fields in the device's calendar: "year", "month", "day", "hour", "minute", "second",
// "weekDay" (Monday 1 to Sunday 7).
[[nodiscard]] QVariantMap cx_currentCalendar();
// Today's week-day name ("周一" ...).
[[nodiscard]] QString cx_dateOfToday();
// 1..7 -> "周一".."周日"; 8 counts as 1 and 0 as 7; anything else gives a null string.
[[nodiscard]] QString cx_getWeekForNumber(int number);
// 1..12 -> "一月".."十二月"; anything else gives a null string.
[[nodiscard]] QString cx_getMonthForNumber(int number);
// The week-day name of a "yyyy-MM-dd HH:mm:ss" text; null when it does not parse.
[[nodiscard]] QString cx_getWeekDayFromDateString(const QString& text);
// -1, 0 or 1 as the first text's moment is before, equal to or after the second's. A text that
// does not parse orders before every date; two such texts are the same.
[[nodiscard]] int cx_date(const QString& date, const QString& otherDate, const QString& format);
// Now as "yyyyMMddHHmmss" in the device's zone (the local id of a new remote).
[[nodiscard]] QString cx_currentDateString();
// The moment that many seconds after 1970-01-01 00:00 GMT (a number or a numeric text);
// invalid when the value is not numeric.
[[nodiscard]] QDateTime cx_convertUnixTime(const QVariant& seconds);
[[nodiscard]] QDateTime cx_convertUnixTime(const QJsonValue& seconds);
