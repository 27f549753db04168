#pragma once

#include "platform/ui/AlertView.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The one-time work of a launch that is not about screens: analytics, sharing platforms and the
// flat look when made; the init request, whose answer stores the server-time offset, the shop
// link, the upload account and the feedback id, followed by the store's version check; and the
// engine's registration with the first launch's default remotes and accessories.
// The application keeps one helper for the life of the process.
class InitApplicationHelper final : public AlertViewDelegate {
public:
    static constexpr auto kShopKey = "ShopKey";
    static constexpr auto kFtpIpKey = "ftp_ip";
    static constexpr auto kFtpUserKey = "ftp_user";
    static constexpr auto kFtpPasswordKey = "ftp_pwd";
    static constexpr auto kFeedbackIdKey = "FeedbackIdKey";

    static constexpr auto kLaunchEvent = "Application_launched";
    static constexpr auto kLaunchLabel = "开启应用";
    static constexpr int kAnalyticsReportPolicy = 1;

    // Starts analytics (the configured key when none is given), registers the sharing
    // platforms and sets the flat look.
    explicit InitApplicationHelper(QString analyticsKey = QString());
    ~InitApplicationHelper() override;
    InitApplicationHelper(const InitApplicationHelper&) = delete;
    InitApplicationHelper& operator=(const InitApplicationHelper&) = delete;

    [[nodiscard]] QString analyticsKey() const { return m_analyticsKey; }
    // Set once the init request has answered, successfully or not.
    [[nodiscard]] bool wasInitialRequestDone() const { return m_initialRequestDone; }
    // Whether the last init request reached the server (any answer, a refusal too); false when it
    // found no server (nothing listening, no connection, no answer in time) or none was sent.
    [[nodiscard]] bool didInitReachServer() const { return m_initReachedServer; }
    // While the init request or the store's version lookup after it is on its way, an update
    // offer may still come: what would show beside it waits.
    [[nodiscard]] bool isUpdateCheckPending() const { return m_initRequesting || m_storeLookupPending; }

    // Sends the init request through the installed service and stores its answer; complete
    // (may be empty) gets true when the answer was a dictionary. Without the service the
    // request counts as failed.
    void requestInit(std::function<void(bool stored)> complete);

    // Registers the engine with the edition's key pair, opens the engine's store and, on the
    // first launch, seeds the default remotes and then the default accessories.
    void setupCorvexSDK();
    // The first launch's seeding, once per data folder: it runs while the engine's store holds
    // no remote and no mark of an earlier seeding, and writes its mark in the same commit as the
    // remotes (then sets "HasLaunchedOnce"), so a first run cut short seeds on the next start,
    // and a lost preferences file never seeds twice. A store that holds neither while the
    // preferences say the app has run lost its remotes: the user is told (with where the damaged
    // file was kept, when it was), then the store is marked.
    static void initialData();
    static void initialDefaultRemoteDevices();
    static void initialDefaultConnectScheme();
    // The engine key pair of this build: the store edition's or the other editions'.
    [[nodiscard]] static std::pair<QString, QString> engineKeyPair();

    // Asks the app store for the newest version (store editions only) and offers the update
    // when the local version is older. The lookup runs off the main thread's way; the alert
    // shows on the main thread. Once the store has answered, later calls ask nothing (a user who
    // declined the offer is not asked again in this run); one that found no store is asked again.
    void checkUpdate();
    // Compares versions the way people read them: digit runs as numbers ("3.9" < "3.10").
    [[nodiscard]] static int compareVersions(const QString& left, const QString& right);
    void alertViewClickedButtonAtIndex(AlertView* alert, int index) override;
    // While held (the welcome guide is on screen) an update offer waits instead of covering it;
    // letting go shows a waiting offer.
    void holdUpdateOffer(bool held);

    void initAnalytics();
    void initializePlatForTrusteeship();
    static void initFlatUISettings();

    // Defaults writers of the init answer; a missing value removes its keys.
    static void saveUGCAccounts(const QJsonValue& accounts);
    static void saveShopInfo(const QJsonValue& shop);

private:
    // Tells the user a store that holds no remotes although the app has run lost them.
    static void tellIfRemotesWereLost();
    void handleInitAnswer(bool ok, const QJsonValue& answer, bool reachedServer, const std::function<void(bool)>& complete);

    void handleStoreAnswer(const QJsonValue& answer);
    void showUpdateOffer(const QJsonObject& latest);

    QString m_analyticsKey;
    bool m_initialRequestDone = false;
    bool m_initRequesting = false;
    bool m_initReachedServer = false;
    bool m_storeLookupPending = false;
    bool m_storeAnswered = false;
    bool m_storeLookupFailureTold = false;
    QPointer<AlertView> m_updateAlert;
    bool m_updateOfferHeld = false;
    // The store's newest entry, kept while the offer is held.
    std::optional<QJsonObject> m_heldUpdateOffer;
    // Lets an init or store answer that arrives after the helper is gone find nothing to do.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
