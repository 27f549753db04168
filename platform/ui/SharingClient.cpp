/*
 * Answers share and profile requests from tables that tests fill in: the installed set, scripted
 * users and errors, and scripted direct reports. Mail is the one exception and goes to
 * MailComposer. Every answer goes through later, which queues it on the application's event loop,
 * so no handler runs inside the call that asked for it. The profile and sheet callbacks hold only
 * a weak pointer to the client, so a client released in the meantime drops their pending answers.
 * The records that tests read (last sheet, direct shares, follow accounts) are written when each
 * call comes in.
 */
#include "platform/ui/SharingClient.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/MailComposer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

namespace {

constexpr int kNotInstalledCode = -22003;
constexpr auto kNotInstalled = "尚未安装客户端";
constexpr auto kNoSms = "此设备不能发送短信";
constexpr auto kAppNotInstalled = "未安装%1";
constexpr int kNoMailProgramCode = -22004;
constexpr auto kNoMailProgram = "没有可以发送邮件的程序";
constexpr auto kSheetCancel = "取消";

// The program a platform's share goes through, as the user knows it.
QString programName(SocialPlatform platform)
{
    switch (platform) {
    case SocialPlatform::WeChatSession:
    case SocialPlatform::WeChatTimeline: return localizedString(QStringLiteral("微信"));
    case SocialPlatform::QQ: return QStringLiteral("QQ");
    case SocialPlatform::SinaWeibo: return localizedString(QStringLiteral("新浪微博"));
    case SocialPlatform::TencentWeibo: return localizedString(QStringLiteral("腾讯微博"));
    default: return SharingClient::platformName(platform);
    }
}

// Runs on the next turn of the event loop, as the platform's answers do.
void later(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

} // namespace

ShareContent ShareContent::forPlatform(SocialPlatform platform) const
{
    // A platform without a variant gets a copy of the whole content; a variant is used as it
    // stands, and its own variants are never read.
    return variants.value(int(platform), *this);
}

corvex::Seam<SharingClient>& SharingClient::seam()
{
    // Created on first use. The factory makes the client with make_shared, which weak_from_this in
    // the callbacks needs in order to yield a live pointer.
    static corvex::Seam<SharingClient> seam([] { return std::make_shared<SharingClient>(); });
    return seam;
}

SharingClient& SharingClient::instance()
{
    // Dereferences whatever the seam holds at the moment, so callers reach a client that a test
    // has swapped in.
    return *seam().get();
}

void SharingClient::connectPlatform(SocialPlatform platform, const QString&)
{
    // The app key is not kept, and a platform connected twice keeps its first place in the order.
    if (!m_connected.contains(platform))
        m_connected << platform;
}

bool SharingClient::supportsOneKeyShare(SocialPlatform platform) const
{
    return platform == SocialPlatform::SinaWeibo || platform == SocialPlatform::TencentWeibo;
}

std::optional<SocialCredential> SharingClient::credential(SocialPlatform platform) const
{
    const auto it = m_credentials.constFind(int(platform));
    if (it == m_credentials.cend())
        return std::nullopt;
    return *it;
}

void SharingClient::cancelAuth(SocialPlatform platform)
{
    m_credentials.remove(int(platform));
}

void SharingClient::getUserInfo(SocialPlatform platform, const UserHandler& handler, const QStringList& followAccounts)
{
    // The request count and the follow list are recorded at once, before any answer arrives.
    ++m_userInfoRequests;
    m_lastFollow = followAccounts;
    const std::weak_ptr<SharingClient> weak = weak_from_this();
    const int key = int(platform);
    later([weak, platform, key, handler] {
        const auto self = weak.lock();
        if (!self)
            return;
        SocialUser user;
        user.platform = platform;
        // A platform that is not installed fails with kNotInstalledCode, whatever has been
        // scripted for it.
        if (!self->m_installed.contains(key)) {
            if (handler)
                handler(false, user, SocialError{kNotInstalledCode, localizedString(QString::fromUtf8(kNotInstalled))});
            return;
        }
        // A scripted error wins over a scripted user; with neither, the failure carries a default
        // error (code 0, no description).
        if (self->m_scriptedErrors.contains(key) || !self->m_scriptedUsers.contains(key)) {
            if (handler)
                handler(false, user, self->m_scriptedErrors.value(key));
            return;
        }
        user = self->m_scriptedUsers.value(key);
        user.platform = platform;
        // Storing the credential makes hasAuthorized true from then on, and the notification goes
        // out before the handler runs.
        self->m_credentials.insert(key, user.credential);
        NotificationCenter::defaultCenter().postNotificationName(
            QString::fromLatin1(kUserInfoUpdateNotification), QVariant(),
            {{QString::fromLatin1(kPlatformKey), key},
             {QString::fromLatin1(kUserKey),
              QVariantMap{{QStringLiteral("uid"), user.uid}, {QStringLiteral("nickname"), user.nickname},
                          {QStringLiteral("icon"), user.icon}}}});
        if (handler)
            handler(true, user, SocialError{});
    });
}

QString SharingClient::platformName(SocialPlatform platform)
{
    switch (platform) {
    case SocialPlatform::SinaWeibo: return localizedString(QStringLiteral("新浪微博"));
    case SocialPlatform::TencentWeibo: return localizedString(QStringLiteral("腾讯微博"));
    case SocialPlatform::Mail: return localizedString(QStringLiteral("邮件"));
    case SocialPlatform::SMS: return localizedString(QStringLiteral("短信"));
    case SocialPlatform::WeChatSession: return localizedString(QStringLiteral("微信好友"));
    case SocialPlatform::WeChatTimeline: return localizedString(QStringLiteral("微信朋友圈"));
    case SocialPlatform::QQ: return QStringLiteral("QQ");
    }
    // Reached only for a number outside the enum; for example, SocialPlatform(5) gives "5".
    return QString::number(int(platform));
}

void SharingClient::showShareSheet(const QList<SocialPlatform>& platforms, const ShareContent& content,
                                   const ShareHandler& handler)
{
    m_lastSheet = platforms;
    m_lastContent = content;
    QStringList titles;
    for (const SocialPlatform platform : platforms)
        titles << platformName(platform);
    // An older sheet is dismissed through its cancel button, without animation, before the new one
    // is made.
    if (m_sheet)
        m_sheet->dismissWithClickedButtonIndex(m_sheet->cancelButtonIndex(), false);
    auto* sheet = new ActionSheet(QString(), nullptr, localizedString(QString::fromUtf8(kSheetCancel)), QString(), titles);
    sheet->setName(QStringLiteral("shareSheet"));
    const std::weak_ptr<SharingClient> weak = weak_from_this();
    sheet->setOnClick([weak, platforms, content, handler](ActionSheet*, int index) {
        const auto self = weak.lock();
        if (!self)
            return;
        // Any index outside the platform list, such as the cancel button's, reports Cancel and
        // names SinaWeibo, because no platform was chosen.
        if (index < 0 || index >= platforms.size()) {
            if (handler)
                handler(SocialPlatform::SinaWeibo, ShareState::Cancel, SocialError{});
            return;
        }
        self->share(platforms.at(index), content, handler);
    });
    m_sheet = sheet;
    sheet->showInView();
    // With no window to show in, the sheet is deleted later. sheet() already returns null because
    // the sheet is not showing, and the QPointer clears once the sheet is deleted.
    if (!sheet->isShowing())
        sheet->deleteLater(); // no window to show it in
}

ActionSheet* SharingClient::sheet() const
{
    return m_sheet && m_sheet->isShowing() ? m_sheet.data() : nullptr;
}

void SharingClient::share(SocialPlatform platform, const ShareContent& content, const ShareHandler& handler)
{
    const ShareContent forPlatform = content.forPlatform(platform);
    if (platform == SocialPlatform::Mail) {
        // Mail reads the platform's variant, and an empty mail body falls back to the plain text.
        MailComposer::instance().compose(forPlatform.mailSubject, forPlatform.mailBody.isEmpty() ? forPlatform.text : forPlatform.mailBody,
                                         {}, forPlatform.mailBodyIsHtml ? MailComposer::BodyFormat::Html : MailComposer::BodyFormat::PlainText, [handler, platform](MailComposer::Result result) {
                                             // Only Failed counts as a failure; every other result
                                             // from the composer is reported as Success.
                                             const ShareState state = result == MailComposer::Result::Failed ? ShareState::Fail : ShareState::Success;
                                             // The only failure a desktop reports: no program took the mail.
                                             const SocialError error = state == ShareState::Fail
                                                 ? SocialError{kNoMailProgramCode, localizedString(QString::fromUtf8(kNoMailProgram))}
                                                 : SocialError{};
                                             // Deferred again so the handler never runs inside the
                                             // composer's callback.
                                             later([handler, platform, state, error] {
                                                 if (handler)
                                                     handler(platform, state, error);
                                             });
                                         });
        return;
    }
    // SMS fails before installation is checked. An installed platform reports m_shareState, which
    // is Success unless changed.
    ShareState state = m_shareState;
    SocialError error;
    if (platform == SocialPlatform::SMS) {
        state = ShareState::Fail;
        error = SocialError{kNotInstalledCode, localizedString(QString::fromUtf8(kNoSms))};
    } else if (!isInstalled(platform)) {
        state = ShareState::Fail;
        error = SocialError{kNotInstalledCode, localizedString(QString::fromUtf8(kAppNotInstalled)).arg(programName(platform))};
    }
    // Only copies are captured, so this answer still arrives if the client is released in the
    // meantime.
    later([handler, platform, state, error] {
        if (handler)
            handler(platform, state, error);
    });
}

void SharingClient::shareDirectly(const QList<SocialPlatform>& platforms, const ShareContent& content, const ShareHandler& handler)
{
    for (const SocialPlatform platform : platforms) {
        // Recorded with its variant even when the platform is not installed.
        m_directShares.append({platform, content.forPlatform(platform)});
        QList<ShareState> reports;
        SocialError error;
        if (!isInstalled(platform)) {
            reports = {ShareState::Fail};
            error = SocialError{kNotInstalledCode, localizedString(QString::fromUtf8(kNotInstalled))};
        } else {
            // The default is Begin, then m_shareState. A scripted empty list means the handler is
            // never called for that platform.
            reports = m_directReports.value(int(platform), {ShareState::Begin, m_shareState});
        }
        later([handler, platform, reports, error] {
            if (!handler)
                return;
            for (const ShareState state : reports)
                handler(platform, state, state == ShareState::Fail ? error : SocialError{});
        });
    }
}

QByteArray SharingClient::jpegData(const QImage& image, qreal quality)
{
    if (image.isNull())
        return {};
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Quality is clamped and mapped to 0 to 100; for example, 0.85 gives 85 and 1.7 gives 100. A
    // failed encode returns an empty array.
    if (!image.save(&buffer, "JPG", int(std::clamp(quality, 0.0, 1.0) * 100)))
        return {};
    return jpeg;
}

void SharingClient::setScriptedDirectReports(SocialPlatform platform, const QList<ShareState>& reports)
{
    m_directReports.insert(int(platform), reports);
}

void SharingClient::setAuthorized(SocialPlatform platform, const SocialCredential& credential)
{
    m_credentials.insert(int(platform), credential);
}

void SharingClient::setInstalled(SocialPlatform platform, bool installed)
{
    if (installed)
        m_installed.insert(int(platform));
    else
        m_installed.remove(int(platform));
}

void SharingClient::setScriptedUser(SocialPlatform platform, const SocialUser& user)
{
    // Clearing the error lets the newest scripted user answer. setScriptedError leaves the user in
    // place, but getUserInfo gives the error precedence.
    m_scriptedErrors.remove(int(platform));
    m_scriptedUsers.insert(int(platform), user);
}

void SharingClient::setScriptedError(SocialPlatform platform, const SocialError& error)
{
    m_scriptedErrors.insert(int(platform), error);
}
