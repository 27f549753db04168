// The start road of a new user and of a later start: the guide, the splash, the accessory
// chooser, the update offer and the missed reminders in the order a user meets them.
#include "tests/shell/AppDelegateFixture.h"
#include "tests/support/LogCapture.h"

using corvex::test::advance;
using corvex::test::processEvents;
using corvex::test::waitUntil;

// The road of a new user and of a later start as a user sees it: the accessory chooser (the
// headphone jack counts as used) and the store's update offer against the splash, the guide
// and the home.
class StartRoadTest : public AppDelegateFixture {
protected:
    void SetUp() override
    {
        AppDelegateFixture::SetUp();
        Configuration::instance().set(Configuration::kStoreLookupBaseUrl, server.baseUrl());
        server.setStoreVersion(QStringLiteral("99.0"), QStringLiteral("新增节目提醒"));
        route->plugHeadphones();
    }

    // Swipes the guide past its last page, as a user does.
    void swipeThroughTheGuide()
    {
        ASSERT_TRUE(delegate->isShowingGuideView());
        const QSizeF size = delegate->window()->bounds().size();
        const qreal y = size.height() / 2;
        for (int page = 0; page < 3 && delegate->isShowingGuideView(); ++page) {
            driver().drag(QPointF(size.width() * 0.9, y), QPointF(size.width() * 0.1, y), 20);
            advance(1.0);
        }
        EXPECT_FALSE(delegate->isShowingGuideView());
    }

    // The chooser is on screen, over the window's root screen.
    [[nodiscard]] bool chooserOnScreen() const
    {
        auto* chooser = dynamic_cast<SoundOutputDevices*>(RDConnectionManager::sharedManager().soundDevices());
        if (!chooser || !chooser->isShown())
            return false;
        ViewController* root = delegate->window()->rootViewController();
        return root && chooser->view()->isDescendantOfView(root->view());
    }

    [[nodiscard]] bool updateOfferShown() const { return alertTitled(QStringLiteral("版本有更新")) != nullptr; }

    [[nodiscard]] static QStringList storedRemoteNames()
    {
        QStringList names;
        for (const auto& remote : CXDBManager::context().fetch<RemoteDevice>())
            names << remote->show_name() + QLatin1Char('/') + remote->brandName();
        names.sort();
        return names;
    }

    corvex::Scoped<corvex::test::TestAudioRoute> route;
    corvex::Scoped<AccessoryChooserFactory> chooserFactory{nullptr};
    corvex::Scoped<RDConnectionManager> connectionManager{nullptr};
    corvex::Scoped<corvex::test::RecordingAudioOutput> output;
};

TEST_F(StartRoadTest, TheGuideIsCoveredByNeitherTheChooserNorTheUpdateOfferWhichComeAfterIt)
{
    launch();
    advance(6.0); // the attribution's time is up: the init and the store lookup go out
    ASSERT_TRUE(waitUntil([&] { return !server.storeLookups().isEmpty(); }));
    processEvents(100);
    ASSERT_TRUE(delegate->isShowingGuideView());
    EXPECT_FALSE(chooserOnScreen());
    EXPECT_FALSE(updateOfferShown());
    const QPointer<ViewController> guide = delegate->window()->rootViewController();

    swipeThroughTheGuide();
    processEvents();
    EXPECT_TRUE(updateOfferShown()) << "the offer waited for the guide's end";
    // The guide went, and its pictures with it: nothing else holds them.
    EXPECT_TRUE(guide.isNull());
    advance(3.0);
    ASSERT_TRUE(homeShown());
    EXPECT_TRUE(chooserOnScreen());
    corvex::test::grabPng(delegate->window(), QStringLiteral("FirstRunHomeWithChooserAndUpdateOffer"));
}

// A first run opens on its guide: the splash behind it (its launch picture decoded and kept,
// its footer) is built only when the guide ends, and nothing fades from it over the guide.
TEST_F(StartRoadTest, AFirstRunShowsTheGuideAtOnceAndTheSplashOnlyWhenTheGuideEnds)
{
    launch();
    ASSERT_TRUE(delegate->isShowingGuideView());
    // The guide's second page gets its picture once the window has shown its first.
    auto* second = static_cast<ImageView*>(driver().findByName(QStringLiteral("guidePage2")));
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(waitUntil([second] { return !second->image().isNull(); }));

    // What the window shows in the middle is the guide's first page, not a picture over it.
    View* page = driver().findByName(QStringLiteral("guidePage1"));
    ASSERT_NE(page, nullptr);
    const QPoint middle = delegate->window()->rect().center();
    const QImage shown = delegate->window()->grab().toImage();
    const QImage guide = page->grab().toImage();
    EXPECT_EQ(shown.pixel(middle), guide.pixel(page->mapFrom(delegate->window(), middle)));
    EXPECT_FALSE(QFileInfo::exists(RecommendAdvsViewController::decodedPicturesPath()))
        << "the splash's launch picture was decoded for a first run's guide";

    swipeThroughTheGuide();
    View* splash = driver().findByName(QStringLiteral("splashLayer"));
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(static_cast<ImageView*>(splash)->image().isNull());
    EXPECT_NE(driver().findByName(QStringLiteral("powerButton")), nullptr);
}

TEST_F(StartRoadTest, OnALaterStartTheChooserComesWithTheHomeNotOverTheSplash)
{
    markLaunchedBefore();
    launch();
    advance(1.0);
    EXPECT_FALSE(homeShown());
    EXPECT_FALSE(chooserOnScreen()) << "over the splash";
    // The splash ends by its own clock once the init's answer came, which over real HTTP may take
    // a while: it is awaited with the clock still, then the clock moves in small steps.
    ASSERT_TRUE(waitUntil([&] { return delegate->appInitHelper().wasInitialRequestDone(); }));
    EXPECT_TRUE(homeShown() || !chooserOnScreen()) << "over the splash";
    for (int step = 0; step < 20 && !homeShown(); ++step) {
        advance(0.5);
        corvex::test::processEvents(50);
        EXPECT_TRUE(homeShown() || !chooserOnScreen()) << "over the splash";
    }
    ASSERT_TRUE(homeShown());
    advance(0.5);
    EXPECT_TRUE(chooserOnScreen());
}

// A reminder that came due while the app was closed comes after the update offer and the
// accessory chooser have been answered, not stacked over them, and says when its programme
// started.
TEST_F(StartRoadTest, AMissedReminderWaitsForTheUpdateOfferAndTheChooserAndSaysWhenItsProgrammeStarted)
{
    const QDateTime before = Scheduler::instance().currentDateTime();
    const QString text = QStringLiteral("《CCTV-1 综合:新闻联播》将在五分钟后开播，请注意收看!");
    {
        LocalNotificationCenter lastRun;
        lastRun.schedule({QStringLiteral("missed"), before.addSecs(30), text, {{QStringLiteral("alert_text"), text}}});
    }
    advance(3600.0); // closed for an hour
    const corvex::Scoped<LocalNotificationCenter> restarted{nullptr};
    DesktopNotifier notifier{QStringLiteral("CorVexTV"), DesktopNotifier::Route::BannerOnly};
    LocalNotificationCenter::instance().setPresenter([&notifier](const ScheduledNotification& due) { notifier.present(due); });
    LocalNotificationCenter::instance().setHandler([this](const ScheduledNotification& due) {
        if (delegate)
            delegate->didReceiveLocalNotification(due.identifier, due.userInfo);
    });
    markLaunchedBefore();
    launch();
    // The init and the store's version lookup after it come over real HTTP: awaited with the
    // clock still, so that no time limit of their own can end them first.
    ASSERT_TRUE(corvex::test::waitWithProgress([&] {
        return delegate->appInitHelper().wasInitialRequestDone() && !delegate->appInitHelper().isUpdateCheckPending();
    }));
    for (int step = 0; step < 40 && !(homeShown() && updateOfferShown() && chooserOnScreen()); ++step) {
        advance(0.5);
        corvex::test::processEvents(50);
        EXPECT_EQ(alertTitled(QStringLiteral("提醒")), nullptr) << "over the update offer or the chooser";
    }
    ASSERT_TRUE(homeShown() && updateOfferShown() && chooserOnScreen());
    advance(2.0);
    EXPECT_EQ(alertTitled(QStringLiteral("提醒")), nullptr) << "the reminder stacks over the update offer and the chooser";

    ASSERT_TRUE(driver().tapAlertButton(alertTitled(QStringLiteral("版本有更新")), 0));
    advance(2.0);
    EXPECT_EQ(alertTitled(QStringLiteral("提醒")), nullptr) << "the reminder covers the chooser";

    auto* chooser = dynamic_cast<SoundOutputDevices*>(RDConnectionManager::sharedManager().soundDevices());
    ASSERT_TRUE(chooser);
    // With the headphones in, the chooser has a close button only beside its notice, which
    // shows once its list request has failed over real HTTP (as it does in this fixture):
    // awaited with the clock still. Tapped sooner, the hidden button takes nothing, the chooser
    // stays, and the reminder rightly waits for it.
    ASSERT_TRUE(corvex::test::waitWithProgress([&] { return chooser->closeButton()->isVisible(); }));
    ASSERT_TRUE(driver().tap(chooser->closeButton()));
    advance(1.0);
    AlertView* reminder = alertTitled(QStringLiteral("提醒"));
    ASSERT_NE(reminder, nullptr) << "the missed reminder never came";
    EXPECT_EQ(reminder->message(), missedText(QStringLiteral("《CCTV-1 综合:新闻联播》"), before, 30));
    corvex::test::grabPng(delegate->window(), QStringLiteral("AppDelegate-missed-reminder-after-offers"));
}

TEST_F(StartRoadTest, QuittingDuringTheFirstRunsGuideKeepsTheDefaultRemotesForTheNextStart)
{
    launch();
    advance(6.0);
    ASSERT_TRUE(delegate->isShowingGuideView());
    delegate.reset(); // the user quits before the home
    EXPECT_FALSE(defaults().boolForKey(AppConfigure::kHasLaunchedOnceKey));
    EXPECT_TRUE(storedRemoteNames().isEmpty());

    const corvex::Scoped<LaunchState> nextStart;
    launch();
    advance(6.0);
    swipeThroughTheGuide();
    // The home follows the guide once the init was answered, which over real HTTP may take longer
    // than a loaded machine's event round: the clock moves on once the answer came.
    ASSERT_TRUE(waitUntil([this] { return delegate->appInitHelper().wasInitialRequestDone(); }));
    advance(3.0);
    ASSERT_TRUE(homeShown());
    EXPECT_EQ(storedRemoteNames().size(), 3) << storedRemoteNames().join(u' ').toStdString();
    EXPECT_TRUE(defaults().boolForKey(AppConfigure::kHasLaunchedOnceKey));

    // Seeded once: a start after that adds nothing. A later start's splash ends by its clock only
    // once the init was answered, which over real HTTP may take longer than a loaded machine's
    // event round: the launch waits for the answer.
    delegate.reset();
    const corvex::Scoped<LaunchState> thirdStart;
    answerInitAtOnce();
    launch();
    advance(6.0);
    ASSERT_TRUE(homeShown());
    EXPECT_EQ(storedRemoteNames().size(), 3);
}

// The sample data fills the store before the first launch asks whether it is the first: the
// new user's defaults (auto-login on) must be written all the same, or a login made in this run
// is logged out by the next start.
TEST_F(StartRoadTest, AFirstRunWithTheSampleDataTurnsAutoLoginOnForTheNextStart)
{
    storeRunSampleData();
    launch();
    EXPECT_TRUE(defaults().boolForKey(AppDelegate::kAutoLoginKey));
    EXPECT_TRUE(defaults().boolForKey(AppDelegate::kVibrateKey));
    EXPECT_TRUE(defaults().objectForKey(AppDelegate::kOnlyOneVibrateKey).isValid());
}

// The samples are stored before the launch; they must not make it a later one: the very first
// launch still asks for its partner and takes the partner's answer.
TEST_F(StartRoadTest, AFirstRunWithTheSampleDataStillRunsThePartnerAttribution)
{
    storeRunSampleData();
    launch();
    ASSERT_TRUE(delegate->attribution().isAwaiting());
    server.setOperation(QStringLiteral("auth"), [](const StandInRequest&) {
        return StandInResponse::json(R"({"status":1,"appid":"p1app"})");
    });
    EXPECT_FALSE(delegate->openURL(QUrl(QStringLiteral("zappomaticus:?x=p1"))));
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor(QStringLiteral("init")).isEmpty(); }));
    ASSERT_EQ(answered(QStringLiteral("auth")), 1);
    EXPECT_EQ(server.requestsFor(QStringLiteral("auth")).last().queryValue(QStringLiteral("authappid")), QStringLiteral("p1"));
    EXPECT_EQ(AppConfigure::appid(), QStringLiteral("p1app"));

    // The next start in the same folder is a later one, samples or not.
    delegate.reset();
    const corvex::Scoped<LaunchState> secondStart;
    storeRunSampleData();
    launch();
    EXPECT_FALSE(delegate->attribution().isAwaiting());
}

TEST_F(StartRoadTest, AFirstRunWithTheSampleDataHoldsEachRemoteOnce)
{
    storeRunSampleData();
    launch();
    advance(6.0);
    // The init goes out when the attribution's time is up: its answer is awaited, not assumed.
    ASSERT_TRUE(waitUntil([&] { return answered(QStringLiteral("init")) >= 1; }));
    processEvents(10);
    swipeThroughTheGuide();
    advance(3.0);
    ASSERT_TRUE(waitUntil([&] { return homeShown(); }));
    const QStringList names = storedRemoteNames();
    EXPECT_EQ(names.size(), 8) << names.join(u' ').toStdString();
    EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()).size(), names.size()) << names.join(u' ').toStdString();
    for (const QString& name : names)
        EXPECT_FALSE(name.startsWith(QLatin1Char('/'))) << "an unnamed remote: " << name.toStdString();
}

// After a kill the remotes are in the store's write-ahead log; the store file is then emptied
// (a copy, a sync tool, a full disk). The next start keeps both files aside, reads the remotes
// back from the log and tells the user once, on the home.
TEST_F(StartRoadTest, AStoreEmptiedBesideItsLogKeepsItsRemotesAndIsToldOnce)
{
    const QString store = CXDBManager::applicationDocumentsDirectory() + QLatin1Char('/') + QLatin1String(CXDBManager::kStoreFileName);
    QByteArray log;
    QStringList seeded;
    {
        const corvex::Scoped<CXDBManager> firstRun{nullptr};
        const corvex::Scoped<CorvexSDKRegistry> sdk;
        const corvex::Scoped<LaunchState> firstLaunch;
        InitApplicationHelper helper;
        helper.setupCorvexSDK();
        seeded = storedRemoteNames();
        QFile killed(store + QStringLiteral("-wal"));
        ASSERT_TRUE(killed.open(QIODevice::ReadOnly));
        log = killed.readAll();
    }
    ASSERT_FALSE(seeded.isEmpty());
    ASSERT_GT(log.size(), 0);
    for (const char* suffix : {"-shm", "-open"})
        QFile::remove(store + QLatin1String(suffix));
    {
        QFile emptied(store);
        ASSERT_TRUE(emptied.resize(0));
        QFile killed(store + QStringLiteral("-wal"));
        ASSERT_TRUE(killed.open(QIODevice::WriteOnly));
        ASSERT_EQ(killed.write(log), log.size());
    }

    // The preferences as the first run left them (the store is opened by the launch itself).
    defaults().setObject(1, Utils::appVersion());
    answerInitAtOnce();
    launch();
    for (int step = 0; step < 20 && !homeShown(); ++step) {
        advance(0.5);
        processEvents(50);
    }
    ASSERT_TRUE(homeShown());
    EXPECT_EQ(storedRemoteNames(), seeded);
    QStringList told;
    for (AlertView* alert : AlertView::visibleAlerts()) {
        if (alert->message().contains(QStringLiteral("遥控器"))) // not the update offer
            told << alert->message();
    }
    EXPECT_EQ(told, QStringList{QString::fromUtf8(CXDBManager::kStoreRebuiltMessage)});
    const QStringList kept = QDir(QFileInfo(store).path()).entryList({QFileInfo(store).fileName() + QStringLiteral(".broken-*")});
    EXPECT_EQ(kept.size(), 2) << kept.join(u' ').toStdString(); // the emptied file and its log
    corvex::test::grabPng(delegate->window(), QStringLiteral("StoreEmptiedBesideItsLogTold"));
}

// `make run` may start the app a moment before its server listens: the start does not stay half
// done. The init, the advert and the store's version lookup are asked again until the server
// answers, and the update offer comes on the home then.
TEST_F(StartRoadTest, AServerThatListensLateStillGetsTheStartsRequestsAndTheUpdateOfferComes)
{
    const quint16 port = server.port();
    server.stop();
    markLaunchedBefore();
    const corvex::test::LogCapture log;
    launch();
    ASSERT_TRUE(corvex::test::waitWithProgress([&] {
        return delegate->appInitHelper().wasInitialRequestDone() && !delegate->appInitHelper().isUpdateCheckPending();
    }));
    EXPECT_FALSE(delegate->appInitHelper().didInitReachServer());
    // The home comes by its own clock; a few more tries find nobody meanwhile.
    for (int step = 0; step < 20; ++step) {
        advance(0.5);
        corvex::test::processEvents(20);
    }
    ASSERT_TRUE(homeShown());
    EXPECT_FALSE(updateOfferShown());
    // Asked again and again, the absent server is told once on the terminal.
    EXPECT_EQ(log.categoriesOf(QStringLiteral("\"init\" failed")).size(), 1) << log.all().toStdString();
    EXPECT_EQ(log.categoriesOf(QStringLiteral("store lookup failed")).size(), 1) << log.all().toStdString();

    ASSERT_TRUE(server.start(port));
    const auto asked = [&] {
        return answered(QStringLiteral("init")) > 0 && !server.requestsFor(QStringLiteral("home_pic")).isEmpty()
               && !server.storeLookups().isEmpty();
    };
    // Each try goes out by the clock and is answered over real HTTP with the clock still.
    for (int step = 0; step < 60 && !(asked() && updateOfferShown()); ++step) {
        advance(1.0);
        ASSERT_TRUE(corvex::test::waitWithProgress([&] { return !delegate->appInitHelper().isUpdateCheckPending(); }));
        corvex::test::processEvents(20);
    }
    EXPECT_TRUE(asked()) << "init " << answered(QStringLiteral("init")) << ", advert "
                         << server.requestsFor(QStringLiteral("home_pic")).size() << ", store " << server.storeLookups().size();
    EXPECT_TRUE(delegate->appInitHelper().didInitReachServer());
    EXPECT_TRUE(updateOfferShown()) << "the update offer did not come once the server answered";
    EXPECT_TRUE(homeShown());
    const int inits = int(server.requestsFor(QStringLiteral("init")).size());
    advance(120.0);
    processEvents(50);
    EXPECT_EQ(server.requestsFor(QStringLiteral("init")).size(), inits) << "asked again after the server answered";
}
