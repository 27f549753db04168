/*
 * Carries what a later start hands the running app as one compact JSON object, and reads it back
 * there. The later start builds its line with message, asks admits whether the running app has
 * room, and reports with toldAfterHandOver. The running app passes the line to deliver, which
 * calls the delegate. A line that is no JSON object reads as nothing.
 */
#include "shell/HandOver.h"

#include "shell/AppDelegate.h"
#include "shell/HandedOverScan.h"
#include "shell/ShellLog.h"

#include <QJsonDocument>
#include <QUrl>

namespace {

// The line's JSON keys; message and read must use the same ones.
constexpr auto kUrlKey = "url";
constexpr auto kPushKey = "push";
constexpr auto kQrTextKey = "qrText";
constexpr auto kQrPictureKey = "qrPicture";

} // namespace

QByteArray HandOver::message(const Content& content)
{
    QJsonObject message;
    if (!content.url.isEmpty())
        message.insert(QLatin1String(kUrlKey), content.url);
    if (!content.push.isEmpty())
        message.insert(QLatin1String(kPushKey), content.push);
    if (content.qrText)
        message.insert(QLatin1String(kQrTextKey), *content.qrText);
    if (content.qrPicture)
        message.insert(QLatin1String(kQrPictureKey), *content.qrPicture);
    // With no field set the object stays empty and an empty line is returned, which
    // toldAfterHandOver reads as only bringing the app to the front.
    return message.isEmpty() ? QByteArray() : QJsonDocument(message).toJson(QJsonDocument::Compact);
}

std::optional<HandOver::Content> HandOver::read(const QByteArray& received)
{
    const QJsonDocument document = QJsonDocument::fromJson(received);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    Content content;
    content.url = object.value(QLatin1String(kUrlKey)).toString();
    content.push = object.value(QLatin1String(kPushKey)).toObject();
    // A QR value that is not a string is dropped, while a url or push of the wrong type reads as
    // empty.
    if (const QJsonValue text = object.value(QLatin1String(kQrTextKey)); text.isString())
        content.qrText = text.toString();
    if (const QJsonValue picture = object.value(QLatin1String(kQrPictureKey)); picture.isString())
        content.qrPicture = picture.toString();
    return content;
}

bool HandOver::admits(const QByteArray& received, const AppDelegate& delegate)
{
    const std::optional<Content> content = read(received);
    // An unreadable line, or one carrying only a push, asks for no scan and is always taken; any
    // URL counts as a scan here.
    if (!content || (!content->qrPicture && !content->qrText && content->url.isEmpty()))
        return true;
    return delegate.hasRoomForHandedOverScan();
}

QStringList HandOver::toldAfterHandOver(const QByteArray& message, const QStringList& kept)
{
    QStringList told;
    told << (message.isEmpty() ? QStringLiteral("The app already runs for this data folder: its window was brought to the front.")
                               : QStringLiteral("Handed over to the running app."));
    if (!kept.isEmpty())
        told << QStringLiteral("Not handed over (the running app keeps its own): %1").arg(kept.join(QStringLiteral(", ")));
    return told;
}

void HandOver::deliver(const QByteArray& received, AppDelegate& delegate)
{
    const std::optional<Content> content = read(received);
    if (!content) {
        qCWarning(lcShell) << "A hand-over that is no JSON object was ignored";
        return;
    }
    // The URL is opened before the push is delivered, and both before any scan is kept.
    if (!content->url.isEmpty())
        delegate.openURL(QUrl(content->url));
    if (!content->push.isEmpty())
        delegate.didReceiveRemoteNotification(content->push);
    // A picture given with a text is what the first start would read: the picture.
    if (content->qrPicture)
        delegate.scanHandedOver(HandedOverScan::Source::Picture, *content->qrPicture);
    else if (content->qrText)
        delegate.scanHandedOver(HandedOverScan::Source::Text, *content->qrText);
}
