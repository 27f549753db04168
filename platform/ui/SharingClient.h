#pragma once

#include "platform/core/Seam.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class ActionSheet;

// The social platforms by the sharing client's numbers.
enum class SocialPlatform : int {
    SinaWeibo = 1,
    TencentWeibo = 2,
    Mail = 18,
    SMS = 19,
    WeChatSession = 22,
    WeChatTimeline = 23,
    QQ = 24,
};

// What a platform stored after an authorisation.
struct SocialCredential {
    QString uid;
    QString token;
    QDateTime expired;
};

// A user's profile on a platform: the raw data as the platform sent it, and the credential.
struct SocialUser {
    SocialPlatform platform = SocialPlatform::SinaWeibo;
    QString uid;
    QString nickname;
    QString icon;
    QVariantMap rawData;
    SocialCredential credential;
};

struct SocialError {
    int code = 0;
    QString description;
};

// The result of one share.
enum class ShareState { Begin = 0, Success = 1, Fail = 2, Cancel = 3 };

// What goes to a platform. Per-platform variants replace the whole content for that platform;
// the mail fields are read only for mail.
struct ShareContent {
    QString text;
    QString defaultText;
    QImage image;
    QString imageUrl;
    QString title;
    QString url;
    QString description;
    int mediaType = 0;
    QString mailSubject;
    QString mailBody;
    bool mailBodyIsHtml = false;
    QHash<int, ShareContent> variants; // keyed by the platform's number
    [[nodiscard]] ShareContent forPlatform(SocialPlatform platform) const;
};

// Stand-in for the social sharing client. No social app can be reached from a desktop, so every
// social platform reports "not installed" unless a test switches it on and scripts its answers.
// Mail is real: it opens the desktop's mail program with a "mailto:" address; SMS always fails.
// Authorising a platform that is installed answers the scripted profile (or error), keeps its
// credential and posts "ssnUserInfoUpdate" (user info: "sskPlat", the number; "sskUser", a map
// with "uid", "nickname", "icon"). Answers arrive on the next turn of the event loop.
class SharingClient final : public std::enable_shared_from_this<SharingClient> {
public:
    static constexpr auto kUserInfoUpdateNotification = "ssnUserInfoUpdate";
    static constexpr auto kPlatformKey = "sskPlat";
    static constexpr auto kUserKey = "sskUser";

    using UserHandler = std::function<void(bool ok, const SocialUser& user, const SocialError& error)>;
    using ShareHandler = std::function<void(SocialPlatform platform, ShareState state, const SocialError& error)>;

    [[nodiscard]] static SharingClient& instance();
    [[nodiscard]] static corvex::Seam<SharingClient>& seam();

    // Registers the app's keys (never logged or shown).
    void connectPlatform(SocialPlatform platform, const QString& appKey);
    // The platforms connected, in the order they were connected.
    [[nodiscard]] QList<SocialPlatform> connectedPlatforms() const { return m_connected; }
    // One-key sharing: the social platforms that share without a sheet of their own.
    [[nodiscard]] bool supportsOneKeyShare(SocialPlatform platform) const;

    [[nodiscard]] bool isInstalled(SocialPlatform platform) const { return m_installed.contains(int(platform)); }
    [[nodiscard]] bool hasAuthorized(SocialPlatform platform) const { return m_credentials.contains(int(platform)); }
    [[nodiscard]] std::optional<SocialCredential> credential(SocialPlatform platform) const;
    void cancelAuth(SocialPlatform platform);

    // Authorises when needed, then fetches the user's profile. The accounts to follow are
    // recorded; the stand-in follows nobody.
    void getUserInfo(SocialPlatform platform, const UserHandler& handler, const QStringList& followAccounts = {});

    // The share sheet: one row per platform in the given order; the choice shares at once.
    void showShareSheet(const QList<SocialPlatform>& platforms, const ShareContent& content, const ShareHandler& handler);
    // Shares to one platform (the sheet's choice).
    void share(SocialPlatform platform, const ShareContent& content, const ShareHandler& handler);
    // Shares without a sheet to each platform of the list. The handler hears every report of
    // every platform: first Begin, then how it ended (success, failure or cancel); a platform
    // that is not installed reports only its failure.
    void shareDirectly(const QList<SocialPlatform>& platforms, const ShareContent& content, const ShareHandler& handler);
    // The picture as JPEG of the quality (0 to 1); empty for no picture.
    [[nodiscard]] static QByteArray jpegData(const QImage& image, qreal quality);
    [[nodiscard]] static QString platformName(SocialPlatform platform);

    // Test switches and records.
    void setInstalled(SocialPlatform platform, bool installed);
    void setScriptedUser(SocialPlatform platform, const SocialUser& user);
    void setScriptedError(SocialPlatform platform, const SocialError& error);
    // What a direct share to the platform reports, in order (none: it never reports).
    void setScriptedDirectReports(SocialPlatform platform, const QList<ShareState>& reports);
    // Credentials as an authorisation would leave them.
    void setAuthorized(SocialPlatform platform, const SocialCredential& credential);
    [[nodiscard]] QList<std::pair<SocialPlatform, ShareContent>> directShares() const { return m_directShares; }
    [[nodiscard]] QList<SocialPlatform> lastSheetPlatforms() const { return m_lastSheet; }
    [[nodiscard]] std::optional<ShareContent> lastSheetContent() const { return m_lastContent; }
    [[nodiscard]] ActionSheet* sheet() const;
    [[nodiscard]] QStringList lastFollowAccounts() const { return m_lastFollow; }

private:
    QList<SocialPlatform> m_connected;
    QSet<int> m_installed;
    QHash<int, SocialCredential> m_credentials;
    QHash<int, SocialUser> m_scriptedUsers;
    QHash<int, SocialError> m_scriptedErrors;
    ShareState m_shareState = ShareState::Success;
    QList<SocialPlatform> m_lastSheet;
    std::optional<ShareContent> m_lastContent;
    QHash<int, QList<ShareState>> m_directReports;
    QList<std::pair<SocialPlatform, ShareContent>> m_directShares;
    QPointer<ActionSheet> m_sheet;
    int m_userInfoRequests = 0;
    QStringList m_lastFollow;
};
