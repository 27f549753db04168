/*
 * Keeps programme reservations and their local reminders together, and shares programme pages. A
 * reservation is a store row plus a scheduled reminder that carries the programme's pid and cid in
 * its userInfo. Ordering adds both and takes the row back when scheduling fails. Cancelling
 * removes both and reschedules the reminders when the delete fails. restoreMissingReminders
 * rebuilds reminders for stored rows. Sharing opens the share sheet at once with a bundled
 * picture, or first downloads the given one; success or failure is then shown in an alert.
 */
#include "guide/reservations/DetailsSetting.h"

#include "helpers/AppConfigure.h"
#include "helpers/Utils.h"
#include "kit/AlertViewCompatibility.h"
#include "data/DBHelper.h"
#include "guide/reservations/ReminderScheduler.h"
#include "guide/reservations/ReservationRules.h"
#include "guide/reservations/ShareSheet.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StringTable.h"
#include "platform/image/ImageNamed.h"
#include "platform/image/ImageUrlLoader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

constexpr auto kAlertText = "alert_text";
constexpr auto kPid = "pid";
constexpr auto kCid = "cid";

// A reminder without these keys reads 0 for both, so it matches only a programme whose pid and cid
// are both 0.
bool sameProgramme(const LocalNotification& notification, const LiveProgram& program)
{
    // Ids are compared whole: a 32-bit reading would match unrelated programmes.
    const QVariantMap& info = notification.userInfo;
    return info.value(QLatin1String(kPid)).toLongLong() == qint64(program.pid)
        && info.value(QLatin1String(kCid)).toLongLong() == qint64(program.cid);
}

// Quality is scaled to Qt's 0 to 100 range: 0.8 gives 80. A null image gives empty bytes.
QByteArray jpegOf(const QImage& image, qreal quality)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", int(quality * 100));
    return bytes;
}

// Only success or failure shows an alert; any other outcome shows nothing.
void showResult(ShareSheet::Outcome outcome)
{
    const char* text = nullptr;
    if (outcome == ShareSheet::Outcome::Success)
        text = DetailsSetting::kShareSucceeded;
    else if (outcome == ShareSheet::Outcome::Failure)
        text = DetailsSetting::kShareFailed;
    if (!text)
        return;
    AlertViewCompatibility::instance().showSimpleAlertInViewController(
        nullptr, QString(), localizedString(QString::fromUtf8(text)),
        localizedString(QString::fromUtf8(DetailsSetting::kAlertButton)), QString(), {});
}

} // namespace

// The pid and cid go into userInfo as 64-bit values, which is how hasReminder and cancelReminders
// find this reminder later.
LocalNotification DetailsSetting::reminderFor(const LiveProgram& program)
{
    LocalNotification notification;
    notification.fireDate = ReservationRules::reminderFireDate(program.broadcast_time);
    notification.timeZone = DateFormatter::deviceTimeZone();
    notification.alertAction = localizedString(QString::fromUtf8(kReminderAction));
    notification.alertBody = ReservationRules::reminderBody(program.channel_name, program.pgm_name);
    notification.userInfo = QVariantMap{{QString::fromLatin1(kAlertText), notification.alertBody},
                                        {QString::fromLatin1(kPid), qint64(program.pid)},
                                        {QString::fromLatin1(kCid), qint64(program.cid)}};
    return notification;
}

bool DetailsSetting::orderLivePgmWithLivePgmInfos(const LiveProgram& program)
{
    // An unreadable broadcast start ends the order before anything is stored.
    if (!ReservationRules::broadcastStart(program.broadcast_time).isValid())
        return false;
    DBHelper& db = DBHelper::instance();
    const qint64 pid = qint64(program.pid);
    const qint64 cid = qint64(program.cid);
    // The reminder is scheduled only for a reservation the store holds.
    const bool storedBefore = db.fetchOrderPgmIsSaveWithPid(pid, cid, program.broadcast_time);
    // A row already there is not saved again. A failed save returns false with nothing scheduled.
    if (!storedBefore && !db.saveOneOrderLivePgmWithDatas(program))
        return false;
    // A reminder already waiting for the same programme and fire date counts as done, so repeating
    // an order does not add a second one.
    if (hasReminder(program))
        return true;
    // The scheduler's non-zero answer is taken as success.
    if (ReminderScheduler::instance().scheduleLocalNotification(reminderFor(program)) != 0)
        return true;
    // The reminder could not be kept: the reservation is taken back too, so the user is not told
    // of a reservation that would never remind. A row that was there before stays; the next
    // start gives it its reminder.
    if (!storedBefore)
        db.deleteOneOrderLivePgmWithPid(pid, cid);
    return false;
}

bool DetailsSetting::addLivePgmLocalNotifications(const LiveProgram& program)
{
    const LocalNotification notification = reminderFor(program);
    // This schedules without touching the store and without checking hasReminder first.
    if (!notification.fireDate.isValid())
        return false;
    return ReminderScheduler::instance().scheduleLocalNotification(notification) != 0;
}

// Both the same ids and the exact fire date are required; a reminder with the same ids at another
// fire date does not count.
bool DetailsSetting::hasReminder(const LiveProgram& program)
{
    const QDateTime fireDate = ReservationRules::reminderFireDate(program.broadcast_time);
    const QList<LocalNotification> waiting = ReminderScheduler::instance().scheduledLocalNotifications();
    return std::any_of(waiting.begin(), waiting.end(), [&](const LocalNotification& notification) {
        return sameProgramme(notification, program) && notification.fireDate == fireDate;
    });
}

int DetailsSetting::restoreMissingReminders()
{
    const QDateTime now = Scheduler::instance().currentDateTime();
    int restored = 0;
    for (const OrderedLivPgmPtr& order : DBHelper::instance().fetchAllOrderedLivePgms()) {
        // The programme is rebuilt from the stored row with only the fields reminderFor and
        // hasReminder read.
        LiveProgram program;
        program.pid = quint64(order->pid());
        program.cid = quint64(order->cid());
        program.channel_name = order->channel_name();
        program.pgm_name = order->pgm_name();
        program.broadcast_time = order->broadcast_time();
        // A reminder whose moment has passed was shown (or missed) already: not again.
        const QDateTime fireDate = ReservationRules::reminderFireDate(program.broadcast_time);
        if (!fireDate.isValid() || fireDate <= now || hasReminder(program))
            continue;
        // A failed schedule is skipped, so the count holds only the reminders actually added.
        if (ReminderScheduler::instance().scheduleLocalNotification(reminderFor(program)) != 0)
            ++restored;
    }
    return restored;
}

bool DetailsSetting::cancelOrderLivePrograms(const LiveProgram& program)
{
    // A pid of 0 is refused before anything is touched.
    if (program.pid == 0)
        return false;
    const qint64 pid = qint64(program.pid);
    const qint64 cid = qint64(program.cid);
    // Reminders are cancelled first. If any cancel fails, the reminders already cancelled have
    // been put back and the row is left as it was.
    const std::optional<QList<LocalNotification>> cancelled = cancelReminders(pid, cid);
    if (!cancelled)
        return false;
    // A delete the store refuses keeps the reservation, and its reminders come back with it.
    if (!DBHelper::instance().deleteOneOrderLivePgmWithPid(pid, cid)) {
        scheduleAgain(*cancelled);
        return false;
    }
    return true;
}

// Cancels every waiting reminder with this pid and cid and returns copies of them, so they can be
// rescheduled. A failed cancel reschedules the ones cancelled so far and returns nullopt. With no
// matching reminder, the result is an empty list, which still counts as success.
std::optional<QList<LocalNotification>> DetailsSetting::cancelReminders(qint64 pid, qint64 cid)
{
    ReminderScheduler& scheduler = ReminderScheduler::instance();
    QList<LocalNotification> cancelled;
    for (const LocalNotification& waiting : scheduler.scheduledLocalNotifications()) {
        // Ids are compared whole: a 32-bit reading would match unrelated programmes.
        if (waiting.userInfo.value(QLatin1String(kPid)).toLongLong() != pid
            || waiting.userInfo.value(QLatin1String(kCid)).toLongLong() != cid)
            continue;
        if (!scheduler.cancelLocalNotification(waiting.identifier)) {
            scheduleAgain(cancelled);
            return std::nullopt;
        }
        cancelled.append(waiting);
    }
    return cancelled;
}

// The scheduler's answers are not checked here.
void DetailsSetting::scheduleAgain(const QList<LocalNotification>& reminders)
{
    for (const LocalNotification& reminder : reminders)
        ReminderScheduler::instance().scheduleLocalNotification(reminder);
}

// A programme share needs non-blank content or a non-blank link; a title or image alone is not
// enough.
bool DetailsSetting::hasPgmShare(const QJsonObject& shareInfos)
{
    return !shareInfos.value(QLatin1String("content")).toString().trimmed().isEmpty()
        || !shareInfos.value(QLatin1String("pgm_url")).toString().trimmed().isEmpty();
}

bool DetailsSetting::hasWeiboShare(const QJsonObject& shareInfos)
{
    return !shareInfos.value(QLatin1String("wb_content")).toString().trimmed().isEmpty()
        || !shareInfos.value(QLatin1String("wb_url")).toString().trimmed().isEmpty();
}

void DetailsSetting::sharedPgmInfosInViewController(ViewController* controller, const QJsonObject& shareInfos)
{
    if (!hasPgmShare(shareInfos))
        return;
    shareWithPicture(shareInfos.value(QLatin1String("title")).toString(),
                     shareInfos.value(QLatin1String("content")).toString(),
                     shareInfos.value(QLatin1String("pgm_url")).toString(),
                     shareInfos.value(QLatin1String("image")).toString(), Repair::ProgrammeLink, controller);
}

void DetailsSetting::sharedWeiboUrlInViewController(ViewController* controller, const QJsonObject& shareInfos)
{
    if (!hasWeiboShare(shareInfos))
        return;
    shareWithPicture(shareInfos.value(QLatin1String("wb_title")).toString(),
                     shareInfos.value(QLatin1String("wb_content")).toString(),
                     shareInfos.value(QLatin1String("wb_url")).toString(),
                     shareInfos.value(QLatin1String("image")).toString(), Repair::None, controller);
}

// Without an image URL, the sheet opens at once with the given title and the bundled picture. With
// one, the sheet opens after the download, titled with the app's name rather than `title`. It uses
// the downloaded picture, or the bundled one when the result is null, and repairs a programme link
// only when the picture arrived. The controller is never passed on.
void DetailsSetting::shareWithPicture(const QString& title, const QString& text, const QString& url,
                                      const QString& image, Repair repair, ViewController* controller)
{
    const QImage fallback = imageNamed(QString::fromLatin1(kFallbackPicture));
    if (image.isEmpty()) {
        sharedWithTitle(title, text, url, fallback, controller);
        return;
    }
    // The setting object is made per use, so the download answers on the application's life.
    ImageUrlLoader::shared()->loadImage(
        QUrl(image), QCoreApplication::instance(), [text, url, fallback, repair](const QImage& picture) {
            const QString appName = Utils::appName();
            DetailsSetting setting;
            if (picture.isNull()) {
                setting.sharedWithTitle(appName, text, url, fallback, nullptr);
                return;
            }
            const QString link = repair == Repair::ProgrammeLink
                ? ReservationRules::repairProgrammeUrl(url, AppConfigure::appid())
                : url;
            setting.sharedWithTitle(appName, text, link, picture, nullptr);
        });
}

SheetShareContent DetailsSetting::shareContent(const QString& title, const QString& shareText, const QString& webUrl,
                                          const QImage& image)
{
    // A null text becomes an empty one, so neither the combined text nor the units carry a null
    // string.
    const QString text = shareText.isNull() ? QString(QLatin1String("")) : shareText;
    SheetShareContent content;
    // Six platforms are offered. WeChat session and Sina Weibo get no unit of their own below,
    // only the shared fields.
    content.platforms = {SharePlatform::WeChatSession, SharePlatform::WeChatTimeline, SharePlatform::QQ,
                         SharePlatform::SinaWeibo, SharePlatform::Mail, SharePlatform::Sms};
    // The shared fields carry the combined title, text and link as one text, together with the
    // JPEG.
    content.content = ReservationRules::combinedShareText(title, text, webUrl);
    content.defaultContent = QString(QLatin1String(""));
    content.jpeg = jpegOf(image, kJpegQuality);
    content.title = QString(QLatin1String(""));
    content.url = webUrl;
    content.description = QString::fromUtf8(kShareDescription);

    SharePlatformUnit timeline;
    timeline.platform = SharePlatform::WeChatTimeline;
    timeline.content = text;
    timeline.title = title;
    timeline.url = webUrl;
    // QQ copies the timeline's raw title, text and link, changing only the platform.
    SharePlatformUnit qq = timeline;
    qq.platform = SharePlatform::QQ;
    SharePlatformUnit mail;
    mail.platform = SharePlatform::Mail;
    mail.subject = QString::fromUtf8(kShareDescription);
    // Mail gets an HTML body built from the same three parts, under the share description as
    // subject.
    mail.content = ReservationRules::mailHtmlBody(title, text, webUrl);
    mail.isHtml = true;
    SharePlatformUnit sms;
    sms.platform = SharePlatform::Sms;
    sms.content = content.content;
    // SMS sends the combined text without the picture.
    sms.attachesImage = false;
    content.units = {timeline, qq, mail, sms};
    return content;
}

void DetailsSetting::sharedWithTitle(const QString& title, const QString& shareText, const QString& webUrl,
                                     const QImage& image, ViewController* /*the sheet presents itself*/)
{
    // With neither non-blank text nor a non-blank link, no sheet opens and no alert follows.
    if (shareText.trimmed().isEmpty() && webUrl.trimmed().isEmpty())
        return;
    // The outcome is reported by showResult, in an alert with no parent controller.
    ShareSheet::instance().showShareSheet(shareContent(title, shareText, webUrl, image), showResult);
}
