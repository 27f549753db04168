/*
 * Builds the share payloads for the social sharing client and reports how a share ended, and also
 * handles the QQ customer-service chat and the helper's copy of a channel. Each share path first
 * composes a top-level content and its per-target variants with content(). The picture paths then
 * copy the image into the WeChat moments and QQ variants. The content goes either to the share
 * sheet or straight to one target. showResult runs when the client reports back and raises an
 * alert in the key window's root controller. The shared helper comes from a seam that creates a
 * default instance on first use.
 */
#include "account/ShareHelper.h"

#include "kit/AlertViewCompatibility.h"
#include "platform/core/Configuration.h"
#include "platform/core/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/QQClient.h"
#include "platform/ui/Window.h"

#include <QBuffer>

namespace {

// The fourth placeholder is always filled with an empty string, so title "A", text "B" and url "u"
// give "【A】 B   u  ", ending in two spaces.
constexpr auto kShareFormat = "【%1】 %2   %3  %4";
constexpr auto kAddressOnlyFormat = "【%1】 %2  %3";
constexpr int kJpegQuality = 80;
constexpr auto kShareSuccess = "分享成功";
constexpr auto kShareFailure = "分享失败";
constexpr auto kShareFailureBecause = "分享失败：%1";
constexpr auto kOk = "确定";
constexpr auto kCancel = "取消";
constexpr auto kNotice = "提示";
constexpr auto kError = "Error";
constexpr auto kInstallQQ = "请先安装最新版本的QQ";
constexpr auto kInvalidNumber = "无效号码";

// Round-trips the picture through an in-memory JPEG at quality 80 and returns the decoded result;
// a null image is returned as it is, without encoding.
QImage asJpeg(const QImage& image)
{
    if (image.isNull())
        return image;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", kJpegQuality);
    return QImage::fromData(bytes, "JPEG");
}

// The alert has only the cancel button and no delegate, so it can only be dismissed.
void systemAlert(const QString& title, const QString& message)
{
    auto* alert = new AlertView(title, message, nullptr, localizedString(kCancel));
    alert->show();
}

} // namespace

// Dereferences whatever the seam currently holds, so a test that scopes its own helper is seen by
// every caller of instance().
ShareHelper& ShareHelper::instance()
{
    return *seam().get();
}

corvex::Seam<ShareHelper>& ShareHelper::seam()
{
    // The function-local static is built once, on the first call; its factory makes a helper with
    // no context.
    static corvex::Seam<ShareHelper> seam([] { return std::make_shared<ShareHelper>(); });
    return seam;
}

void ShareHelper::auth(SocialPlatform platform, const AuthHandler& handler)
{
    SharingClient::instance().getUserInfo(platform, handler);
}

QString ShareHelper::shareText(const QString& title, const std::optional<QString>& text, const QString& webUrl)
{
    // An absent text becomes an empty string, so the gap of three spaces between title and url
    // remains.
    return QString::fromUtf8(kShareFormat).arg(title, text.value_or(QString()), webUrl, QString());
}

QString ShareHelper::shareTextForAddress(const QString& title, const std::optional<QString>& text, const QString& webUrl)
{
    // The three-placeholder format is used only when the text is absent; a present but empty text
    // still goes through shareText and keeps the wider gap.
    if (!text)
        return QString::fromUtf8(kAddressOnlyFormat).arg(title, webUrl, QString());
    return shareText(title, text, webUrl);
}

QList<SocialPlatform> ShareHelper::sheetPlatforms()
{
    return {SocialPlatform::WeChatSession, SocialPlatform::WeChatTimeline, SocialPlatform::QQ,
            SocialPlatform::SinaWeibo,     SocialPlatform::Mail,           SocialPlatform::SMS};
}

// The top level carries the composed text, the url and the mail subject as description. WeChat
// moments and QQ share one web-page variant with the raw title and text, mail gets the composed
// text as an HTML body, and SMS gets the composed text alone. No variant is inserted for WeChat
// chat or Sina Weibo.
ShareContent ShareHelper::content(const QString& title, const std::optional<QString>& text, const QString& webUrl,
                                  const QString& shareText)
{
    ShareContent content;
    content.text = shareText;
    content.url = webUrl;
    content.description = QString::fromUtf8(kMailSubject);
    content.mediaType = kMediaTypeWebPage;

    ShareContent social;
    social.mediaType = kMediaTypeWebPage;
    social.text = text.value_or(QString());
    social.title = title;
    social.url = webUrl;
    ShareContent mail;
    mail.mailSubject = QString::fromUtf8(kMailSubject);
    mail.mailBody = shareText;
    mail.mailBodyIsHtml = true;
    ShareContent sms;
    sms.text = shareText;
    content.variants.insert(int(SocialPlatform::WeChatTimeline), social);
    content.variants.insert(int(SocialPlatform::QQ), social);
    content.variants.insert(int(SocialPlatform::Mail), mail);
    content.variants.insert(int(SocialPlatform::SMS), sms);
    return content;
}

void ShareHelper::sharedWithTitle(const QString& title, const std::optional<QString>& text, const QString& webUrl,
                                  const QImage& image, ViewController*)
{
    ShareContent share = content(title, text, webUrl, shareText(title, text, webUrl));
    share.image = asJpeg(image);
    // content() creates the variants without a picture, so it is copied into the two social ones
    // here; the mail and SMS variants get none.
    for (const SocialPlatform platform : {SocialPlatform::WeChatTimeline, SocialPlatform::QQ})
        share.variants[int(platform)].image = share.image;
    SharingClient::instance().showShareSheet(sheetPlatforms(), share, &ShareHelper::showResult);
}

void ShareHelper::shareWithTitle(const QString& title, const std::optional<QString>& text, const QString& webUrl,
                                 const QString& imageUrl, ViewController*)
{
    // This path uses the address format, so a missing text leaves no double gap. The picture
    // travels as a url in the top level and in both social variants.
    ShareContent share = content(title, text, webUrl, shareTextForAddress(title, text, webUrl));
    share.imageUrl = imageUrl;
    for (const SocialPlatform platform : {SocialPlatform::WeChatTimeline, SocialPlatform::QQ})
        share.variants[int(platform)].imageUrl = imageUrl;
    SharingClient::instance().showShareSheet(sheetPlatforms(), share, &ShareHelper::showResult);
}

void ShareHelper::showSheet(const QList<SocialPlatform>& platforms, const ShareContent& content)
{
    SharingClient::instance().showShareSheet(platforms, content, &ShareHelper::showResult);
}

void ShareHelper::shareTo(SocialPlatform target, const QString& title, const QString& text, const QString& webUrl,
                          const QImage& image)
{
    // The text here is a plain QString, so it always counts as present, even when empty.
    ShareContent share = content(title, text, webUrl, shareText(title, text, webUrl));
    share.image = asJpeg(image);
    for (const SocialPlatform platform : {SocialPlatform::WeChatTimeline, SocialPlatform::QQ})
        share.variants[int(platform)].image = share.image;
    SharingClient::instance().share(target, share, &ShareHelper::showResult);
}

void ShareHelper::showResult(SocialPlatform, ShareState state, const SocialError& error)
{
    // Only success and failure produce an alert; any other state returns without one.
    QString message;
    if (state == ShareState::Success)
        message = localizedString(kShareSuccess);
    else if (state == ShareState::Fail)
        // The user can do something about the reason (install the program, set up mail).
        message = error.description.isEmpty() ? localizedString(kShareFailure)
                                              : localizedString(kShareFailureBecause).arg(error.description);
    else
        return;
    ViewController* root = nullptr;
    // Without a key window the root stays null and is still passed to the alert helper.
    if (Window* window = Application::shared().keyWindow())
        root = window->rootViewController();
    AlertViewCompatibility::instance().showSimpleAlertInViewController(root, QString(), message, localizedString(kOk), QString(), {});
}

void ShareHelper::sendToQQWPA()
{
    QQClient& qq = QQClient::instance();
    // The API check comes before the number lookup, so a device that fails it never reads the
    // configuration.
    if (!qq.isApiSupported()) {
        systemAlert(localizedString(kNotice), localizedString(kInstallQQ));
        return;
    }
    const QString number = Configuration::instance().string(QString::fromLatin1(Configuration::kServiceQQ));
    if (number.isEmpty()) {
        systemAlert(QString::fromLatin1(kError), localizedString(kInvalidNumber));
        return;
    }
    // The chat request's result code goes straight to handleSendResult, which stays silent for
    // codes it does not list.
    handleSendResult(qq.sendChat(number));
}

void ShareHelper::handleSendResult(int code)
{
    QString message;
    // Codes -1, 1, 2 and 6 each have their own message, and 3 to 5 share one; any other code, 0
    // included, shows nothing.
    switch (code) {
    case -1: message = localizedString("发送失败"); break;
    case 1: message = localizedString("未安装手机QQ"); break;
    case 2: message = localizedString("API接口不支持"); break;
    case 3:
    case 4:
    case 5: message = localizedString("发送参数错误"); break;
    case 6: message = localizedString("App未注册"); break;
    default: return;
    }
    systemAlert(QString::fromLatin1(kError), message);
}

void ShareHelper::setupChannelModel(const ChannelModel& channel)
{
    // Starts from the existing copy, or a default channel if there is none, so fields outside the
    // ten copied below keep their earlier values.
    ChannelModel copy = m_channelModel.value_or(ChannelModel());
    copy.cid = channel.cid;
    copy.name = channel.name;
    copy.icon = channel.icon;
    copy.pid = channel.pid;
    copy.epgId = channel.epgId;
    copy.controlId = channel.controlId;
    copy.curPGMTime = channel.curPGMTime;
    copy.curPGMLength = channel.curPGMLength;
    copy.sectionId = channel.sectionId;
    copy.playTime = channel.playTime;
    m_channelModel = copy;
}

