#include "guide/reservations/ReservationRules.h"

#include "helpers/DateUtils.h"

#include <QStringList>

namespace {

constexpr auto kBroadcastFormat = "yyyy-MM-dd HH:mm:ss";
constexpr auto kTwoNameBody = "《%1:%2》将在五分钟后开播，请注意收看!";
constexpr auto kOneNameBody = "《%1》将在五分钟后开播，请注意收看!";
constexpr auto kCombinedText = "【%1】 %2   %3  %4";
constexpr auto kAppIdName = "appid";
constexpr auto kNullValue = "null";

} // namespace

namespace ReservationRules {

QDateTime broadcastStart(const QString& broadcastTime)
{
    return localDateFromString(broadcastTime, QString::fromLatin1(kBroadcastFormat));
}

QDateTime reminderFireDate(const QString& broadcastTime)
{
    const QDateTime start = broadcastStart(broadcastTime);
    return start.isValid() ? start.addSecs(-kReminderLeadSeconds) : QDateTime();
}

bool canReserve(const QString& broadcastTime, const QDateTime& now)
{
    const QDateTime fire = reminderFireDate(broadcastTime);
    return fire.isValid() && fire > now;
}

QString reminderBody(const QString& channelName, const QString& programmeName)
{
    if (!channelName.isEmpty() && !programmeName.isEmpty())
        return QString::fromUtf8(kTwoNameBody).arg(channelName, programmeName);
    if (!programmeName.isEmpty())
        return QString::fromUtf8(kOneNameBody).arg(programmeName);
    return QString();
}

QString repairProgrammeUrl(const QString& url, const QString& appId)
{
    const qsizetype mark = url.indexOf(QLatin1Char('?'));
    if (mark < 0)
        return url;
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
    return combinedShareText(title.toHtmlEscaped(), text.toHtmlEscaped(), url.toHtmlEscaped());
}

} // namespace ReservationRules
