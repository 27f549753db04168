#pragma once

#include "guide/models/LiveProgram.h"
#include "guide/reservations/LocalNotification.h"
#include "guide/reservations/SheetShareContent.h"

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class ViewController;

// Reserves a programme (a stored reservation row and a reminder five minutes before the start,
// kept in step), cancels a reservation, and shares a programme, a Weibo item or any text
// through the share sheet. Holds no state: callers make one per use. Main thread only.
//
// Reminders go to ReminderScheduler, the sheet to ShareSheet; both are slots the app fills.
class DetailsSetting final {
public:
    static constexpr auto kReminderAction = "显示";
    static constexpr auto kShareDescription = "咔哒魔盒分享";
    static constexpr auto kShareSucceeded = "分享成功";
    static constexpr auto kShareFailed = "分享失败";
    static constexpr auto kAlertButton = "确定";
    static constexpr auto kFallbackPicture = "Icon";
    static constexpr qreal kJpegQuality = 0.8;

    // Stores the reservation and schedules its reminder, both or neither. A programme already
    // reserved at that start keeps its one row and one reminder. False, with nothing stored or
    // scheduled, when the broadcast time is not a full "yyyy-MM-dd HH:mm:ss", the row could not
    // be stored or the reminder could not be kept.
    bool orderLivePgmWithLivePgmInfos(const LiveProgram& program);
    // Schedules the reminder only; false when the broadcast time does not parse or the reminder
    // could not be kept.
    bool addLivePgmLocalNotifications(const LiveProgram& program);
    // At start: gives each stored reservation whose reminder still lies ahead the reminder it
    // lacks (a reminders file found damaged, or one written after its row by a run that ended
    // between the two); answers how many were scheduled.
    static int restoreMissingReminders();
    // Cancels every reminder of the programme on that channel and deletes one reservation row,
    // both or neither: false, changing nothing, for programme id 0, when a reminder's cancel
    // could not be kept or the store refused the delete.
    bool cancelOrderLivePrograms(const LiveProgram& program);
    // Cancels every waiting reminder of the programme on that channel and answers them; nothing
    // (and those cancelled before it waiting again) when one's cancel could not be kept.
    [[nodiscard]] static std::optional<QList<LocalNotification>> cancelReminders(qint64 pid, qint64 cid);
    // Schedules cancelled reminders again, when what they were cancelled for did not happen.
    static void scheduleAgain(const QList<LocalNotification>& reminders);

    // Whether a share dictionary has something to share, a text or a link: only then is its
    // share offered (a share without either would carry the app's name alone).
    [[nodiscard]] static bool hasPgmShare(const QJsonObject& shareInfos);
    [[nodiscard]] static bool hasWeiboShare(const QJsonObject& shareInfos);
    // Shares a programme from its "shares" dictionary ("image", "title", "content", "pgm_url").
    void sharedPgmInfosInViewController(ViewController* controller, const QJsonObject& shareInfos);
    // Shares a Weibo item ("image", "wb_title", "wb_content", "wb_url").
    void sharedWeiboUrlInViewController(ViewController* controller, const QJsonObject& shareInfos);
    // Opens the share sheet and reports its end in an alert; with neither a text nor a link there
    // is nothing to share and no sheet.
    void sharedWithTitle(const QString& title, const QString& shareText, const QString& webUrl, const QImage& image,
                         ViewController* controller);

    // The record handed to the sheet for these texts and picture.
    [[nodiscard]] static SheetShareContent shareContent(const QString& title, const QString& shareText,
                                                   const QString& webUrl, const QImage& image);
    // The reminder of a programme; its fire date is null when the broadcast time does not parse.
    [[nodiscard]] static LocalNotification reminderFor(const LiveProgram& program);

private:
    // A reminder of the programme at its start's moment waits already.
    [[nodiscard]] static bool hasReminder(const LiveProgram& program);
    enum class Repair { ProgrammeLink, None };
    void shareWithPicture(const QString& title, const QString& text, const QString& url, const QString& image,
                          Repair repair, ViewController* controller);
};
