// The drawer's menu with the account part installed: its rows, what each puts into the
// drawer's centre, the vibration switch, the share sheet and the way home.
#include "app/AboutViewController.h"
#include "app/AppDelegate.h"
#include "app/SettingViewController.h"
#include "data/screens/LoginViewController.h"
#include "data/screens/UserInfoViewController.h"
#include "data/screens/WebViewViewController.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "tests/data/AccountScreenTest.h"

#include <QImage>
#include <QJsonObject>

#include <gtest/gtest.h>

using corvex::test::advance;
using corvex::test::processEvents;

namespace {

// Adds the settings menu's layout to the account fixture so showDrawer can load it by kLayoutName.
// The base SetUp runs first.
class SettingViewControllerTest : public corvex::test::AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        SettingViewController::registerNib();
    }

    // Builds the home stack, records it as HomeCenter's current centre, loads the menu from its
    // layout, wraps both in a side drawer and opens the left side without animation. The advances
    // let the layout settle before and after opening.
    void showDrawer()
    {
        home = new NavigationController(new ViewController);
        // The Home-row test expects this exact controller back in the centre after another screen
        // has replaced it.
        HomeCenter::setCurrentCenterViewController(home);
        menu = NibRegistry::instance().loadFirst<SettingViewController>(QString::fromLatin1(SettingViewController::kLayoutName));
        ASSERT_NE(menu, nullptr);
        drawer = new SideDrawerController(home, menu);
        // The arrow test derives the menu's visible width from this left size, so both use the
        // same rule the app applies to the window width.
        drawer->setLeftSize(AppDelegate::leftSizeForScreenWidth(window()->bounds().width()));
        window()->setRootViewController(drawer);
        advance(0.5);
        drawer->openLeft(false);
        advance(0.5);
    }
    // Saves a successful login (code 0, uid 7). With an empty nickname, the logged-in test expects
    // the user row to show the user_name value instead.
    void logIn(const QString& nickname)
    {
        SessionManager::sharedSession().saveLoginInfo(
            QJsonObject{{"code", 0}, {"uid", 7}, {"user_name", "zhangwei"}, {"nickname", nickname}, {"cookie_auth", "S7"}},
            "123456", std::nullopt);
    }
    // Scrolls the row into view before looking up its cell. It then advances a second so the tap's
    // transition finishes.
    void tapRow(int row)
    {
        menu->tableView()->scrollToRow(IndexPath::forRow(row, 0), false);
        driver().tap(menu->tableView()->cellForRow(IndexPath::forRow(row, 0)));
        advance(1.0);
    }
    // value() gives an empty string for a row outside titleArr instead of failing.
    [[nodiscard]] QString rowTitle(int row) const { return menu->titleArr().value(row); }
    // If the centre is a navigation controller, returns its root. It yields null when the centre
    // or that root is not a T.
    template <typename T>
    [[nodiscard]] T* centreRoot() const
    {
        ViewController* centre = drawer->centerViewController();
        if (auto* navigation = qobject_cast<NavigationController*>(centre))
            centre = navigation->viewControllers().value(0);
        return qobject_cast<T*>(centre);
    }

    // QPointer fields turn null if the controller is destroyed; the Home test uses this to check
    // that the home survives while another screen is in the centre.
    QPointer<NavigationController> home;
    QPointer<SettingViewController> menu;
    QPointer<SideDrawerController> drawer;
};

TEST_F(SettingViewControllerTest, LoggedOutTheUserRowOpensTheLoginWithoutDelegate)
{
    showDrawer();
    EXPECT_EQ(menu->titleArr().size(), SettingViewController::kRowCount);
    EXPECT_EQ(rowTitle(SettingViewController::User), QString::fromUtf8("用户登录"));
    // Menu rows are expected to be 50 px tall.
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
    // The profile is expected as the centre itself, not inside a navigation controller, which is
    // why it is cast directly.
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
    // The switch starts off while the vibration key is unset.
    EXPECT_FALSE(switcher->isOn());
    driver().tap(switcher);
    // The setting is written as soon as the switch changes, and the drawer stays open.
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(SettingViewController::kVibrateKey)));
    EXPECT_TRUE(drawer->isLeftOpen());
    // A tap at x=40 hits the row away from the switch: it closes the drawer but leaves the home in
    // the centre.
    driver().tapAt(row, QPointF(40, 25));
    advance(1.0);
    EXPECT_FALSE(drawer->isLeftOpen());
    EXPECT_EQ(drawer->centerViewController(), home.data());
}

// The disclosure arrow's grey, drawn at the right end of a row.
bool showsArrowNear(const QImage& shot, const QPointF& at)
{
    const qreal scale = shot.devicePixelRatio();
    for (int dy = -8; dy <= 8; ++dy) {
        for (int dx = -12; dx <= 4; ++dx) {
            // Logical offsets become image pixels by the device pixel ratio: at ratio 2, (100,50)
            // reads pixel (200,100).
            const QPoint p((at + QPointF(dx, dy)).toPoint() * scale);
            if (!shot.rect().contains(p))
                continue;
            const QColor c = shot.pixelColor(p);
            if (c.red() > 160 && c.red() < 230 && qAbs(c.red() - c.blue()) < 25 && qAbs(c.red() - c.green()) < 25)
                return true;
        }
    }
    return false;
}

TEST_F(SettingViewControllerTest, EveryRowsArrowAndTheSwitchLieInTheVisiblePartOfTheOpenMenu)
{
    showDrawer();
    // The visible width of the open menu is the window width minus the drawer's left size.
    const qreal visible = window()->bounds().width() - drawer->leftSize();
    const QImage shot = window()->grab().toImage();
    for (int row = 0; row < SettingViewController::kRowCount; ++row) {
        TableViewCell* cell = menu->tableView()->cellForRow(IndexPath::forRow(row, 0));
        ASSERT_NE(cell, nullptr) << row;
        const QPointF rightEnd = cell->mapTo(window(), QPointF(cell->width(), cell->height() / 2.0));
        // The 0.5 allows for fractional coordinates at the visible edge.
        EXPECT_LE(rightEnd.x(), visible + 0.5) << row;
        if (row == SettingViewController::Vibrate) {
            auto* switcher = cell->findChild<Switch*>();
            ASSERT_NE(switcher, nullptr);
            // The switch's right edge has to stay at least 10 px inside the visible part.
            EXPECT_LE(switcher->mapTo(window(), QPointF(switcher->width(), 0)).x(), visible - 10 + 0.5);
            continue;
        }
        // The arrow is looked for about 21 px left of the visible edge, at the row's vertical
        // centre.
        EXPECT_TRUE(showsArrowNear(shot, QPointF(visible - 21, rightEnd.y()))) << "no arrow in row " << row;
    }
}

TEST_F(SettingViewControllerTest, RecommendingOpensTheShareSheetOverTheOpenDrawer)
{
    showDrawer();
    tapRow(SettingViewController::Recommend);
    EXPECT_TRUE(drawer->isLeftOpen());
    ASSERT_NE(sharing->sheet(), nullptr);
    // The sheet is expected to offer six platforms, and the drawer stays open under it.
    EXPECT_EQ(sharing->lastSheetPlatforms().size(), 6);
    const ShareContent content = *sharing->lastSheetContent();
    EXPECT_TRUE(content.text.startsWith(QString::fromUtf8("亲，咔哒魔盒app")));
    EXPECT_TRUE(content.text.endsWith("/dcorvex"));
    EXPECT_EQ(content.forPlatform(SocialPlatform::Mail).mailSubject, QString::fromUtf8("欢迎使用岚拓电视客户端"));
    EXPECT_TRUE(analytics->events().contains("Setup_share"));
}

// name becomes the test-name suffix, row is the menu row to tap, and path is what the browser's
// URL must carry after the server's base URL.
struct PageRow {
    const char* name;
    int row;
    const char* path;
};

class SettingPageTest : public SettingViewControllerTest, public ::testing::WithParamInterface<PageRow> {};

TEST_P(SettingPageTest, OpensTheMakersPageInABrowserWhoseBackOpensTheMenu)
{
    // Lists the loopback host under kMakerHostsKey before the menu opens the page; the URL the
    // browser then loads is expected to carry uid=.
    Configuration::instance().set(QString::fromLatin1(WebViewViewController::kMakerHostsKey), QStringList{"127.0.0.1"});
    showDrawer();
    tapRow(GetParam().row);
    auto* browser = centreRoot<WebViewViewController>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->urlString(), server.baseUrl() + QString::fromLatin1(GetParam().path));
    // Reads the first load recorded by the test web backend, which is the URL actually requested
    // rather than the one the browser was given.
    const QUrl loaded = qobject_cast<WebViewTestBackend*>(browser->webView()->backend())->loads().value(0).url;
    EXPECT_TRUE(loaded.toString().contains("uid="));
    EXPECT_FALSE(drawer->isLeftOpen());
    // The browser's left bar item goes back to the menu, reopening the drawer.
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

TEST_P(SettingPageEscape, ShowsTheMenuAgainThenClosesIt)
{
    Configuration::instance().set(QString::fromLatin1(WebViewViewController::kMakerHostsKey), QStringList{"127.0.0.1"});
    showDrawer();
    // The first Escape closes the open menu over the home. The second must change nothing.
    driver().pressKey(Qt::Key_Escape);
    advance(1.0);
    EXPECT_FALSE(drawer->isLeftOpen());
    driver().pressKey(Qt::Key_Escape);
    advance(1.0);
    EXPECT_FALSE(drawer->isLeftOpen());
    EXPECT_EQ(drawer->centerViewController(), home.data());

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

// Only name and row matter here; the empty paths are not read by this test.
INSTANTIATE_TEST_SUITE_P(Rows, SettingPageEscape,
                         ::testing::Values(PageRow{"About", SettingViewController::About, ""},
                                           PageRow{"Help", SettingViewController::Help, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingViewControllerTest, HomeBringsBackTheSameHomeAfterAnotherScreen)
{
    showDrawer();
    tapRow(SettingViewController::About);
    EXPECT_NE(qobject_cast<AboutViewController*>(drawer->centerViewController()), nullptr);
    processEvents();
    // processEvents first, so any deferred deletion of the home would have run before the check.
    ASSERT_FALSE(home.isNull()) << "the home is kept while another screen is in the centre";
    drawer->openLeft(false);
    advance(0.5);
    tapRow(SettingViewController::Home);
    EXPECT_EQ(drawer->centerViewController(), home.data());
}

// Logs in with a non-empty nickname, so the user row shows it, and saves a PNG of the window; it
// asserts nothing.
TEST_F(SettingViewControllerTest, Picture)
{
    logIn(QString::fromUtf8("张伟"));
    showDrawer();
    corvex::test::grabPng(window(), QStringLiteral("SettingViewController"));
}

} // namespace
