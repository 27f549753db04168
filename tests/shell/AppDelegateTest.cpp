// The way from launch to the home drawer, the URLs the app is handed and what goes when the
// delegate goes, driven on the virtual clock against the stand-in server.
#include "tests/shell/AppDelegateFixture.h"

using corvex::test::advance;
using corvex::test::processEvents;
using corvex::test::waitUntil;

using AppDelegateTest = AppDelegateFixture;

TEST_F(AppDelegateTest, FirstLaunchWritesTheDefaultsAndShowsTheGuideWithoutTouchingTheSession)
{
    launch();
    // Marked only once the default remotes are seeded, when the home is entered.
    EXPECT_FALSE(defaults().boolForKey(AppDelegate::kHasLaunchedOnceKey));
    EXPECT_TRUE(defaults().boolForKey(AppDelegate::kAutoLoginKey));
    EXPECT_TRUE(defaults().boolForKey(AppDelegate::kVibrateKey));
    EXPECT_FALSE(defaults().boolForKey(AppDelegate::kOnlyOneVibrateKey));
    EXPECT_TRUE(defaults().objectForKey(AppDelegate::kOnlyOneVibrateKey).isValid());
    EXPECT_TRUE(delegate->isShowingGuideView());
    EXPECT_FALSE(sessionRestored());
    EXPECT_EQ(logouts, 0);
    EXPECT_TRUE(Utils::fetchArchiverDataForKey(QString::fromLatin1(SessionManager::kUserKey)).isValid());
    // The first launch asks the maker's site who brought this installation.
    ASSERT_TRUE(attributionPageMade());
    EXPECT_TRUE(delegate->attribution().isAwaiting());
}

// The first run's guide shows before the start's bookkeeping (the analytics' launch event, the
// alerts' look): that comes right after the first picture, and is not lost.
TEST_F(AppDelegateTest, AFirstRunCountsItsLaunchRightAfterTheGuidesFirstPicture)
{
    const QString launched = QStringLiteral("event\tApplication_launched\t开启应用");
    delegate = std::make_unique<AppDelegate>();
    ASSERT_TRUE(delegate->didFinishLaunchingWithOptions({}));
    ASSERT_TRUE(delegate->isShowingGuideView());
    EXPECT_FALSE(Analytics::instance().started()) << "before the first picture";

    bool countedBeforePaint = true;
    AfterFirstPaint::run(delegate->window(), [&] { countedBeforePaint = Analytics::instance().recorded().contains(launched); });
    ASSERT_TRUE(waitUntil([&] { return Analytics::instance().recorded().contains(launched); }));
    EXPECT_FALSE(countedBeforePaint);
    EXPECT_EQ(Analytics::instance().recorded().count(launched), 1);
}

TEST_F(AppDelegateTest, LaterLaunchWithAFailedAdvertShowsTheHomeThreeSecondsAfterTheInitAnswer)
{
    markLaunchedBefore();
    defaults().setBool(false, AppDelegate::kAutoLoginKey);
    answerInitAtOnce();
    launch();
    EXPECT_EQ(logouts, 1);
    EXPECT_FALSE(sessionRestored());
    EXPECT_FALSE(delegate->isShowingGuideView());
    EXPECT_EQ(answered(QStringLiteral("init")), 1);
    advance(2.9);
    EXPECT_FALSE(homeShown());
    advance(0.1);
    ASSERT_TRUE(homeShown());
    ViewController* home = delegate->window()->rootViewController();
    EXPECT_NE(delegate->currentCenterViewController(), nullptr);
    // The splash is gone from the window and holds no screen-sized picture for the rest of the run.
    RecommendAdvsViewController* splash = delegate->adViewController();
    EXPECT_TRUE(static_cast<ImageView*>(splash->view())->image().isNull());
    EXPECT_TRUE(splash->advImageView()->image().isNull());

    // A late second init answer builds no second home.
    answerInit(QStringLiteral("1003"));
    delegate->requestInit();
    ASSERT_TRUE(waitUntil([] {
        return UserDefaults::standardUserDefaults().objectForKey(InitApplicationHelper::kFeedbackIdKey).toString() == "1003";
    }));
    advance(3.5);
    EXPECT_EQ(delegate->window()->rootViewController(), home);
    EXPECT_EQ(answered(QStringLiteral("init")), 2);
}

TEST_F(AppDelegateTest, LaunchFromAPushOnANewVersionShowsNoGuideAndLeavesTheVersionUnmarked)
{
    markRunBefore();
    defaults().setBool(true, AppDelegate::kAutoLoginKey);
    answerInitAtOnce();
    launch(push(9, QStringLiteral("42abc")));
    EXPECT_TRUE(sessionRestored());
    EXPECT_EQ(logouts, 0);
    EXPECT_FALSE(delegate->isShowingGuideView());
    EXPECT_FALSE(defaults().boolForKey(Utils::appVersion()));
    // A programme push opens its detail on the home: the start-up goes there at once.
    EXPECT_FALSE(delegate->hasAPN());
    EXPECT_TRUE(homeShown());
}

TEST_F(AppDelegateTest, ThePushPageOverTheSplashLeadsHomeWhenLeft)
{
    markLaunchedBefore();
    answerInitAtOnce();
    launch(push(3, server.baseUrl() + QStringLiteral("/web/demo.html")));
    EXPECT_TRUE(delegate->hasAPN());
    advance(5.0);
    EXPECT_FALSE(homeShown()) << "a push being handled holds the way home";
    auto* splash = qobject_cast<NavigationController*>(delegate->window()->rootViewController());
    ASSERT_NE(splash, nullptr);
    auto* page = qobject_cast<WebViewViewController*>(splash->topViewController());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(driver().tapBarItem(page->navigationItem()->leftBarButtonItem()));
    processEvents();
    EXPECT_FALSE(delegate->hasAPN());
    EXPECT_TRUE(homeShown());
}

struct WidthCase {
    const char* name;
    double width;
    double leftSize;
};

class DrawerWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(DrawerWidth, LeftSizeFollowsTheScreenWidth)
{
    EXPECT_DOUBLE_EQ(AppDelegate::leftSizeForScreenWidth(GetParam().width), GetParam().leftSize);
}

INSTANTIATE_TEST_SUITE_P(Screens, DrawerWidth,
                         ::testing::Values(WidthCase{"Narrow320", 320, 90}, WidthCase{"Middle375", 375, 100},
                                           WidthCase{"Wide414", 414, 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppDelegateTest, OtherUrlsGoToTheQQOrTheSharingClient)
{
    delegate = std::make_unique<AppDelegate>();
    EXPECT_TRUE(delegate->openURL(QUrl(QStringLiteral("tencent123://x"))));
    EXPECT_TRUE(delegate->openURL(QUrl(QStringLiteral("wx5b18e2d6c0f49a7e://oauth?code=1"))));
    EXPECT_EQ(UrlHandBacks::instance().takeQQUrls(), QList<QUrl>{QUrl(QStringLiteral("tencent123://x"))});
    EXPECT_EQ(UrlHandBacks::instance().takeSharingUrls().size(), 1);
    // Outside the first launch's attribution an app-scheme URL does nothing.
    EXPECT_FALSE(delegate->openURL(QUrl(QStringLiteral("zappomaticus:?x=p1"))));
    processEvents(100);
    EXPECT_TRUE(server.requestsFor(QStringLiteral("auth")).isEmpty());
    EXPECT_TRUE(server.requestsFor(QStringLiteral("init")).isEmpty());
}

TEST_F(AppDelegateTest, TheDelegateGoingDuringTheCrossFadeToTheHomeLeavesNothingToRunLater)
{
    markLaunchedBefore();
    answerInitAtOnce();
    launch();
    advance(3.0);
    ASSERT_TRUE(homeShown());
    // The 0.3 s cross-fade from the splash is still under way.
    delegate.reset();
    advance(0.5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    processEvents();
    SUCCEED();
}

TEST_F(AppDelegateTest, AWebAddressOpenedWithTheAppThatItIgnoresIsLogged)
{
    markLaunchedBefore();
    answerInitAtOnce();
    launch();
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
    const bool taken = delegate->openURL(QUrl(QStringLiteral("https://example.com/some/page")));
    qInstallMessageHandler(previous);
    EXPECT_FALSE(taken);
    ASSERT_EQ(logged.size(), 1) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(logged.first().contains(QStringLiteral("https://example.com/some/page"))) << logged.first().toStdString();
    EXPECT_TRUE(handBacks->takeSharingUrls().isEmpty());
}

TEST_F(AppDelegateTest, PicturesOfTheDrawerMenuAndOfAPushOverTheSplash)
{
    // Every folder the app installs, so the home beside the drawer is the app's own.
    installKit();
    installAccount();
    installPanels();
    installShell();
    markLaunchedBefore();
    answerInitAtOnce();
    launch();
    delegate->didReceiveRemoteNotification(push(8, server.baseUrl() + QStringLiteral("/web/demo.html"),
                                                QStringLiteral("今晚八点《新闻联播》特别节目，不要错过")));
    processEvents();
    ASSERT_NE(alertTitled(QStringLiteral("最新消息")), nullptr);
    corvex::test::grabPng(delegate->window(), QStringLiteral("PushAlertOverSplash"));
    driver().tapText(QStringLiteral("确定"));
    advance(3.0);
    ASSERT_TRUE(homeShown());
    auto* drawer = qobject_cast<SideDrawerController*>(delegate->window()->rootViewController());
    ASSERT_NE(drawer, nullptr);
    drawer->openLeft(false);
    advance(0.5);
    EXPECT_TRUE(drawer->isLeftOpen());
    corvex::test::grabPng(delegate->window(), QStringLiteral("HomeDrawerMenuOpen"));
    // The strip beside the menu shows the home slid aside (its blue ground and cards), not a
    // blank page.
    constexpr qreal kStatusBarHeight = 20;
    const QImage shown = delegate->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = shown.width() / qreal(delegate->window()->width());
    const QRect strip = QRectF(drawer->leftDrawerWidth() + 1, kStatusBarHeight, drawer->leftSize() - 1,
                               delegate->window()->height() - kStatusBarHeight)
                            .toAlignedRect();
    int pale = 0;
    int all = 0;
    for (int y = int(strip.top() * scale); y < int(strip.bottom() * scale); ++y) {
        for (int x = int(strip.left() * scale); x < int(strip.right() * scale) && x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            all += 1;
            pale += qRed(pixel) > 230 && qGreen(pixel) > 230 && qBlue(pixel) > 230 ? 1 : 0;
        }
    }
    ASSERT_GT(all, 0);
    EXPECT_LT(pale, all / 10) << pale << " of " << all << " pixels beside the menu are white";
}
