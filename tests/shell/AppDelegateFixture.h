#pragma once

// The app's delegate launched as the entry point launches it, on the virtual clock against the
// stand-in server: the fixture of the shell's launch, push, reminder, hand-over and start-road
// tests. A user stored by an earlier run waits in the archive; the init is answered, the advert
// fails.
#include "shell/AccessoryVolume.h"
#include "shell/AppDelegate.h"
#include "shell/HandOver.h"
#include "shell/InitApplicationHelper.h"
#include "shell/PartnerAttribution.h"
#include "shell/PushHelper.h"
#include "shell/RecommendAdvsViewController.h"
#include "shell/RunSampleData.h"
#include "shell/ShellInstall.h"
#include "shell/WelcomeViewController.h"
#include "helpers/AppConfigure.h"
#include "helpers/LaunchState.h"
#include "helpers/Utils.h"
#include "kit/KitInstall.h"
#include "data/SessionManager.h"
#include "data/records/UserModel.h"
#include "account/AccountInstall.h"
#include "account/WebViewViewController.h"
#include "guide/GuideInstall.h"
#include "guide/detail/DetailPageRegistry.h"
#include "guide/detail/DetailTabBarViewController.h"
#include "guide/models/ProgrammeDetailRegistry.h"
#include "engine/AccessoryChooserFactory.h"
#include "engine/CXDBManager.h"
#include "engine/RDConnectionManager.h"
#include "engine/RemoteDevice.h"
#include "engine/StoreMark.h"
#include "engine/screens/CorvexSDKRegistry.h"
#include "engine/screens/SoundOutputDevices.h"
#include "panels/PanelsInstall.h"
#include "panels/home/RCHomeViewController.h"
#include "platform/audio/OutputVolume.h"
#include "platform/core/Analytics.h"
#include "platform/core/LocalNotificationCenter.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PushClient.h"
#include "platform/core/Scoped.h"
#include "platform/core/UrlHandBacks.h"
#include "platform/image/ImageCache.h"
#include "platform/image/QRCode.h"
#include "platform/net/SingleInstance.h"
#include "platform/ui/AfterFirstPaint.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CaptureDevice.h"
#include "platform/ui/DesktopNotifier.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/Window.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebPageProcess.h"
#include "platform/web/WebPageProcessFactory.h"
#include "platform/web/WebViewBackendFactory.h"
#include "platform/web/WebViewTestBackend.h"
#include "server/CodeLibraryOperations.h"
#include "server/ContentOperations.h"
#include "server/StandInServer.h"
#include "setup/SetupInstall.h"
#include "tests/account/AccountRegistrations.h"
#include "tests/support/RecordingAudioOutput.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestAudioRoute.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <thread>

class AppDelegateFixture : public corvex::test::AppTest {
protected:
    static UserDefaults& defaults() { return UserDefaults::standardUserDefaults(); }

    static QJsonObject push(const QJsonValue& type, const QString& contentId, const QString& message = QStringLiteral("新节目上线"))
    {
        QJsonObject payload{{"aps", QJsonObject{{"alert", message}}}, {"content_id", contentId}};
        if (!type.isUndefined())
            payload.insert("push_type", type);
        return payload;
    }

    static AlertView* alertTitled(const QString& title)
    {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            if (alert->title() == title)
                return alert;
        }
        return nullptr;
    }

    // What a reminder that came due `seconds` after `setUp` says when it is shown hours late: when its
    // programme (five minutes after the reminder) started, in Beijing time.
    static QString missedText(const QString& names, const QDateTime& setUp, int seconds)
    {
        const QDateTime start = setUp.addSecs(seconds + 300).toTimeZone(QTimeZone("Asia/Shanghai"));
        return QStringLiteral("%1于 %2 开播").arg(names, start.toString(QStringLiteral("HH:mm")));
    }

    void SetUp() override
    {
        AppTest::SetUp();
        ContentOperations::install(server);
        ASSERT_TRUE(server.start());
        Configuration::instance().set(Configuration::kServerBaseUrl, server.baseUrl());
        Configuration::instance().set(Configuration::kWebSiteBaseUrl, server.baseUrl());
        installAccount();
        // The stand-in answers the init with a server time of its own and fails the advert.
        answerInit(QStringLiteral("1002"));
        server.setOperation(QStringLiteral("home_pic"), [](const StandInRequest&) {
            return StandInResponse::json(QByteArrayLiteral("{\"error\":\"x\"}"), 500);
        });
        // An earlier run stored a user: a later launch restores it (auto-login) or logs it out,
        // which wipes the web data.
        SessionManager::sharedSession().setWebDataWiper([this] { ++logouts; });
        UserModel user;
        user.uid = 7;
        user.authId = QStringLiteral("u7");
        user.username = QStringLiteral("stored");
        Utils::storeArchiverData(user.encodeWithCoder(), QString::fromLatin1(SessionManager::kUserKey));
    }
    void TearDown() override
    {
        m_driver.reset();
        delegate.reset();
        corvex::test::processEvents();
        server.stop();
        AppTest::TearDown();
    }

    // A launch after an earlier one that saw this version's guide (and stored the default
    // remotes, whose mark is in the store: without it the remotes would be taken for lost).
    static void markLaunchedBefore()
    {
        markRunBefore();
        defaults().setObject(1, Utils::appVersion());
    }

    // The preferences and the store as an earlier run left them.
    static void markRunBefore()
    {
        defaults().setBool(true, AppConfigure::kHasLaunchedOnceKey);
        StoreMark::set(CXDBManager::context(), QString::fromLatin1(StoreMark::kDefaultRemotesSeeded));
        EXPECT_TRUE(CXDBManager::context().save());
    }

    // The stand-in's init answer, with the feedback id to tell one answer from another.
    void answerInit(const QString& feedbackId)
    {
        server.setOperation(QStringLiteral("init"), [feedbackId](const StandInRequest&) {
            const QJsonObject answer{{"sys_time", "2000-01-01 00:00:00"}, {"pid", feedbackId}};
            return StandInResponse::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        });
    }

    // The launch sends the init at once: launch() waits until its answer was handled.
    void answerInitAtOnce() { m_awaitInit = true; }

    // A user restored from the earlier run's archive is in the session.
    [[nodiscard]] static bool sessionRestored() { return SessionManager::sharedSession().user().has_value(); }

    void launch(std::optional<QJsonObject> launchPush = std::nullopt)
    {
        delegate = std::make_unique<AppDelegate>();
        AppDelegate::LaunchOptions options;
        options.remoteNotification = std::move(launchPush);
        EXPECT_TRUE(delegate->didFinishLaunchingWithOptions(options));
        corvex::test::processEvents();
        if (m_awaitInit) {
            EXPECT_TRUE(corvex::test::waitUntil([this] { return delegate->appInitHelper().wasInitialRequestDone(); }));
        }
        m_driver = std::make_unique<corvex::test::ScreenDriver>(delegate->window());
    }

    // The requests of c the stand-in answered (not its credential challenges).
    [[nodiscard]] int answered(const QString& c) const
    {
        int count = 0;
        for (const auto& request : server.requestsFor(c))
            count += request.header("authorization").isEmpty() ? 0 : 1;
        return count;
    }

    // A first launch whose real attribution page names partner "p1", whose auth the stand-in
    // accepts: the auth and then the init go out from the page's answer alone (the virtual clock
    // stands still, so the init cannot come from its timer).
    void launchAndExpectThePartnersAuthFromThePage()
    {
        server.setAttributionPartner(QStringLiteral("p1"));
        server.setOperation(QStringLiteral("auth"), [](const StandInRequest&) {
            return StandInResponse::json(R"({"status":1,"appid":"p1app"})");
        });
        launch();
        ASSERT_TRUE(delegate->attribution().isAwaiting());
        ASSERT_TRUE(corvex::test::waitWithProgress([&] { return !server.requestsFor(QStringLiteral("init")).isEmpty(); }));
        ASSERT_EQ(answered(QStringLiteral("auth")), 1);
        EXPECT_EQ(server.requestsFor(QStringLiteral("auth")).last().queryValue(QStringLiteral("authappid")),
                  QStringLiteral("p1"));
        EXPECT_EQ(AppConfigure::appid(), QStringLiteral("p1app"));
        EXPECT_FALSE(delegate->attribution().isAwaiting());
    }

    // The first launch's attribution page comes once the window has shown its first picture,
    // which a real display under load may hand over well after launch() returned.
    [[nodiscard]] bool attributionPageMade() const
    {
        return corvex::test::waitWithProgress([this] { return delegate->attribution().page() != nullptr; });
    }

    [[nodiscard]] bool homeShown() const { return delegate && delegate->wasHomeShown(); }
    corvex::test::ScreenDriver& driver() { return *m_driver; }

    // installAccount(), installShell() and the tests register into registries of the test's own.
    corvex::test::AccountRegistrations registrations;
    corvex::Scoped<SessionManager> freshSession; // nobody in memory, as at a launch
    corvex::Scoped<LaunchState> launchState;
    corvex::Scoped<CXDBManager> dbManager{nullptr};
    corvex::Scoped<WebViewBackendFactory> webFactory{WebViewTestBackend::factory()};
    // The attribution page is made in the app's process, on the test backend, unless a test
    // installs a helper of its own.
    corvex::Scoped<WebPageProcessFactory> pageProcesses{WebPageProcessFactory::none()};
    corvex::Scoped<LocalNotificationCenter> notifications{nullptr};
    corvex::Scoped<PushClient> pushClient;
    corvex::Scoped<UrlHandBacks> handBacks;
    corvex::Scoped<UrlOpener> opener{std::make_shared<UrlOpener>(UrlOpener::Mode::RecordOnly)};
    corvex::Scoped<OutputVolume> volume;
    corvex::Scoped<ImageCache> cache;
    corvex::Scoped<ProgressOverlay> overlay;
    // The status bar as a launch finds it, not in the style an earlier test's home left.
    corvex::Scoped<Application> application;
    StandInServer server;
    std::unique_ptr<AppDelegate> delegate;
    int logouts = 0;
    bool m_awaitInit = false;

private:
    std::unique_ptr<corvex::test::ScreenDriver> m_driver;
};

// Pushes that reach the running app, after it reached the home.
class RunningPushFixture : public AppDelegateFixture {
protected:
    void SetUp() override
    {
        AppDelegateFixture::SetUp();
        markLaunchedBefore();
        answerInitAtOnce();
        launch();
        corvex::test::advance(3.0);
        ASSERT_TRUE(homeShown());
    }

    [[nodiscard]] WebViewViewController* presentedPage() const
    {
        ViewController* presented = delegate->rootViewController()->presentedViewController();
        auto* navigation = qobject_cast<NavigationController*>(presented);
        return navigation ? qobject_cast<WebViewViewController*>(navigation->topViewController()) : nullptr;
    }
};
