// The drawer's menu with the account part installed: its rows, what each puts into the
// drawer's centre, the vibration switch, the share sheet and the way home.
#include "shell/AboutViewController.h"
#include "shell/AppDelegate.h"
#include "shell/SettingViewController.h"
#include "account/LoginViewController.h"
#include "account/UserInfoViewController.h"
#include "account/WebViewViewController.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/web/StartingEngineBackend.h"
#include "platform/web/WebEngine.h"
#include "tests/account/AccountScreenTest.h"
#include "tests/support/ButtonDrags.h"
#include "tests/support/StartingTestEngine.h"

#include <QImage>
#include <QJsonObject>

#include <gtest/gtest.h>

using corvex::test::advance;
using corvex::test::processEvents;

namespace {

// Fixture for the drawer's menu; showDrawer must run before tapRow, rowTitle or centreRoot,
// because home, menu and drawer stay null until then.
class SettingViewControllerTest : public corvex::test::AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        // showDrawer loads the menu through NibRegistry by kLayoutName, so the nib is registered
        // before any test builds the drawer.
        SettingViewController::registerNib();
    }

    // Builds the app's shape: a plain home in a navigation controller, set as HomeCenter's current
    // centre, the menu from its nib, and a drawer joining them, sized by AppDelegate for this
    // window's width and opened without animation; each advance lets layout and the opening settle
    // before the test looks.
    void showDrawer()
    {
        home = new NavigationController(new ViewController);
        HomeCenter::setCurrentCenterViewController(home);
        menu = NibRegistry::instance().loadFirst<SettingViewController>(QString::fromLatin1(SettingViewController::kLayoutName));
        ASSERT_NE(menu, nullptr);
        drawer = new SideDrawerController(home, menu);
        drawer->setLeftSize(AppDelegate::leftSizeForScreenWidth(window()->bounds().width()));
        window()->setRootViewController(drawer);
        advance(0.5);
        drawer->openLeft(false);
        advance(0.5);
    }
    // Saves a login as a successful answer would give it: uid 7, user name zhangwei and the given
    // nickname; an empty nickname is how the logged-in test checks that the row falls back to the
    // user name.
    void logIn(const QString& nickname)
    {
        SessionManager::sharedSession().saveLoginInfo(
            QJsonObject{{"code", 0}, {"uid", 7}, {"user_name", "zhangwei"}, {"nickname", nickname}, {"cookie_auth", "S7"}},
            "123456", std::nullopt);
    }
    // Scrolls the row into view first so its cell exists and lies on screen for the tap; the
    // one-second advance covers the drawer closing and the centre changing.
    void tapRow(int row)
    {
        menu->tableView()->scrollToRow(IndexPath::forRow(row, 0), false);
        driver().tap(menu->tableView()->cellForRow(IndexPath::forRow(row, 0)));
        advance(1.0);
    }
    // QList::value gives an empty string for a row past titleArr's end, so a missing title fails
    // the comparison instead of crashing.
    [[nodiscard]] QString rowTitle(int row) const { return menu->titleArr().value(row); }
    template <typename T>
    [[nodiscard]] T* centreRoot() const
    {
        // The centre's root screen: a navigation controller is unwrapped to its first view
        // controller; the result is null when that screen is not a T.
        ViewController* centre = drawer->centerViewController();
        if (auto* navigation = qobject_cast<NavigationController*>(centre))
            centre = navigation->viewControllers().value(0);
        return qobject_cast<T*>(centre);
    }

    // QPointer fields turn null if their object is destroyed, which lets
    // HomeBringsBackTheSameHomeAfterAnotherScreen tell that the home was kept.
    QPointer<NavigationController> home;
    QPointer<SettingViewController> menu;
    QPointer<SideDrawerController> drawer;
};

TEST_F(SettingViewControllerTest, LoggedOutTheUserRowOpensTheLoginWithoutDelegate)
{
    showDrawer();
    EXPECT_EQ(menu->titleArr().size(), SettingViewController::kRowCount);
    EXPECT_EQ(rowTitle(SettingViewController::User), QString::fromUtf8("用户登录"));
    // Row 1 stands for every row's 50-point height.
    EXPECT_EQ(menu->tableView()->rectForRow(IndexPath::forRow(1, 0)).height(), 50);
    tapRow(SettingViewController::User);
    auto* login = centreRoot<LoginViewController>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->delegate(), nullptr);
    EXPECT_TRUE(login->navigationController()->isNavigationBarHidden());
    EXPECT_TRUE(analytics->events().contains("Setup_login"));
    EXPECT_FALSE(drawer->isLeftOpen());
}

TEST_F(SettingViewControllerTest, LoggedInTheUserRowReadsTheNameAndOpensTheProfile)
{
    logIn("");
    showDrawer();
    EXPECT_EQ(rowTitle(SettingViewController::User), "zhangwei");
    tapRow(SettingViewController::User);
    // The profile is cast from the centre itself: unlike the login, it is expected in the centre
    // without a navigation controller around it.
    auto* profile = qobject_cast<UserInfoViewController*>(drawer->centerViewController());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->user().uid, 7);
    EXPECT_TRUE(analytics->events().contains("Setup_userdetail"));
}

TEST_F(SettingViewControllerTest, TheVibrationSwitchWritesAtOnceAndItsRowOnlyClosesTheDrawer)
{
    showDrawer();
    TableViewCell* row = menu->tableView()->cellForRow(IndexPath::forRow(SettingViewController::Vibrate, 0));
    auto* switcher = row->findChild<Switch*>();
    ASSERT_NE(switcher, nullptr);
    // Fresh defaults hold no vibration setting, so the switch starts off.
    EXPECT_FALSE(switcher->isOn());
    driver().tap(switcher);
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(SettingViewController::kVibrateKey)));
    // Turning the switch writes the setting at once and leaves the drawer open.
    EXPECT_TRUE(drawer->isLeftOpen());
    // A tap at (40, 25) hits the row's left part, away from the switch: the row only closes the
    // drawer and the home stays in the centre.
    driver().tapAt(row, QPointF(40, 25));
    advance(1.0);
    EXPECT_FALSE(drawer->isLeftOpen());
    EXPECT_EQ(drawer->centerViewController(), home.data());
}

// The drawer's menu holds the vibration switch and rows: a drag up that starts on the switch
// scrolls the menu, a swipe to the left closes the drawer, and neither turns the switch; a tap
// turns it.
struct DrawerDragRow {
    const char* name;
    // The gesture makeGestureOnButton performs starting on the switch.
    corvex::test::ButtonGesture gesture;
};

class DrawerSwitchDrag : public SettingViewControllerTest, public ::testing::WithParamInterface<DrawerDragRow> {};

TEST_P(DrawerSwitchDrag, OnlyATapTurnsTheSwitchAndASwipeClosesTheDrawer)
{
    using corvex::test::ButtonGesture;
    const ButtonGesture gesture = GetParam().gesture;
    showDrawer();
    TableViewCell* row = menu->tableView()->cellForRow(IndexPath::forRow(SettingViewController::Vibrate, 0));
    ASSERT_NE(row, nullptr);
    auto* switcher = row->findChild<Switch*>();
    ASSERT_NE(switcher, nullptr);
    // The switch is paired with the menu's table as the list that a drag up should scroll.
    const corvex::test::ButtonInView target{switcher, corvex::test::listToScroll(menu->tableView()), nullptr};
    const auto outcome = corvex::test::makeGestureOnButton(driver(), window(), target, gesture);
    corvex::test::expectOnlyATapFires(target, gesture, outcome);
    // Only a tap may write the setting, and only a swipe to the left may close the drawer.
    EXPECT_EQ(UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(SettingViewController::kVibrateKey)),
              gesture == ButtonGesture::Tap);
    EXPECT_EQ(drawer->isLeftOpen(), gesture != ButtonGesture::SwipeLeft);
}

INSTANTIATE_TEST_SUITE_P(Gestures, DrawerSwitchDrag,
                         ::testing::Values(DrawerDragRow{"DragUp", corvex::test::ButtonGesture::DragUp},
                                           DrawerDragRow{"SwipeLeft", corvex::test::ButtonGesture::SwipeLeft},
                                           DrawerDragRow{"Tap", corvex::test::ButtonGesture::Tap}),
                         [](const auto& info) { return std::string(info.param.name); });

// A row of the drawer's menu that opens a screen in the centre: a drag up that starts on it
// scrolls the menu (where it is taller than the window), a swipe to the left closes the drawer,
// and neither opens the screen; a tap opens it and closes the drawer.
struct DrawerRowCase {
    const char* name;
    // The row the gesture starts on; About may lie below the window, so it is scrolled into view
    // first.
    SettingViewController::Row row;
    corvex::test::ButtonGesture gesture;
};

class DrawerRowDrag : public SettingViewControllerTest, public ::testing::WithParamInterface<DrawerRowCase> {};

TEST_P(DrawerRowDrag, OnlyATapOpensTheRowsScreen)
{
    using corvex::test::ButtonGesture;
    const DrawerRowCase& c = GetParam();
    showDrawer();
    menu->tableView()->scrollToRow(IndexPath::forRow(c.row, 0), false);
    TableViewCell* row = menu->tableView()->cellForRow(IndexPath::forRow(c.row, 0));
    ASSERT_NE(row, nullptr);
    const corvex::test::ButtonInView target{row, corvex::test::listToScroll(menu->tableView()), nullptr};
    const auto outcome = corvex::test::makeGestureOnButton(driver(), window(), target, c.gesture);
    corvex::test::expectOnlyATapFires(target, c.gesture, outcome);
    advance(1.0);
    // A tap must replace the centre and close the drawer; returning early keeps the drag
    // expectations below for the other gestures.
    if (c.gesture == ButtonGesture::Tap) {
        EXPECT_NE(drawer->centerViewController(), home.data()) << "a tap opens the row's screen";
        EXPECT_FALSE(drawer->isLeftOpen());
        return;
    }
    // A drag must leave the home in the centre; the drawer stays open unless the gesture was a
    // swipe to the left.
    EXPECT_EQ(drawer->centerViewController(), home.data()) << "a drag opened the row's screen";
    EXPECT_EQ(drawer->isLeftOpen(), c.gesture != ButtonGesture::SwipeLeft);
}

INSTANTIATE_TEST_SUITE_P(Rows, DrawerRowDrag,
                         ::testing::Values(DrawerRowCase{"UserDragUp", SettingViewController::User, corvex::test::ButtonGesture::DragUp},
                                           DrawerRowCase{"UserSwipeLeft", SettingViewController::User, corvex::test::ButtonGesture::SwipeLeft},
                                           DrawerRowCase{"UserTap", SettingViewController::User, corvex::test::ButtonGesture::Tap},
                                           DrawerRowCase{"AboutDragUp", SettingViewController::About, corvex::test::ButtonGesture::DragUp},
                                           DrawerRowCase{"AboutSwipeLeft", SettingViewController::About, corvex::test::ButtonGesture::SwipeLeft},
                                           DrawerRowCase{"AboutTap", SettingViewController::About, corvex::test::ButtonGesture::Tap}),
                         [](const auto& info) { return std::string(info.param.name); });

// The disclosure arrow's grey, drawn at the right end of a row.
bool showsArrowNear(const QImage& shot, const QPointF& at)
{
    // The probes are in window points but the grab is in device pixels, so each is scaled by the
    // image's pixel ratio: at a ratio of 2 a probe at (300, 40) reads pixel (600, 80).
    const qreal scale = shot.devicePixelRatio();
    // Searches a 17 by 17 box, from 12 points left to 4 points right of the given point and 8
    // above to 8 below, skipping probes that fall outside the image.
    for (int dy = -8; dy <= 8; ++dy) {
        for (int dx = -12; dx <= 4; ++dx) {
            const QPoint p((at + QPointF(dx, dy)).toPoint() * scale);
            if (!shot.rect().contains(p))
                continue;
            const QColor c = shot.pixelColor(p);
            // A grey pixel: red between 160 and 230 with green and blue each within 25 of it;
            // (199, 199, 204) passes, while pure white fails on red.
            if (c.red() > 160 && c.red() < 230 && qAbs(c.red() - c.blue()) < 25 && qAbs(c.red() - c.green()) < 25)
                return true;
        }
    }
    return false;
}

// Each row must end inside the part of the window the open drawer leaves for the menu, and show
// its arrow there; the vibration row has a switch instead of an arrow.
TEST_F(SettingViewControllerTest, EveryRowsArrowAndTheSwitchLieInTheVisiblePartOfTheOpenMenu)
{
    showDrawer();
    // The menu's visible width is the window width less the drawer's leftSize: a 375-wide window
    // with leftSize 60 leaves 315.
    const qreal visible = window()->bounds().width() - drawer->leftSize();
    const QImage shot = window()->grab().toImage();
    for (int row = 0; row < SettingViewController::kRowCount; ++row) {
        TableViewCell* cell = menu->tableView()->cellForRow(IndexPath::forRow(row, 0));
        ASSERT_NE(cell, nullptr) << row;
        // The cell's right end at mid-height, in window coordinates; the 0.5 allows for rounding.
        const QPointF rightEnd = cell->mapTo(window(), QPointF(cell->width(), cell->height() / 2.0));
        EXPECT_LE(rightEnd.x(), visible + 0.5) << row;
        if (row == SettingViewController::Vibrate) {
            auto* switcher = cell->findChild<Switch*>();
            ASSERT_NE(switcher, nullptr);
            // The switch's right edge must stay at least 10 points short of the visible edge.
            EXPECT_LE(switcher->mapTo(window(), QPointF(switcher->width(), 0)).x(), visible - 10 + 0.5);
            continue;
        }
        // The arrow is looked for about 21 points left of the visible edge, at the row's
        // mid-height.
        EXPECT_TRUE(showsArrowNear(shot, QPointF(visible - 21, rightEnd.y()))) << "no arrow in row " << row;
    }
}

TEST_F(SettingViewControllerTest, RecommendingOpensTheShareSheetOverTheOpenDrawer)
{
    showDrawer();
    tapRow(SettingViewController::Recommend);
    // Recommending keeps the drawer open and offers six share targets over it.
    EXPECT_TRUE(drawer->isLeftOpen());
    ASSERT_NE(sharing->sheet(), nullptr);
    EXPECT_EQ(sharing->lastSheetPlatforms().size(), 6);
    const ShareContent content = *sharing->lastSheetContent();
    EXPECT_TRUE(content.text.startsWith(QString::fromUtf8("亲，咔哒魔盒app")));
    EXPECT_TRUE(content.text.endsWith("/dcorvex"));
    EXPECT_EQ(content.forPlatform(SocialPlatform::Mail).mailSubject, QString::fromUtf8("欢迎使用岚拓电视客户端"));
    EXPECT_TRUE(analytics->events().contains("Setup_share"));
}

// A target that cannot take the recommendation says why; mail opens the desktop's mail program
// and needs no word.
TEST_F(SettingViewControllerTest, ARecommendationThatCannotGoSaysWhy)
{
    // Each share target with the alert texts picking it must raise; mail expects none.
    const struct {
        SocialPlatform target;
        QStringList alerts;
    } rows[] = {{SocialPlatform::SMS, {QString::fromUtf8("此设备不能发送短信")}},
                {SocialPlatform::WeChatSession, {QString::fromUtf8("未安装微信")}},
                {SocialPlatform::Mail, {}}};
    showDrawer();
    // Each round opens a fresh sheet from the row and picks the target by its index among the
    // platforms the sheet last offered.
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.target));
        tapRow(SettingViewController::Recommend);
        ActionSheet* sheet = sharing->sheet();
        ASSERT_NE(sheet, nullptr);
        tapSheetButton(sheet, int(sharing->lastSheetPlatforms().indexOf(row.target)));
        advance(0.5);
        EXPECT_EQ(alertMessages(), row.alerts);
        // Enter answers the alert, as a user on the desktop would.
        for (int i = 0; i < 3 && !AlertView::visibleAlerts().isEmpty(); ++i) {
            driver().pressKey(Qt::Key_Return);
            advance(0.5);
        }
        ASSERT_TRUE(AlertView::visibleAlerts().isEmpty());
    }
}

// A menu row and the path its page is expected at, after the test server's base URL; empty where
// the test only needs the row.
struct PageRow {
    const char* name;
    int row;
    const char* path;
};

class SettingPageTest : public SettingViewControllerTest, public ::testing::WithParamInterface<PageRow> {};

TEST_P(SettingPageTest, OpensTheMakersPageInABrowserWhoseBackOpensTheMenu)
{
    // The test server's host is listed under kMakerHostsKey before the row is tapped; the first
    // load is then expected to carry a uid= query beside the address.
    Configuration::instance().set(QString::fromLatin1(WebViewViewController::kMakerHostsKey), QStringList{"127.0.0.1"});
    showDrawer();
    tapRow(GetParam().row);
    auto* browser = centreRoot<WebViewViewController>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->urlString(), server.baseUrl() + QString::fromLatin1(GetParam().path));
    // The first load the test backend recorded; urlString is compared without the query, the load
    // with it.
    const QUrl loaded = qobject_cast<WebViewTestBackend*>(browser->webView()->backend())->loads().value(0).url;
    EXPECT_TRUE(loaded.toString().contains("uid="));
    EXPECT_FALSE(drawer->isLeftOpen());
    // Back on the page reopens the drawer's menu rather than leaving the page.
    ASSERT_TRUE(driver().tapBarItem(browser->navigationItem()->leftBarButtonItem()));
    advance(1.0);
    EXPECT_TRUE(drawer->isLeftOpen());
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingPageTest,
                         ::testing::Values(PageRow{"Feedback", SettingViewController::Feedback, "/help/all/ios/1002/feedback.html"},
                                           PageRow{"Help", SettingViewController::Help, "/help/all/ios/1002/10100.html"},
                                           PageRow{"Mall", SettingViewController::Mall, "/mobile.php?mod=mall&code=mallindex"}),
                         [](const auto& info) { return std::string(info.param.name); });

// On the desktop Escape walks back: the open menu closes over the home, where it then does
// nothing; a page the menu opened goes back as its back control does (the menu shows again),
// and the next Escape closes the menu over that page.
class SettingPageEscape : public SettingViewControllerTest, public ::testing::WithParamInterface<PageRow> {};

// Escape closes the open menu, then does nothing over the home; after a row opens a page, Escape
// shows the menu again and the next closes it with that page still in the centre.
TEST_P(SettingPageEscape, ShowsTheMenuAgainThenClosesIt)
{
    Configuration::instance().set(QString::fromLatin1(WebViewViewController::kMakerHostsKey), QStringList{"127.0.0.1"});
    showDrawer();
    driver().pressKey(Qt::Key_Escape);
    advance(1.0);
    EXPECT_FALSE(drawer->isLeftOpen());
    driver().pressKey(Qt::Key_Escape);
    advance(1.0);
    EXPECT_FALSE(drawer->isLeftOpen());
    EXPECT_EQ(drawer->centerViewController(), home.data());

    // The first Escape closed the menu, so it is opened again without animation before the row is
    // tapped.
    drawer->openLeft(false);
    advance(0.5);
    tapRow(GetParam().row);
    ViewController* page = drawer->centerViewController();
    ASSERT_NE(page, home.data());
    ASSERT_FALSE(drawer->isLeftOpen());
    driver().pressKey(Qt::Key_Escape);
    advance(1.0);
    EXPECT_TRUE(drawer->isLeftOpen());
    driver().pressKey(Qt::Key_Escape);
    advance(1.0);
    EXPECT_FALSE(drawer->isLeftOpen());
    EXPECT_EQ(drawer->centerViewController(), page);
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingPageEscape,
                         ::testing::Values(PageRow{"About", SettingViewController::About, ""},
                                           PageRow{"Help", SettingViewController::Help, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The Home row must put back the very same home object; the QPointer check proves it was not
// destroyed while About filled the centre.
TEST_F(SettingViewControllerTest, HomeBringsBackTheSameHomeAfterAnotherScreen)
{
    showDrawer();
    tapRow(SettingViewController::About);
    EXPECT_NE(qobject_cast<AboutViewController*>(drawer->centerViewController()), nullptr);
    processEvents();
    ASSERT_FALSE(home.isNull()) << "the home is kept while another screen is in the centre";
    drawer->openLeft(false);
    advance(0.5);
    tapRow(SettingViewController::Home);
    EXPECT_EQ(drawer->centerViewController(), home.data());
}

// The feedback page as the run's first web page: the engine starts only once the page's screen
// is on view, a second or two on the desktop. From the tap the screen shows the app's loading
// sign, and the sign goes with the load's end, however it ends.
struct SignRow {
    const char* name;
    // The ways a load can end: it loads, the network fails, the engine refuses the address, the
    // engine cannot start, or the user leaves the page before the engine has started.
    enum class Road { Loads, NetworkFails, EngineRefuses, EngineCannotStart, LeftWhileStarting } road;
    // Nothing where the overlay ends empty, Error where the load failed.
    ProgressOverlay::Kind after; // what the overlay shows once the load ended (a failure: its mark)
    const char* message;         // its text then (none for nothing shown)
};

void PrintTo(const SignRow& row, std::ostream* os)
{
    *os << row.name;
}

class FirstPageSignTest : public SettingViewControllerTest, public ::testing::WithParamInterface<SignRow> {
protected:
    // True only for the spinner; an error mark on the overlay does not count.
    [[nodiscard]] bool spinnerShows() { return overlay().isVisible() && overlay().kind() == ProgressOverlay::Kind::Spinner; }
    // The browser's backend as a StartingEngineBackend, or null when the centre holds no browser
    // or the backend is of another type.
    [[nodiscard]] StartingEngineBackend* firstPage() const
    {
        auto* browser = centreRoot<WebViewViewController>();
        return browser ? qobject_cast<StartingEngineBackend*>(browser->webView()->backend()) : nullptr;
    }
    // Advances only 0.02 s after the tap, so the checks that follow run before the engine's start
    // at kLatestSeconds.
    void tapFeedback()
    {
        menu->tableView()->scrollToRow(IndexPath::forRow(SettingViewController::Feedback, 0), false);
        ASSERT_TRUE(driver().tap(menu->tableView()->cellForRow(IndexPath::forRow(SettingViewController::Feedback, 0))));
        advance(0.02);
    }

    // The page's engine starts as in the app, with the test engine in the place of the web engine.
    corvex::test::StartingTestEngine starting;
};

TEST_P(FirstPageSignTest, TheLoadingSignShowsFromTheTapUntilTheLoadEnds)
{
    using Road = SignRow::Road;
    const SignRow& row = GetParam();
    // Only the EngineCannotStart road keeps the test engine from starting.
    starting.canStart = row.road != Road::EngineCannotStart;
    // An address of a scheme the engine never loads, which the screen itself lets through.
    if (row.road == Road::EngineRefuses)
        Configuration::instance().set(Configuration::kWebSiteBaseUrl, QStringLiteral("httpx://127.0.0.1:%1").arg(server.port()));
    showDrawer();
    tapFeedback();
    ASSERT_NE(firstPage(), nullptr);
    // Right after the tap no engine exists, yet the spinner must already show 请稍候 without blocking
    // touches, so the user can still leave the page.
    EXPECT_EQ(firstPage()->engine(), nullptr);
    EXPECT_TRUE(spinnerShows()) << "the feedback page shows no sign of loading while its engine starts";
    EXPECT_EQ(overlay().status(), QString::fromUtf8("请稍候"));
    EXPECT_FALSE(overlay().blocksTouches()) << "the sign keeps the user from leaving the page";

    if (row.road == Road::LeftWhileStarting) {
        // Back opens the menu over the page; the menu's home row leaves the page.
        auto* browser = centreRoot<WebViewViewController>();
        // Back from the browser opens the menu over the page; the engine is still checked absent
        // so the page is left before it starts.
        advance(0.1); // the drawer has closed over the page
        ASSERT_TRUE(driver().tapBarItem(browser->navigationItem()->leftBarButtonItem()));
        advance(0.3);
        ASSERT_TRUE(drawer->isLeftOpen());
        ASSERT_EQ(firstPage()->engine(), nullptr) << "the engine started before the page was left";
        ASSERT_TRUE(driver().tap(menu->tableView()->cellForRow(IndexPath::forRow(SettingViewController::Home, 0))));
        advance(0.02);
        // After the Home row the home is back in the centre; the sign must go even though no load
        // ended.
        EXPECT_EQ(drawer->centerViewController(), home.data());
    } else {
        // The page's screen comes to rest; the engine starts and takes the load over.
        advance(StartingEngineBackend::kLatestSeconds);
        // On EngineCannotStart nothing is started or finished here, and the error mark is expected
        // all the same.
        if (starting.canStart) {
            ASSERT_NE(firstPage(), nullptr);
            ASSERT_NE(firstPage()->engine(), nullptr) << "the engine never started";
            if (row.road != Road::EngineRefuses) {
                EXPECT_TRUE(spinnerShows()) << "the sign went before the page had loaded";
            }
            // Loads and NetworkFails end the load by hand through the test engine; EngineRefuses
            // is left to end on its own.
            if (row.road == Road::Loads)
                starting.engine->finishLoad(QStringLiteral("意见反馈"));
            else if (row.road == Road::NetworkFails)
                starting.engine->failLoad(WebError::kCannotConnectToHost);
        }
        advance(0.02);
    }
    // Whatever the road, the spinner is gone and the overlay shows the row's kind; its text is
    // compared only when the overlay shows something.
    EXPECT_FALSE(spinnerShows()) << "the loading sign stayed after the load ended";
    EXPECT_EQ(overlay().kind(), row.after);
    if (row.after != ProgressOverlay::Kind::Nothing) {
        EXPECT_EQ(overlay().status(), QString::fromUtf8(row.message));
    }
    // Nothing comes back later, when the engine would start or messages hide.
    advance(StartingEngineBackend::kLatestSeconds + 4.0);
    EXPECT_FALSE(spinnerShows()) << "the loading sign came back";
}

// Each road with the overlay kind and text expected once the load has ended.
INSTANTIATE_TEST_SUITE_P(
    Roads, FirstPageSignTest,
    ::testing::Values(SignRow{"Loads", SignRow::Road::Loads, ProgressOverlay::Kind::Nothing, ""},
                      SignRow{"NetworkFails", SignRow::Road::NetworkFails, ProgressOverlay::Kind::Error, "网络不给力，请稍后再试"},
                      SignRow{"EngineRefuses", SignRow::Road::EngineRefuses, ProgressOverlay::Kind::Error, "不支持的网址"},
                      SignRow{"EngineCannotStart", SignRow::Road::EngineCannotStart, ProgressOverlay::Kind::Error, "此版本无法显示网页"},
                      SignRow{"LeftWhileStarting", SignRow::Road::LeftWhileStarting, ProgressOverlay::Kind::Nothing, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// What the user sees in the second before the engine is in: the bar, the empty page and the
// app's loading sign in the middle of the screen.
TEST_F(FirstPageSignTest, PictureWhileTheEngineStarts)
{
    showDrawer();
    tapFeedback();
    // Half a second after the tap the engine must still be absent while the spinner shows.
    advance(0.5);
    ASSERT_EQ(firstPage()->engine(), nullptr);
    ASSERT_TRUE(spinnerShows());
    View* sign = overlay().overlayView();
    ASSERT_NE(sign, nullptr);
    ASSERT_TRUE(sign->isVisible());
    const QPointF centre = sign->mapTo(window(), sign->rect().center());
    EXPECT_NEAR(centre.x(), window()->width() / 2.0, 2.0);
    // The sign sits within 2 points of the window's horizontal middle and within an eighth of the
    // height of its vertical middle: an 800-high window allows 300 to 500.
    EXPECT_NEAR(centre.y(), window()->height() / 2.0, window()->height() / 8.0);
    corvex::test::grabPng(window(), QStringLiteral("WebViewViewController-first-page-loading"));
}

// The same on the web engine itself: the sign from the tap, while the engine is not even made,
// until the stand-in's feedback page has loaded in it.
class FirstPageOnTheWebEngine : public SettingViewControllerTest {
protected:
    void SetUp() override
    {
        SettingViewControllerTest::SetUp();
        // These tests need the real web engine, so they are skipped in a build without it.
        if (!WebEngine::isAvailable())
            GTEST_SKIP() << "built without QtWebEngine";
    }
    [[nodiscard]] bool spinnerShows() { return overlay().isVisible() && overlay().kind() == ProgressOverlay::Kind::Spinner; }

    // Counts the real engines made; it must be 0 right after the tap and exactly 1 once
    // kLatestSeconds have passed.
    int made = 0;
    // Every web view made in this fixture gets a StartingEngineBackend whose engine comes from
    // WebEngine::makeBackend, counted in made.
    corvex::Scoped<WebViewBackendFactory> startingEngine{std::make_shared<WebViewBackendFactory>([this] {
        return new StartingEngineBackend([this] {
            ++made;
            return WebEngine::makeBackend();
        });
    })};
};

TEST_F(FirstPageOnTheWebEngine, TheSignShowsWhileTheEngineStartsAndGoesOnceThePageLoaded)
{
    showDrawer();
    menu->tableView()->scrollToRow(IndexPath::forRow(SettingViewController::Feedback, 0), false);
    ASSERT_TRUE(driver().tap(menu->tableView()->cellForRow(IndexPath::forRow(SettingViewController::Feedback, 0))));
    advance(0.1);
    auto* browser = centreRoot<WebViewViewController>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(spinnerShows()) << "no sign of loading while the web engine starts";
    advance(StartingEngineBackend::kLatestSeconds);
    ASSERT_EQ(made, 1) << "the engine did not start once the page's screen was on view";
    EXPECT_TRUE(spinnerShows()) << "the sign went before the page had loaded";
    // Waits for the load to end and the spinner to go, then checks the load did not end in an
    // error and the expected page title arrived.
    ASSERT_TRUE(corvex::test::waitWithProgress([&] { return !browser->webView()->isLoading() && !spinnerShows(); }))
        << "the sign stayed";
    EXPECT_NE(overlay().kind(), ProgressOverlay::Kind::Error) << "the load failed: " << overlay().status().toStdString();
    EXPECT_EQ(browser->webView()->title(), QString::fromUtf8("用户反馈")) << "the stand-in's feedback page did not load";
    // A further 300 rounds of events give the sign time to come back, if it were going to.
    corvex::test::processEvents(300);
    EXPECT_FALSE(spinnerShows()) << "the sign came back";
}

// The open menu logged in as 张伟, saved as a picture for a person to look at.
TEST_F(SettingViewControllerTest, Picture)
{
    logIn(QString::fromUtf8("张伟"));
    showDrawer();
    corvex::test::grabPng(window(), QStringLiteral("SettingViewController"));
}

} // namespace
