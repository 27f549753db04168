/*
 * Implements the reservation rules as free functions over broadcast-time strings and a now passed
 * in by the caller, so no result reads a clock of its own. Every timing rule goes through
 * broadcastStart, and the reminder moment is that start less kReminderLeadSeconds.
 */
#include "guide/reservations/ReservationRules.h"

#include "helpers/DateUtils.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr auto kBroadcastFormat = "yyyy-MM-dd HH:mm:ss";
constexpr auto kTwoNameBody = "《%1:%2》将在五分钟后开播，请注意收看!";
constexpr auto kOneNameBody = "《%1》将在五分钟后开播，请注意收看!";
constexpr auto kCombinedText = "【%1】 %2   %3  %4";
constexpr auto kAppIdName = "appid";
constexpr auto kNullValue = "null";
constexpr auto kStartedRefusal = "该节目已开播，不能预约";
constexpr auto kSoonRefusal = "该节目即将开播，不能预约";
constexpr auto kNoStartRefusal = "该节目没有播出时间，不能预约";
// True whether the start has passed or not: the app may start just before the programme.
constexpr auto kMissedBody = "%1于 %2 开播";
constexpr auto kMissedUnnamed = "您预约的节目";
constexpr auto kMissedSameDay = "HH:mm";
constexpr auto kMissedOtherDay = "M月d日 HH:mm";
constexpr auto kDayFormat = "yyyy-MM-dd";

} // namespace

namespace ReservationRules {

QDateTime broadcastStart(const QString& broadcastTime)
{
    return localDateFromString(broadcastTime, QString::fromLatin1(kBroadcastFormat));
}

QDateTime reminderFireDate(const QString& broadcastTime)
{
    const QDateTime start = broadcastStart(broadcastTime);
    // Example: a start of 19:00:00 gives a reminder at 18:55:00. A time that does not parse stays
    // invalid and never becomes some early date.
    return start.isValid() ? start.addSecs(-kReminderLeadSeconds) : QDateTime();
}

bool canReserve(const QString& broadcastTime, const QDateTime& now)
{
    const QDateTime fire = reminderFireDate(broadcastTime);
    // Strict: at exactly 18:55:00 for a 19:00:00 start the programme can no longer be reserved.
    return fire.isValid() && fire > now;
}

QString refusalText(const QString& broadcastTime, const QDateTime& now)
{
    if (canReserve(broadcastTime, now))
        return QString();
    // This is reached only on refusal, so a valid start here is at most five minutes away or
    // already past. With a start of 19:00, now 18:57 gives the soon text and now 19:00 the started
    // text.
    const QDateTime start = broadcastStart(broadcastTime);
    if (!start.isValid())
        return QString::fromUtf8(kNoStartRefusal);
    return QString::fromUtf8(start <= now ? kStartedRefusal : kSoonRefusal);
}

QString reminderBody(const QString& channelName, const QString& programmeName)
{
    if (!channelName.isEmpty() && !programmeName.isEmpty())
        return QString::fromUtf8(kTwoNameBody).arg(channelName, programmeName);
    if (!programmeName.isEmpty())
        return QString::fromUtf8(kOneNameBody).arg(programmeName);
    return QString();
}

QString missedReminderText(const QString& reminderText, const QDateTime& fireDate, const QDateTime& now)
{
    // Takes the first 《…》 span with its brackets, so a two-name body yields both names inside one
    // pair of brackets.
    static const QRegularExpression names(QStringLiteral("\u300A[^\u300B]*\u300B"));
    const QRegularExpressionMatch named = names.match(reminderText);
    const QString programme = named.hasMatch() ? named.captured(0) : QString::fromUtf8(kMissedUnnamed);
    // The start is rebuilt from the fire date. The day test compares calendar-day strings, so
    // 23:59 and 00:01 of the next day count as different days.
    const QDateTime start = fireDate.addSecs(kReminderLeadSeconds);
    const bool today = stringFromDate(start, QString::fromLatin1(kDayFormat)) == stringFromDate(now, QString::fromLatin1(kDayFormat));
    return QString::fromUtf8(kMissedBody)
        .arg(programme, stringFromDate(start, QString::fromUtf8(today ? kMissedSameDay : kMissedOtherDay)));
}

QString repairProgrammeUrl(const QString& url, const QString& appId)
{
    const qsizetype mark = url.indexOf(QLatin1Char('?'));
    if (mark < 0)
        return url;
    // Example: "p?a=1&appid=null&b=2" with appId "7" gives "p?a=1&b=2&appid=7". A pair is broken
    // only when it splits into exactly two parts, so a bare "appid" is left alone, and any value
    // containing "null" counts.
    const QStringList pairs = url.mid(mark + 1).split(QLatin1Char('&'));
    QString broken;
    for (const QString& pair : pairs) {
        const QStringList parts = pair.split(QLatin1Char('='));
        if (parts.size() == 2 && parts.at(0) == QLatin1String(kAppIdName)
            && (parts.at(1).isEmpty() || parts.at(1).contains(QLatin1String(kNullValue)))) {
            broken = pair;
            break;
        }
    }
    if (broken.isNull())
        return url;
    QString query;
    // Every pair equal to the broken one is dropped, duplicates included, and the rest keep their
    // order.
    for (const QString& pair : pairs) {
        if (pair != broken)
            query += pair + QLatin1Char('&');
    }
    query += QLatin1String(kAppIdName) + QLatin1Char('=') + appId;
    return url.left(mark + 1) + query;
}

QString combinedShareText(const QString& title, const QString& text, const QString& url)
{
    return QString::fromUtf8(kCombinedText).arg(title, text, url, QString());
}

QString mailHtmlBody(const QString& title, const QString& text, const QString& url)
{
    // Escaping happens before the texts are combined, so the template's own characters pass
    // through as they are.
    return combinedShareText(title.toHtmlEscaped(), text.toHtmlEscaped(), url.toHtmlEscaped());
}

} // namespace ReservationRules
