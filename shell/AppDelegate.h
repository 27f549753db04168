#pragma once

#include "shell/HandedOverScan.h"
#include "shell/ProgrammeReminders.h"
#include "platform/core/Scheduler.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>

class InitApplicationHelper;
class PartnerAttribution;
class PushHelper;
class RecommendAdvsViewController;
class StoreProblemNotice;

// The application's delegate: owns the one window and takes the app from launch to the home
// drawer (splash advert, the welcome guide on a version's first run, the hidden attribution page
// on the very first launch, the init request), keeps the user's volume around the IR accessory
// across background and foreground, and answers what reaches the running app from outside:
// its URL scheme, the sharing clients' hand-backs, pushes and programme reminders.
//
// The road home waits for the init answer, the splash's own timing and any push being handled
// (hasAPN). The home is built once; a later request to show it does nothing.
//
// The delegate decides when each step happens; the jobs that hold state of their own are done
// by helpers it owns: PartnerAttribution (the hidden page and its answer), StoreProblemNotice
// (storage warnings once the window shows), ProgrammeReminders, HandedOverScan and
// AccessoryVolume.
class AppDelegate final : public QObject {
    Q_OBJECT

public:
    static constexpr auto kAppScheme = "zappomaticus";
    static constexpr auto kHasLaunchedOnceKey = "HasLaunchedOnce";
    static constexpr auto kAutoLoginKey = "IsAutoLoginKey";
    static constexpr auto kVibrateKey = "IsVibrateEnbable";
    static constexpr auto kOnlyOneVibrateKey = "IsOnlyOneVibrate";
    static constexpr auto kHomeStoryboard = "WIFIStoryboard";
    static constexpr auto kHomeScene = "RCHomeNavigation";
    static constexpr auto kSettingsNib = "SettingViewController";
    static constexpr double kEnterDelay = 3.0;

    // What the platform hands a launch: the push it was started from, if any.
    struct LaunchOptions {
        std::optional<QJsonObject> remoteNotification;
    };

    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Life cycle.
    bool didFinishLaunchingWithOptions(const LaunchOptions& options);
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();
    void applicationWillTerminate();

    [[nodiscard]] Window* window() const { return m_window.get(); }
    // The navigation container in the drawer's centre; null before the home was shown.
    [[nodiscard]] NavigationController* currentCenterViewController() const { return m_homeViewController; }
    // The splash container or the home drawer, whichever the delegate made root last.
    [[nodiscard]] ViewController* rootViewController() const { return m_rootViewController; }
    [[nodiscard]] InitApplicationHelper& appInitHelper();
    [[nodiscard]] RecommendAdvsViewController* adViewController();
    [[nodiscard]] PushHelper* pushHelper() const { return m_pushHelper.get(); }
    [[nodiscard]] bool hasAPN() const { return m_hasAPN; }

    // Steps of the launch and of the road home.
    void saveCurrentVolume();
    void loadDefaults();
    [[nodiscard]] bool firstStartUpInThisVersion() const;
    void showDefaultScreen();
    void showGuideView();
    void tryBusinessAuth();
    // Sends the init request (the store's version check follows its answer). One that found no
    // server is sent again, and with it the advert's request, until one reaches it.
    void requestInit();
    bool requestEnter();
    void cancelEnterRequest();
    void requestAD();
    void showADImageView();
    void showRCHome();
    [[nodiscard]] bool isShowingGuideView() const;
    [[nodiscard]] bool wasHomeShown() const;
    // The width of the centre that stays visible while the drawer's left side is open.
    [[nodiscard]] static double leftSizeForScreenWidth(double width);

    // What reaches the running app from outside.
    // A URL opened with the app: the app's own scheme carries the attribution answer (and the
    // entry answers false); a link that imports remotes (".../irs/...") is imported as a scanned
    // one; "tencent..." goes to the QQ client; another web address is logged and ignored; any
    // other goes to the sharing client.
    bool openURL(const QUrl& url);
    // What the QR scanner is to read, handed to the app from outside (a later start's
    // --qr-text or --qr-picture, or an import link opened with it). It is read as the first
    // start's would be, once the home is shown: a text or picture by the scanner opened on the
    // home (which imports what it reads, with its messages), a link imported at once. Those that
    // come while one is read wait their turn; false (nothing kept) when too many wait already.
    bool scanHandedOver(HandedOverScan::Source source, const QString& value);
    // Whether one more handed-over scan would be kept: a later start is told no before it is.
    [[nodiscard]] bool hasRoomForHandedOverScan() const;
    void handleUrl(const QUrl& url);
    void requestBusinessAuth(const QString& code, const QString& authId);
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& token);
    void didReceiveRemoteNotification(const QJsonObject& payload);
    // A programme reminder that came due while the app runs.
    void didReceiveLocalNotification(const QString& identifier, const QVariantMap& userInfo);
    // Shows the reminders that came due while the app was closed, each saying when its
    // programme started, once nothing else waits for the user's answer: not over the store's
    // update offer (nor while one may still come) or the accessory chooser.
    void presentMissedReminders();

    // Push pages.
    void showRemoteNotificationInteractions(const QString& contentId);
    // The detail of the programme, pushed on the home (shown first when need be, and brought to
    // the front: the drawer's menu closes and a page opened from it gives way).
    void showRemoteNotificationProgram(qint64 programId);
    void showRemoteMessageInWebview(const QString& contentId);
    void showInteractionView(const QString& urlString);
    // A push whose handling ended without a page: the start-up must not keep waiting for it.
    void pushEndedWithoutPage();

    // The first launch's hidden attribution page: a "zappomaticus:" URL is taken only while it
    // awaits its answer.
    [[nodiscard]] PartnerAttribution& attribution() const { return *m_attribution; }

private:
    void keepAdViewController();
    // The home in the drawer's centre, on view: the menu closed, a page opened from it gone.
    void bringHomeToFront();
    void requestInitAgainLater();
    // The scan handed over last, on the home (brought to the front); nothing before the home.
    void actOnHandedOverScan();

    // Made first: it hears of problems from the delegate's making on.
    StoreProblemNotice* m_storeProblems;
    PartnerAttribution* m_attribution;
    ProgrammeReminders m_reminders;
    std::unique_ptr<Window> m_window;
    QPointer<ViewController> m_rootViewController;
    QPointer<NavigationController> m_homeViewController;
    std::unique_ptr<InitApplicationHelper> m_appInitHelper;
    // The store's update offer waits for the welcome guide's end (also for a helper made later).
    bool m_updateOfferHeld = false;
    QPointer<RecommendAdvsViewController> m_adViewController;
    std::unique_ptr<PushHelper> m_pushHelper;
    bool m_hasAPN = false;
    bool m_homeBuilt = false;
    HandedOverScan m_handedOverScan;
    QList<Scheduler::TaskId> m_enterTasks;
    Scheduler::TaskId m_initRetry = 0;
    double m_initRetryDelay = 0.0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
