#include "shell/AppDelegate.h"

#include "shell/AccessoryVolume.h"
#include "shell/HandedOverScan.h"
#include "shell/InitApplicationHelper.h"
#include "shell/PartnerAttribution.h"
#include "shell/ProgrammeReminders.h"
#include "shell/PushHelper.h"
#include "shell/RecommendAdvsViewController.h"
#include "shell/ShellLog.h"
#include "shell/StoreProblemNotice.h"
#include "shell/WelcomeViewController.h"
#include "helpers/AppConfigure.h"
#include "helpers/Utils.h"
#include "kit/HomeCenter.h"
#include "kit/ScreenMetrics.h"
#include "data/RequestAnswer.h"
#include "data/RequestHelper.h"
#include "data/SessionManager.h"
#include "account/WebViewViewController.h"
#include "engine/screens/CXPlaceholderViewController.h"
#include "guide/models/ProgrammeDetailRegistry.h"
#include "guide/reservations/DetailsSetting.h"
#include "panels/home/QRImportLink.h"
#include "platform/core/Analytics.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/LocalNotificationCenter.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PushClient.h"
#include "platform/core/UrlHandBacks.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AfterFirstPaint.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <utility>

namespace {

constexpr auto kSettingsPlaceholderTitle = "设置";
constexpr auto kLaunchEvent = "Application_launched";
constexpr auto kBackgroundLabel = "应用进入后台";
constexpr auto kTerminateLabel = "关闭应用";
constexpr auto kQQSchemePrefix = "tencent";
constexpr auto kUndefinedAuthId = "undefined";
constexpr auto kPushChannel = "Develop channel";

constexpr double kNarrowLeftSize = 90.0;
constexpr double kMiddleLeftSize = 100.0;
constexpr double kWideLeftSize = 120.0;
// A start that found no server asks again: soon (a server started beside the app may listen a
// moment later), then less and less often.
constexpr double kFirstInitRetry = 1.0;
constexpr double kLongestInitRetry = 30.0;

UserDefaults& defaults()
{
    return UserDefaults::standardUserDefaults();
}

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent)
    , m_storeProblems(new StoreProblemNotice(this))
    , m_attribution(new PartnerAttribution(QString::fromLatin1(kAppScheme), this))
    // The reminders missed wait for an update offer that may still come.
    , m_reminders([this] { return m_appInitHelper && m_appInitHelper->isUpdateCheckPending(); })
{
    connect(m_attribution, &PartnerAttribution::answered, this, [this](const QUrl& url) { openURL(url); });
    // Reminders the clock jumped over (or the machine slept through) while the app runs are shown
    // as those missed while it was closed; before the home is there, the home shows them.
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(LocalNotificationCenter::kMissedNotification),
                                                    [this](const Notification&) {
                                                        if (wasHomeShown())
                                                            presentMissedReminders();
                                                    });
}

AppDelegate::~AppDelegate()
{
    *m_alive = false;
    cancelEnterRequest();
    if (m_window)
        m_window->setRootViewController(nullptr);
    delete m_adViewController;
}

InitApplicationHelper& AppDelegate::appInitHelper()
{
    if (!m_appInitHelper) {
        m_appInitHelper = std::make_unique<InitApplicationHelper>();
        if (m_updateOfferHeld)
            m_appInitHelper->holdUpdateOffer(true);
    }
    return *m_appInitHelper;
}

RecommendAdvsViewController* AppDelegate::adViewController()
{
    if (!m_adViewController)
        m_adViewController = new RecommendAdvsViewController(this);
    return m_adViewController;
}

bool AppDelegate::didFinishLaunchingWithOptions(const LaunchOptions& options)
{
    saveCurrentVolume();
    if (options.remoteNotification)
        m_hasAPN = true;
    Application::shared().setStatusBarOrientation(AppConfigure::screenPortraitUpsideDown()
                                                      ? InterfaceOrientation::PortraitUpsideDown
                                                      : InterfaceOrientation::Portrait);
    m_window = std::make_unique<Window>();
    m_window->setWindowTitle(AppInfo::instance().displayName());
    // A first start in this version opens on its welcome guide. The splash is then built only
    // when the guide ends: its launch picture, footer and fonts (and a grab of it to fade from)
    // would cost the guide's first picture for a screen the user never gets to see.
    const bool guide = firstStartUpInThisVersion() && !m_hasAPN;
    if (guide)
        showGuideView();
    else
        showDefaultScreen();
    m_window->makeKeyAndVisible();
    m_storeProblems->windowShown(m_window.get());

    loadDefaults();
    if (!guide)
        requestEnter();
    if (AppConfigure::firstLaunch())
        tryBusinessAuth();
    else
        requestInit();

    const QJsonObject launchPush = options.remoteNotification.value_or(QJsonObject());
    // The launch clears the badge and what was delivered; the reminders still to come stay
    // scheduled, and those that came due while the app was closed wait for the home.
    LocalNotificationCenter::instance().setBadgeNumber(0);
    LocalNotificationCenter::instance().clearDelivered();
    // A reminders file found damaged (or a run ended between a reservation and its reminder)
    // leaves stored reservations without one: they get it again.
    DetailsSetting::restoreMissingReminders();
    PushClient::instance().start(Configuration::instance().string(Configuration::kPushAppKey),
                                 QString::fromLatin1(kPushChannel), true);
    // The push pages are this delegate's; an alert answered after it went opens nothing.
    const QPointer<AppDelegate> self(this);
    PushHelper::Pages pages;
    pages.interaction = [self](const QString& contentId) {
        if (self)
            self->showRemoteNotificationInteractions(contentId);
    };
    pages.programme = [self](qint64 programId) {
        if (self)
            self->showRemoteNotificationProgram(programId);
    };
    pages.message = [self](const QString& contentId) {
        if (self)
            self->showRemoteMessageInWebview(contentId);
    };
    pages.endedWithoutPage = [self] {
        if (self)
            self->pushEndedWithoutPage();
    };
    m_pushHelper = std::make_unique<PushHelper>(std::move(pages), launchPush);
    if (options.remoteNotification)
        m_pushHelper->didTouchRemoteNotification(launchPush);
    return true;
}

void AppDelegate::saveCurrentVolume()
{
    AccessoryVolume::saveUsersVolume();
}

void AppDelegate::loadDefaults()
{
    // A new user's defaults go in wherever they are missing, not only when this start counts as
    // the first: the store may have been seeded (and "HasLaunchedOnce" written) before the
    // question was first asked, as with the sample data, and a preferences file moved aside
    // loses them too. Without them a login would be logged out by the next start.
    bool added = false;
    const auto addMissing = [&added](const char* name, bool value) {
        if (defaults().contains(key(name)))
            return;
        defaults().setBool(value, key(name));
        added = true;
    };
    addMissing(kAutoLoginKey, true);
    addMissing(kVibrateKey, true);
    addMissing(kOnlyOneVibrateKey, false);
    if (added)
        defaults().synchronize();
    // "HasLaunchedOnce" is written by the seeding of the default remotes when the home is
    // entered: quitting before that must not lose them for good.
    if (AppConfigure::firstLaunch())
        return;
    if (defaults().boolForKey(key(kAutoLoginKey)))
        SessionManager::sharedSession().autoLogin();
    else
        SessionManager::sharedSession().logout();
}

bool AppDelegate::firstStartUpInThisVersion() const
{
    return !defaults().boolForKey(Utils::appVersion());
}

void AppDelegate::showDefaultScreen()
{
    auto* splash = new NavigationController(adViewController());
    splash->setNavigationBarHidden(true);
    m_window->setRootViewController(splash);
    m_rootViewController = splash;
}

void AppDelegate::showGuideView()
{
    auto* guide = NibRegistry::instance().loadFirst<WelcomeViewController>(QStringLiteral("WelcomeViewController"));
    if (!guide)
        guide = new WelcomeViewController();
    std::weak_ptr<bool> alive = m_alive;
    guide->scrollViewToEndView([this, alive](bool) {
        if (!alive.lock())
            return;
        defaults().setObject(1, Utils::appVersion());
        defaults().synchronize();
        Application::shared().setStatusBarHidden(false, StatusBarAnimation::Fade);
        Application::shared().setStatusBarStyle(StatusBarStyle::Default);
        showDefaultScreen();
        showADImageView();
        m_updateOfferHeld = false;
        appInitHelper().holdUpdateOffer(false);
    });
    // The store's update offer waits for the guide's end instead of covering it. The helper
    // that would show it (and starts the analytics and the alerts' look) is made once the guide
    // has shown its first picture, unless something asks for it before.
    m_updateOfferHeld = true;
    if (m_appInitHelper)
        m_appInitHelper->holdUpdateOffer(true);
    else
        AfterFirstPaint::run(m_window.get(), [this, alive] {
            if (alive.lock())
                (void)appInitHelper();
        });
    m_window->setRootViewController(guide, true);
    // The container it was in is released later, after this turn of the event loop.
    keepAdViewController();
}

void AppDelegate::keepAdViewController()
{
    // The splash container goes with the screen it is replaced by; the advert screen lives on
    // for the whole process (the guide's end shows it again, its finished block stays set).
    if (!m_adViewController)
        return;
    m_adViewController->removeFromParentViewController();
    if (m_adViewController->isViewLoaded())
        m_adViewController->view()->removeFromSuperview();
    m_adViewController->setParent(this);
}

void AppDelegate::tryBusinessAuth()
{
    std::weak_ptr<bool> alive = m_alive;
    const bool awaiting = m_attribution->start(m_window.get(), [this, alive] {
        if (alive.lock())
            requestInit();
    });
    if (!awaiting)
        requestInit();
}

void AppDelegate::requestInit()
{
    // The attribution answer is taken only until the first init goes out.
    m_attribution->stopAwaiting();
    std::weak_ptr<bool> alive = m_alive;
    appInitHelper().requestInit([this, alive](bool) {
        if (!alive.lock())
            return;
        const bool reached = appInitHelper().didInitReachServer();
        if (reached)
            m_initRetryDelay = 0.0;
        else
            requestInitAgainLater();
        if (m_homeBuilt) {
            // Asked again once the home is there: the advert is fetched for the next start's
            // splash, not shown.
            if (reached)
                adViewController()->requestSplash({});
            return;
        }
        requestEnter();
        requestAD();
    });
}

void AppDelegate::requestInitAgainLater()
{
    if (Scheduler::instance().isScheduled(m_initRetry))
        return;
    m_initRetryDelay = m_initRetryDelay <= 0.0 ? kFirstInitRetry : std::min(2.0 * m_initRetryDelay, kLongestInitRetry);
    std::weak_ptr<bool> alive = m_alive;
    m_initRetry = Scheduler::instance().after(m_initRetryDelay, [this, alive] {
        if (alive.lock())
            requestInit();
    });
}

bool AppDelegate::requestEnter()
{
    if (m_hasAPN)
        return false;
    if (!appInitHelper().wasInitialRequestDone() || isShowingGuideView())
        return false;
    std::weak_ptr<bool> alive = m_alive;
    m_enterTasks.append(Scheduler::instance().after(kEnterDelay, [this, alive] {
        if (alive.lock())
            showRCHome();
    }));
    return true;
}

void AppDelegate::cancelEnterRequest()
{
    for (const Scheduler::TaskId id : std::as_const(m_enterTasks))
        Scheduler::instance().cancel(id);
    m_enterTasks.clear();
}

void AppDelegate::requestAD()
{
    std::weak_ptr<bool> alive = m_alive;
    adViewController()->requestSplash([this, alive](bool finished) {
        if (!alive.lock() || isShowingGuideView())
            return;
        if (!finished) {
            showADImageView();
            return;
        }
        if (m_hasAPN)
            return;
        Scheduler::instance().runOnMain([this, alive] {
            if (alive.lock())
                showRCHome();
        });
    });
}

void AppDelegate::showADImageView()
{
    if (isShowingGuideView() || m_hasAPN)
        return;
    adViewController()->reloadADImage();
    cancelEnterRequest();
}

double AppDelegate::leftSizeForScreenWidth(double width)
{
    if (width > ScreenMetrics::kPanelDesignWidth)
        return kWideLeftSize;
    if (width > ScreenMetrics::kNarrowDesignWidth)
        return kMiddleLeftSize;
    return kNarrowLeftSize;
}

void AppDelegate::showRCHome()
{
    // The home is built once: a late second init answer or a push's back action find it there.
    if (m_homeBuilt)
        return;
    m_homeBuilt = true;
    cancelEnterRequest();
    adViewController()->cancelShowAD();
    appInitHelper().setupCorvexSDK();
    Application::shared().setStatusBarHidden(false, StatusBarAnimation::Fade);
    Application::shared().setStatusBarStyle(StatusBarStyle::LightContent);

    ViewController* scene = SceneRegistry::instance().instantiateScene(QString::fromLatin1(kHomeStoryboard),
                                                                       QString::fromLatin1(kHomeScene));
    if (!scene)
        scene = new CXPlaceholderViewController(QString::fromLatin1(kHomeScene));
    auto* home = qobject_cast<NavigationController*>(scene);
    if (!home)
        home = new NavigationController(scene);
    m_homeViewController = home;
    HomeCenter::setCurrentCenterViewController(home);

    auto* settings = NibRegistry::instance().loadFirst<ViewController>(QString::fromLatin1(kSettingsNib));
    if (!settings)
        settings = new CXPlaceholderViewController(QString::fromUtf8(kSettingsPlaceholderTitle));
    auto* drawer = new SideDrawerController(home, settings);
    drawer->setLeftSize(leftSizeForScreenWidth(AppInfo::instance().screenSize().width()));
    drawer->setCenterHiddenInteraction(SideDrawerController::CenterHiddenInteraction::TapToClose);
    m_window->setRootViewController(drawer, true);
    m_rootViewController = drawer;
    keepAdViewController();
    // The splash is not seen again once the home is there; its screen-sized pictures go now
    // rather than being held for the whole run.
    adViewController()->releasePictures();
    // Nothing showed the reminders that came due while the app was closed. Over the splash or the
    // guide they would be gone with it before they could be read: the home shows them, and they
    // stay missed (for the next start) until then.
    presentMissedReminders();
    // A QR code handed over before the home was there is read now, once the home is laid out.
    if (m_handedOverScan.isKept()) {
        std::weak_ptr<bool> alive = m_alive;
        Scheduler::instance().runOnMain([this, alive] {
            if (alive.lock())
                actOnHandedOverScan();
        });
    }
}

void AppDelegate::presentMissedReminders()
{
    m_reminders.presentMissed();
}

bool AppDelegate::isShowingGuideView() const
{
    return m_window && qobject_cast<WelcomeViewController*>(m_window->rootViewController()) != nullptr;
}

bool AppDelegate::wasHomeShown() const
{
    return m_window && qobject_cast<SideDrawerController*>(m_window->rootViewController()) != nullptr;
}

void AppDelegate::applicationDidEnterBackground()
{
    if (AppConfigure::platformVersion() == 0)
        Analytics::instance().endEvent(QString::fromLatin1(kLaunchEvent), QString::fromUtf8(kBackgroundLabel));
    AccessoryVolume::restoreUsersVolume();
}

void AppDelegate::applicationWillEnterForeground()
{
    saveCurrentVolume();
}

void AppDelegate::applicationDidBecomeActive()
{
    AccessoryVolume::setForConnectedAccessory();
}

void AppDelegate::applicationWillTerminate()
{
    if (AppConfigure::platformVersion() == 0)
        Analytics::instance().endEvent(QString::fromLatin1(kLaunchEvent), QString::fromUtf8(kTerminateLabel));
}

bool AppDelegate::openURL(const QUrl& url)
{
    if (url.scheme().compare(QLatin1String(kAppScheme), Qt::CaseInsensitive) == 0) {
        handleUrl(url);
        return false;
    }
    if (url.toString().startsWith(QLatin1String(kQQSchemePrefix)))
        return UrlHandBacks::instance().handleQQ(url);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (web && QRImportLink::parse(url.toString())) {
        scanHandedOver(HandedOverScan::Source::Link, url.toString());
        return true;
    }
    if (web) {
        qCWarning(lcShell).noquote() << "A web address opened with the app was ignored:" << url.toDisplayString();
        return false;
    }
    return UrlHandBacks::instance().handleSharing(url);
}

bool AppDelegate::scanHandedOver(HandedOverScan::Source source, const QString& value)
{
    if (!m_handedOverScan.keep(source, value))
        return false;
    // Before the home there is no scanner to read it: the home takes it once shown.
    if (wasHomeShown())
        actOnHandedOverScan();
    return true;
}

bool AppDelegate::hasRoomForHandedOverScan() const
{
    return m_handedOverScan.hasRoom();
}

void AppDelegate::actOnHandedOverScan()
{
    if (!wasHomeShown())
        return;
    // The next one waiting is read once the home is free for it, on a later turn of the loop
    // (never from inside the scanner's own end).
    std::weak_ptr<bool> alive = m_alive;
    m_handedOverScan.readOn(qobject_cast<SideDrawerController*>(m_rootViewController.data()), m_homeViewController,
                            [this, alive] {
                                Scheduler::instance().runOnMain([this, alive] {
                                    if (alive.lock())
                                        actOnHandedOverScan();
                                });
                            });
}

void AppDelegate::handleUrl(const QUrl& url)
{
    // Only the answer of this installation's own attribution page is obeyed; any other
    // "zappomaticus:" link (a web page, another app) could otherwise set the partner id.
    if (!m_attribution->isAwaiting()) {
        qCInfo(lcShell) << "app-scheme URL ignored outside the attribution";
        return;
    }
    m_attribution->stopAwaiting();
    // A partner id stored already is kept; the launch still needs its init.
    if (AppConfigure::businessIsAuth()) {
        requestInit();
        return;
    }
    const QString authId = PartnerAttribution::authIdOf(url);
    if (authId.isEmpty() || authId == QLatin1String(kUndefinedAuthId)) {
        requestInit();
        return;
    }
    requestBusinessAuth(QString(), authId);
}

void AppDelegate::requestBusinessAuth(const QString&, const QString& authId)
{
    std::weak_ptr<bool> alive = m_alive;
    RequestHelper::shareRequestHelper().authWithCode(QString(), authId, [this, alive](const RequestAnswer& answer) {
        if (!alive.lock())
            return;
        const QJsonObject result = answer.value().toObject();
        if (!answer.isFailure() && result.value(QLatin1String("status")).toVariant().toInt() == 1) {
            const QString appId = result.value(QLatin1String("appid")).toVariant().toString();
            if (!appId.isEmpty())
                AppConfigure::saveAppId(appId);
        }
        requestInit();
    });
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& token)
{
    PushClient::instance().registerDeviceToken(token);
}

void AppDelegate::didReceiveRemoteNotification(const QJsonObject& payload)
{
    m_hasAPN = true;
    if (m_pushHelper)
        m_pushHelper->didReceiveRemoteNotification(payload);
    else
        pushEndedWithoutPage();
}

void AppDelegate::didReceiveLocalNotification(const QString& identifier, const QVariantMap& userInfo)
{
    ProgrammeReminders::showDue(identifier, userInfo, m_window ? m_window->rootViewController() : nullptr);
}

void AppDelegate::showRemoteNotificationInteractions(const QString& contentId)
{
    if (contentId.isEmpty() && !wasHomeShown()) {
        pushEndedWithoutPage();
        return;
    }
    // An empty address opens no page here: there is nothing to show.
    if (contentId.isEmpty()) {
        m_hasAPN = false;
        return;
    }
    showInteractionView(contentId);
}

void AppDelegate::showRemoteNotificationProgram(qint64 programId)
{
    // The detail is pushed on the home: the start-up goes there at once.
    pushEndedWithoutPage();
    if (programId <= 0 || !m_homeViewController)
        return;
    // Pushed on a home out of sight (behind the drawer's menu or a page opened from it), the
    // detail would not be seen at all.
    bringHomeToFront();
    ViewController* from = m_homeViewController->topViewController();
    if (!from)
        return;
    // The push names the programme only; the detail asks the server for its record.
    ProgrammeDetailRegistry::Request request;
    request.channel.pid = quint64(programId);
    ProgrammeDetailRegistry::instance().pushDetailViewController(from, request, true);
}

void AppDelegate::bringHomeToFront()
{
    auto* drawer = qobject_cast<SideDrawerController*>(m_rootViewController.data());
    if (!drawer || !m_homeViewController)
        return;
    if (drawer->isSideOpen())
        drawer->close(false);
    if (drawer->centerViewController() != m_homeViewController)
        HomeCenter::setCenter(drawer, m_homeViewController);
}

void AppDelegate::showRemoteMessageInWebview(const QString& contentId)
{
    m_hasAPN = true;
    showInteractionView(contentId);
}

void AppDelegate::showInteractionView(const QString& urlString)
{
    if (!m_window)
        return;
    auto* browser = new WebViewViewController(urlString);
    ViewController* root = m_window->rootViewController();
    std::weak_ptr<bool> alive = m_alive;
    QPointer<ViewController> presenter;
    if (auto* splash = qobject_cast<NavigationController*>(root)) {
        splash->pushViewController(browser, true);
    } else if (root) {
        presenter = root;
        root->presentViewController(new NavigationController(browser), true);
    }
    browser->setBackHandler([this, alive, presenter] {
        if (!alive.lock())
            return;
        m_hasAPN = false;
        if (!wasHomeShown())
            showRCHome();
        // The page closes wherever it was presented, also when the guide it covered was replaced.
        if (presenter && presenter->presentedViewController())
            presenter->dismissViewController(true);
        else if (m_rootViewController && m_rootViewController->presentedViewController())
            m_rootViewController->dismissViewController(true);
    });
}

void AppDelegate::pushEndedWithoutPage()
{
    m_hasAPN = false;
    if (!wasHomeShown())
        showRCHome();
}
