#pragma once

#include <QDateTime>
#include <QString>

// The reservation and sharing rules the guide's screens apply in one way: when a programme may
// still be reserved, when its reminder fires and what it says, and the texts handed to the
// share sheet. Pure functions.
namespace ReservationRules {

// A reminder comes this long before the start.
inline constexpr qint64 kReminderLeadSeconds = 300;

// The start of a "yyyy-MM-dd HH:mm:ss" broadcast time read in Beijing time; invalid when the
// text is not exactly in that form.
[[nodiscard]] QDateTime broadcastStart(const QString& broadcastTime);
// The reminder's moment: the start less five minutes; invalid when the start is.
[[nodiscard]] QDateTime reminderFireDate(const QString& broadcastTime);
// A programme can be reserved only while its reminder still lies ahead (strictly).
[[nodiscard]] bool canReserve(const QString& broadcastTime, const QDateTime& now);
// Why a showing can no longer be reserved, for the user: it has started, it starts within the
// reminder's lead, or its start is unknown. Empty while it can be reserved. A screen asks at the
// tap, since the showing may have started while its reserve button was on screen.
[[nodiscard]] QString refusalText(const QString& broadcastTime, const QDateTime& now);
// The reminder's text: both names, the programme's alone, or empty.
[[nodiscard]] QString reminderBody(const QString& channelName, const QString& programmeName);
// What a reminder that came due while the app was closed says instead: the names of its text
// ("《CCTV-1:新闻联播》", else "您预约的节目") and when the programme starts, in Beijing time
// ("…于 19:00 开播", with the day when that is not today), in words that hold whether the start
// has passed or not (the app may come up between the reminder and the start). The start is the
// fire date plus the reminder's lead.
[[nodiscard]] QString missedReminderText(const QString& reminderText, const QDateTime& fireDate, const QDateTime& now);

// A programme link whose "appid" pair is empty or "null" gets the app's id at its end, the other
// pairs keeping their order; any other link is returned unchanged.
[[nodiscard]] QString repairProgrammeUrl(const QString& url, const QString& appId);
// "【title】 text   url  " (an absent text counts as empty).
[[nodiscard]] QString combinedShareText(const QString& title, const QString& text, const QString& url);
// The mail body: the combined text with the server's texts escaped for HTML.
[[nodiscard]] QString mailHtmlBody(const QString& title, const QString& text, const QString& url);

} // namespace ReservationRules
