#include "guide/reservations/DetailsSetting.h"

#include "helpers/AppConfigure.h"
#include "helpers/Utils.h"
#include "kit/AlertViewCompatibility.h"
#include "data/DBHelper.h"
#include "guide/reservations/ReminderScheduler.h"
#include "guide/reservations/ReservationRules.h"
#include "guide/reservations/ShareSheet.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/StringTable.h"
#include "platform/image/ImageNamed.h"
#include "platform/image/ImageUrlLoader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QUrl>

namespace {

constexpr auto kAlertText = "alert_text";
constexpr auto kPid = "pid";
constexpr auto kCid = "cid";

bool sameProgramme(const LocalNotification& notification, const LiveProgram& program)
{
    // Ids are compared whole: a 32-bit reading would match unrelated programmes.
    const QVariantMap& info = notification.userInfo;
    return info.value(QLatin1String(kPid)).toLongLong() == qint64(program.pid)
        && info.value(QLatin1String(kCid)).toLongLong() == qint64(program.cid);
}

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
    if (!ReservationRules::broadcastStart(program.broadcast_time).isValid())
        return false;
    DBHelper& db = DBHelper::instance();
    const qint64 pid = qint64(program.pid);
    const qint64 cid = qint64(program.cid);
    if (!db.fetchOrderPgmIsSaveWithPid(pid, cid, program.broadcast_time)) {
        db.saveOneOrderLivePgmWithDatas(program);
        if (!db.fetchOrderPgmIsSaveWithPid(pid, cid, program.broadcast_time))
            return false;
    }
    const LocalNotification wanted = reminderFor(program);
    for (const LocalNotification& waiting : ReminderScheduler::instance().scheduledLocalNotifications()) {
        if (sameProgramme(waiting, program) && waiting.fireDate == wanted.fireDate)
            return true;
    }
    ReminderScheduler::instance().scheduleLocalNotification(wanted);
    return true;
}

bool DetailsSetting::addLivePgmLocalNotifications(const LiveProgram& program)
{
    const LocalNotification notification = reminderFor(program);
    if (!notification.fireDate.isValid())
        return false;
    ReminderScheduler::instance().scheduleLocalNotification(notification);
    return true;
}

bool DetailsSetting::cancelOrderLivePrograms(const LiveProgram& program)
{
    if (program.pid == 0)
        return false;
    ReminderScheduler& scheduler = ReminderScheduler::instance();
    for (const LocalNotification& waiting : scheduler.scheduledLocalNotifications()) {
        if (sameProgramme(waiting, program))
            scheduler.cancelLocalNotification(waiting.identifier);
    }
    return DBHelper::instance().deleteOneOrderLivePgmWithPid(qint64(program.pid), qint64(program.cid));
}

void DetailsSetting::sharedPgmInfosInViewController(ViewController* controller, const QJsonObject& shareInfos)
{
    shareWithPicture(shareInfos.value(QLatin1String("title")).toString(),
                     shareInfos.value(QLatin1String("content")).toString(),
                     shareInfos.value(QLatin1String("pgm_url")).toString(),
                     shareInfos.value(QLatin1String("image")).toString(), Repair::ProgrammeLink, controller);
}

void DetailsSetting::sharedWeiboUrlInViewController(ViewController* controller, const QJsonObject& shareInfos)
{
    shareWithPicture(shareInfos.value(QLatin1String("wb_title")).toString(),
                     shareInfos.value(QLatin1String("wb_content")).toString(),
                     shareInfos.value(QLatin1String("wb_url")).toString(),
                     shareInfos.value(QLatin1String("image")).toString(), Repair::None, controller);
}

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
    const QString text = shareText.isNull() ? QString(QLatin1String("")) : shareText;
    SheetShareContent content;
    content.platforms = {SharePlatform::WeChatSession, SharePlatform::WeChatTimeline, SharePlatform::QQ,
                         SharePlatform::SinaWeibo, SharePlatform::Mail, SharePlatform::Sms};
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
    SharePlatformUnit qq = timeline;
    qq.platform = SharePlatform::QQ;
    SharePlatformUnit mail;
    mail.platform = SharePlatform::Mail;
    mail.subject = QString::fromUtf8(kShareDescription);
    mail.content = ReservationRules::mailHtmlBody(title, text, webUrl);
    mail.isHtml = true;
    SharePlatformUnit sms;
    sms.platform = SharePlatform::Sms;
    sms.content = content.content;
    sms.attachesImage = false;
    content.units = {timeline, qq, mail, sms};
    return content;
}

void DetailsSetting::sharedWithTitle(const QString& title, const QString& shareText, const QString& webUrl,
                                     const QImage& image, ViewController* /*the sheet presents itself*/)
{
    ShareSheet::instance().showShareSheet(shareContent(title, shareText, webUrl, image), showResult);
}
