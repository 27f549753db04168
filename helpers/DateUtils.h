#pragma once

#include "helpers/WeekDay.h"
#include "platform/core/DateFormatter.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The application's date helpers. Dates of the content server (programme times, the guide's
// days, the server-corrected time) are read and printed in its zone: "Asia/Shanghai", locale
// "zh_CN", whatever the phone's zone. "Now" is the scheduler's clock; an invalid QDateTime
// stands for "no date".

// A formatter in the server's zone and locale with the pattern set.
[[nodiscard]] DateFormatter dateFormatterWithFormat(const QString& format);
// The text read in the server's zone; invalid when the text is null, not exactly as long as
// the pattern ("2016-3-1 08:00:00" against "yyyy-MM-dd HH:mm:ss") or does not parse.
[[nodiscard]] QDateTime dateFromString(const QString& text, const QString& format);
[[nodiscard]] QDateTime localDateFromString(const QString& text, const QString& format);
// The date printed in the server's zone; null for an invalid date.
[[nodiscard]] QString stringFromDate(const QDateTime& date, const QString& format);
// The text read with one pattern and printed with another, both in the server's zone; null
// when it does not parse.
[[nodiscard]] QString stringFromDateString(const QString& text, const QString& format, const QString& toFormat);

// Now moved by the device zone's offset from GMT: its UTC fields read as the local wall clock.
[[nodiscard]] QDateTime localDate();
// Same calendar day in the server's zone; false when either date is missing.
[[nodiscard]] bool isSameDayWithDate1(const QDateTime& date1, const QDateTime& date2);
// Now's fields in the server's zone: "year", "month", "day", "hour", "minute", "second",
// "weekDay" (Monday 1 to Sunday 7).
[[nodiscard]] QVariantMap currentCalendar();
// Today's week-day name in the server's zone.
[[nodiscard]] QString dateOfToday();
// 1..7 -> "周一".."周日"; 8 counts as 1 and 0 as 7; anything else gives a null string.
[[nodiscard]] QString getWeekForNumber(int number);
// 1..12 -> "一月".."十二月"; anything else gives a null string.
[[nodiscard]] QString getMonthForNumber(int number);
// The week-day name of a "yyyy-MM-dd HH:mm:ss" server time; null when it does not parse.
[[nodiscard]] QString getWeekDayFromDateString(const QString& text);
// The seven days of the current week in the server's zone, Monday first, today marked.
[[nodiscard]] QList<WeekDay> getCurrentWeekDate();
// -1, 0 or 1 as the first text's moment is before, equal to or after the second's; a text
// that does not parse orders before every date.
[[nodiscard]] int date(const QString& date, const QString& otherDate, const QString& format);
// Now as "yyyyMMddHHmmss" in the device's zone.
[[nodiscard]] QString currentDateString();
// The moment that many seconds after 1970-01-01 00:00 GMT; invalid when not numeric.
[[nodiscard]] QDateTime convertUnixTime(const QVariant& seconds);
[[nodiscard]] QDateTime convertUnixTime(const QJsonValue& seconds);
