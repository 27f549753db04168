#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

// Turns dates into text and back with a locale, a time zone and a pattern in the phone's date
// pattern language ("yyyy-MM-dd HH:mm:ss", "EEE", "a"), which callers and the server use.
// Starts with the device's locale and time zone.
class DateFormatter final {
public:
    DateFormatter();

    [[nodiscard]] QLocale locale() const { return m_locale; }
    void setLocale(const QLocale& locale) { m_locale = locale; }
    [[nodiscard]] QTimeZone timeZone() const { return m_zone; }
    void setTimeZone(const QTimeZone& zone) { m_zone = zone; }
    void setDateFormat(const QString& pattern);

    // The moment the text names as a wall-clock time of the formatter's zone; invalid when the
    // text does not match the pattern.
    [[nodiscard]] QDateTime dateFromString(const QString& text) const;
    // The moment printed in the formatter's zone; a null string for an invalid date.
    [[nodiscard]] QString stringFromDate(const QDateTime& date) const;

    // The Qt form of a date pattern ("EEE" -> "ddd", "a" -> "AP", "SSS" -> "zzz", "Z" -> "t").
    [[nodiscard]] static QString qtPattern(const QString& pattern);

    // -1, 0 or 1 as first is before, at or after second. A missing (invalid) date orders before
    // every date; two missing dates are the same.
    [[nodiscard]] static int compare(const QDateTime& first, const QDateTime& second);

    // The content server's zone and the device's.
    [[nodiscard]] static QTimeZone shanghaiTimeZone();
    [[nodiscard]] static QLocale chineseLocale();
    [[nodiscard]] static QTimeZone deviceTimeZone();

private:
    QLocale m_locale;
    QTimeZone m_zone;
    QString m_pattern;
    QString m_qtPattern;
};
