#include "platform/core/DateFormatter.h"

namespace {

// One run of a pattern letter in the phone's pattern language, as Qt writes it.
QString qtRun(QChar letter, qsizetype count)
{
    switch (letter.unicode()) {
    case 'y':
        return count == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    case 'M':
    case 'L':
        return QString(qMin<qsizetype>(count, 4), QLatin1Char('M'));
    case 'd':
        return QString(qMin<qsizetype>(count, 2), QLatin1Char('d'));
    case 'E':
    case 'c':
    case 'e':
        return count >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
    case 'H':
    case 'h':
    case 'm':
    case 's':
        return QString(qMin<qsizetype>(count, 2), letter);
    case 'k':
        return QString(qMin<qsizetype>(count, 2), QLatin1Char('H'));
    case 'S':
        return QStringLiteral("zzz");
    case 'a':
        return QStringLiteral("AP");
    case 'z':
    case 'Z':
    case 'v':
    case 'V':
    case 'x':
    case 'X':
    case 'O':
        return QStringLiteral("t");
    default:
        // A letter Qt has no field for stays as quoted text rather than becoming a Qt field.
        return QLatin1Char('\'') + QString(count, letter) + QLatin1Char('\'');
    }
}

} // namespace

DateFormatter::DateFormatter()
    : m_locale(QLocale::system())
    , m_zone(deviceTimeZone())
{
}

void DateFormatter::setDateFormat(const QString& pattern)
{
    m_pattern = pattern;
    m_qtPattern = qtPattern(pattern);
}

QString DateFormatter::qtPattern(const QString& pattern)
{
    QString out;
    qsizetype i = 0;
    const qsizetype n = pattern.size();
    while (i < n) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            // Quoted text, with '' for a quote, is written the same way in both languages.
            qsizetype j = i + 1;
            while (j < n) {
                if (pattern.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < n && pattern.at(j + 1) == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += pattern.mid(i, qMin(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) {
            qsizetype j = i;
            while (j < n && pattern.at(j) == c)
                ++j;
            out += qtRun(c, j - i);
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QDateTime DateFormatter::dateFromString(const QString& text) const
{
    if (text.isNull())
        return {};
    // Parse the fields alone and place them in the formatter's zone afterwards: parsing in the
    // process's zone would lose wall-clock times that fall into its daylight-saving gap.
    const QDateTime fields = m_locale.toDateTime(text, m_qtPattern);
    if (!fields.date().isValid() || !fields.time().isValid())
        return {};
    const QDateTime placed(fields.date(), fields.time(), m_zone);
    if (placed.isValid())
        return placed;
    // A wall-clock time skipped by a daylight-saving change: read it with the offset in force
    // just before the change, which lands past the gap as a phone would.
    const QDateTime asUtc(fields.date(), fields.time(), QTimeZone::utc());
    return asUtc.addSecs(-m_zone.offsetFromUtc(asUtc.addDays(-1))).toTimeZone(m_zone);
}

QString DateFormatter::stringFromDate(const QDateTime& date) const
{
    if (!date.isValid())
        return {};
    return m_locale.toString(date.toTimeZone(m_zone), m_qtPattern);
}

QTimeZone DateFormatter::shanghaiTimeZone()
{
    static const QTimeZone zone(QByteArrayLiteral("Asia/Shanghai"));
    return zone.isValid() ? zone : QTimeZone(8 * 3600);
}

QLocale DateFormatter::chineseLocale()
{
    return QLocale(QLocale::Chinese, QLocale::China);
}

QTimeZone DateFormatter::deviceTimeZone()
{
    return QTimeZone::systemTimeZone();
}

int DateFormatter::compare(const QDateTime& first, const QDateTime& second)
{
    if (!first.isValid() || !second.isValid())
        return first.isValid() ? 1 : (second.isValid() ? -1 : 0);
    const qint64 a = first.toMSecsSinceEpoch();
    const qint64 b = second.toMSecsSinceEpoch();
    return a < b ? -1 : (a > b ? 1 : 0);
}
