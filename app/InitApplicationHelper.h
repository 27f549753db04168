#pragma once

#include <functional>

#include <QJsonValue>
#include <QString>

// The one-time work of a launch that is not about screens: the init request, whose answer
// stores the server-time offset, the shop link, the upload account and the feedback id.
// The application keeps one helper for the life of the process.
class InitApplicationHelper final {
public:
    static constexpr auto kShopKey = "ShopKey";
    static constexpr auto kFtpIpKey = "ftp_ip";
    static constexpr auto kFtpUserKey = "ftp_user";
    static constexpr auto kFtpPasswordKey = "ftp_pwd";
    static constexpr auto kFeedbackIdKey = "FeedbackIdKey";

    explicit InitApplicationHelper(QString analyticsKey = QString());

    [[nodiscard]] QString analyticsKey() const { return m_analyticsKey; }
    // Set once the init request has answered, successfully or not.
    [[nodiscard]] bool wasInitialRequestDone() const { return m_initialRequestDone; }

    // Sends the init request through the installed service and stores its answer; complete
    // (may be empty) gets true when the answer was a dictionary. Without the service the
    // request counts as failed.
    void requestInit(std::function<void(bool stored)> complete);

    // Defaults writers of the init answer; a missing value removes its keys.
    static void saveUGCAccounts(const QJsonValue& accounts);
    static void saveShopInfo(const QJsonValue& shop);

private:
    void handleInitAnswer(bool ok, const QJsonValue& answer, const std::function<void(bool)>& complete);

    QString m_analyticsKey;
    bool m_initialRequestDone = false;
};
