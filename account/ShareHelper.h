#pragma once

#include "data/records/ChannelModel.h"
#include "data/records/LiveProgram.h"
#include "platform/core/Seam.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SharingClient.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class ViewController;

// The app's one gateway to the social sharing client and the QQ chat: authorises a platform
// and fetches the user's profile there, shows the share sheet for a page (WeChat chat and
// moments, QQ, Sina Weibo, mail, SMS) and tells the user how the share ended, and opens a QQ
// chat with the customer service. Also carries the programme detail's context for the guide:
// two flags, a navigation controller, its own copy of the detail's channel and the live
// programme. Main thread only.
class ShareHelper final {
public:
    static constexpr auto kMailSubject = "咔哒魔盒分享";
    static constexpr int kMediaTypeWebPage = 2;

    using AuthHandler = SharingClient::UserHandler;

    // No context yet.
    ShareHelper() = default;

    [[nodiscard]] static ShareHelper& instance();
    // Where instance() comes from; a test scopes a fresh one (a new process's helper).
    [[nodiscard]] static corvex::Seam<ShareHelper>& seam();

    // Authorises the platform and fetches the user's profile; the handler gets the client's
    // answer unchanged.
    void auth(SocialPlatform platform, const AuthHandler& handler);
    // The share sheet for a page with a picture; `text` may be absent.
    void sharedWithTitle(const QString& title, const std::optional<QString>& text, const QString& webUrl,
                         const QImage& image, ViewController* controller = nullptr);
    // The same with the picture given by its address.
    void shareWithTitle(const QString& title, const std::optional<QString>& text, const QString& webUrl,
                        const QString& imageUrl, ViewController* controller = nullptr);
    // The share sheet for a content whose targets' texts the caller composed itself (the
    // content's variants); tells the user how the share ended, as the others do.
    void showSheet(const QList<SocialPlatform>& platforms, const ShareContent& content);
    // Shares a page straight to one target, without the sheet (the guide's and news' pages).
    void shareTo(SocialPlatform target, const QString& title, const QString& text, const QString& webUrl,
                 const QImage& image);
    // Opens the QQ chat with the customer-service account.
    void sendToQQWPA();
    // Tells the user why a QQ chat request was not sent.
    static void handleSendResult(int code);

    // The share text of the picture variant: "【title】 text   url  " (an absent text is empty).
    [[nodiscard]] static QString shareText(const QString& title, const std::optional<QString>& text, const QString& webUrl);
    // The share text of the address variant: without a text, "【title】 url  ".
    [[nodiscard]] static QString shareTextForAddress(const QString& title, const std::optional<QString>& text,
                                                     const QString& webUrl);
    // The targets of the sheet, in their order.
    [[nodiscard]] static QList<SocialPlatform> sheetPlatforms();

    // The programme detail's context.
    [[nodiscard]] bool isNeedEPG() const { return m_isNeedEPG; }
    void setIsNeedEPG(bool need) { m_isNeedEPG = need; }
    [[nodiscard]] bool isNeedChannel() const { return m_isNeedChannel; }
    void setIsNeedChannel(bool need) { m_isNeedChannel = need; }
    [[nodiscard]] NavigationController* navigationController() const { return m_navigationController; }
    void setNavigationController(NavigationController* controller) { m_navigationController = controller; }
    // The helper's own copy of the detail's channel (none until one is handed over).
    [[nodiscard]] const std::optional<ChannelModel>& channelModel() const { return m_channelModel; }
    void setChannelModel(std::optional<ChannelModel> channel) { m_channelModel = std::move(channel); }
    // Copies the channel's identifying and programme fields into the helper's own channel.
    void setupChannelModel(const ChannelModel& channel);
    [[nodiscard]] const std::optional<LiveProgram>& livePgm() const { return m_livePgm; }
    void setLivePgm(std::optional<LiveProgram> program) { m_livePgm = std::move(program); }

    ShareHelper(const ShareHelper&) = delete;
    ShareHelper& operator=(const ShareHelper&) = delete;

private:
    [[nodiscard]] static ShareContent content(const QString& title, const std::optional<QString>& text,
                                              const QString& webUrl, const QString& shareText);
    static void showResult(SocialPlatform platform, ShareState state, const SocialError& error);

    bool m_isNeedEPG = false;
    bool m_isNeedChannel = false;
    QPointer<NavigationController> m_navigationController;
    std::optional<ChannelModel> m_channelModel;
    std::optional<LiveProgram> m_livePgm;
};
