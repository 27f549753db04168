// The about and help screens of the drawer: labels, the contact sheet (call, mail through the
// desktop, copy), the quiet edition, the help screen's buttons and its confirmation.
#include "shell/AboutViewController.h"
#include "helpers/AppConfigure.h"
#include "account/HelpViewController.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MailComposer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/QQClient.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/UrlOpener.h"
#include "tests/support/ScreenTest.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using corvex::test::advance;
using corvex::test::processEvents;

namespace {

// Fixture for the about and help screens. opener records every URL it is asked to open and answers
// with desktopTakesUrls. mail is a composer whose result and availability tests script.
class DrawerScreensTest : public corvex::test::ScreenTest {
protected:
    void TearDown() override
    {
        // Detaching the root and processing events lets the screens go before the base fixture
        // tears down.
        window()->setRootViewController(nullptr);
        processEvents();
        ScreenTest::TearDown();
    }
    AboutViewController* showAbout()
    {
        // The about screen is the drawer's centre, with a plain view controller as the left side.
        about = new AboutViewController;
        drawer = new SideDrawerController(about, new ViewController);
        window()->setRootViewController(drawer);
        advance(0.5);
        return about;
    }
    // Opens the contact sheet and picks a button.
    void contact(int index)
    {
        // Checks the four sheet titles in order before tapping. Indices come from
        // AboutViewController's enum, with CallService, WriteMail and CopyMail in use.
        driver().tap(about->contactUsButton());
        advance(0.5);
        // The sheet is found by its object name among the window's children.
        auto* sheet = window()->findChild<ActionSheet*>(QStringLiteral("contactSheet"));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->buttonTitleAtIndex(0), QString::fromUtf8("联系客服"));
        EXPECT_EQ(sheet->buttonTitleAtIndex(1), QString::fromUtf8("写邮件"));
        EXPECT_EQ(sheet->buttonTitleAtIndex(2), QString::fromUtf8("复制邮箱"));
        EXPECT_EQ(sheet->buttonTitleAtIndex(3), QString::fromUtf8("取消"));
        tapSheetButton(sheet, index);
        advance(0.5);
    }
    // Collects the messages of every visible alert in the order AlertView lists them.
    [[nodiscard]] static QStringList alertMessages()
    {
        QStringList messages;
        for (AlertView* alert : AlertView::visibleAlerts())
            messages << alert->message();
        return messages;
    }

    // The opener's lambda reads this flag each time a URL is opened, so a test can set it to false
    // after construction to make the desktop refuse every URL.
    bool desktopTakesUrls = true;
    corvex::Scoped<UrlOpener> opener{std::make_shared<UrlOpener>([this](const QUrl&) { return desktopTakesUrls; })};
    corvex::Scoped<MailComposer> mail;
    QPointer<AboutViewController> about;
    QPointer<SideDrawerController> drawer;
};

TEST_F(DrawerScreensTest, AboutShowsVersionAndBuild)
{
    AppInfo::instance().setShortVersion(QStringLiteral("2.1"));
    AppInfo::instance().setBuildVersion(QStringLiteral("35"));
    showAbout();
    // The labels are built from AppInfo's short version (2.1) and build (35), and the feedback
    // subject ends with "v2.1(35)" and the feedback words.
    EXPECT_EQ(about->versionLabel()->text(), "Version 2.1");
    EXPECT_EQ(about->buildNumber()->text(), "Build 35");
    EXPECT_FALSE(about->infoLabel()->text().isEmpty());
    EXPECT_TRUE(about->contactUsButton()->isEnabled());
    EXPECT_TRUE(AboutViewController::feedbackSubject().endsWith(QString::fromUtf8("v2.1(35) - 意见反馈")));
    corvex::test::grabPng(window(), QStringLiteral("AboutViewController"));
}

TEST_F(DrawerScreensTest, WritingAMailOpensAMailtoToTheServiceAddress)
{
    showAbout();
    contact(AboutViewController::WriteMail);
    ASSERT_EQ(opener->opened().size(), 1);
    const QUrl mailto = opener->opened().first();
    EXPECT_EQ(mailto.scheme(), "mailto");
    // The mailto path is the configured service address. The subject is feedbackSubject() and the
    // body starts with four blank lines and a debug info header.
    EXPECT_EQ(mailto.path(), Configuration::instance().string(QString::fromLatin1(Configuration::kServiceMail)));
    const QUrlQuery query(mailto);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), AboutViewController::feedbackSubject());
    EXPECT_TRUE(query.queryItemValue("body", QUrl::FullyDecoded).startsWith("\n\n\n\nDebug Info:\n-------\n"));
}

struct MailRow {
    const char* name;
    MailComposer::Result result;
    // An empty string means the overlay must not be visible at all.
    QString shown; // empty: nothing
};

class AboutMailResultTest : public DrawerScreensTest, public ::testing::WithParamInterface<MailRow> {};

TEST_P(AboutMailResultTest, ReportsHowTheMailEnded)
{
    // The result is scripted before the screen exists, so the composer already holds it when the
    // mail is written.
    mail->setScriptedResult(GetParam().result);
    showAbout();
    contact(AboutViewController::WriteMail);
    if (GetParam().shown.isEmpty())
        EXPECT_FALSE(ProgressOverlay::shared().isVisible());
    else
        EXPECT_EQ(ProgressOverlay::shared().status(), GetParam().shown);
}

// Sent and Failed each show their own status, while Saved and Cancelled show nothing.
INSTANTIATE_TEST_SUITE_P(Rows, AboutMailResultTest,
                         ::testing::Values(MailRow{"Sent", MailComposer::Result::Sent, QString::fromUtf8("邮件发送成功，谢谢您的反馈！")},
                                           MailRow{"Failed", MailComposer::Result::Failed, QString::fromUtf8("邮件发送失败，请重试！")},
                                           MailRow{"Saved", MailComposer::Result::Saved, {}},
                                           MailRow{"Cancelled", MailComposer::Result::Cancelled, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawerScreensTest, WithoutAMailProgramTheMailIsNotComposed)
{
    // When the composer reports it cannot send, no URL is opened and only the not-set-up alert
    // shows.
    mail->setCanSendMail(false);
    showAbout();
    contact(AboutViewController::WriteMail);
    EXPECT_TRUE(opener->opened().isEmpty());
    EXPECT_EQ(alertMessages(), QStringList{QString::fromUtf8("邮件尚未配置！")});
}

// A desktop without a mail program refuses the "mailto:" address: that is a mail program not
// set up, not a mail that failed to go, and the next try says so at once.
TEST_F(DrawerScreensTest, AMailAddressNoProgramTakesSaysMailIsNotSetUp)
{
    desktopTakesUrls = false;
    showAbout();
    contact(AboutViewController::WriteMail);
    // The opener was asked once and refused, so the attempt is recorded even though nothing
    // opened.
    EXPECT_EQ(opener->opened().size(), 1);
    EXPECT_EQ(alertMessages(), QStringList{QString::fromUtf8("邮件尚未配置！")});
    EXPECT_NE(ProgressOverlay::shared().status(), QString::fromUtf8("邮件发送失败，请重试！"));
    // The first alert is removed, so the second check counts only what the second try shows.
    for (AlertView* alert : AlertView::visibleAlerts())
        alert->deleteLater();
    processEvents();

    contact(AboutViewController::WriteMail);
    // The opener count stays at 1, so the refusal is remembered and the second try alerts without
    // opening the address again.
    EXPECT_EQ(opener->opened().size(), 1) << "not tried again";
    EXPECT_EQ(alertMessages(), QStringList{QString::fromUtf8("邮件尚未配置！")});
}

TEST_F(DrawerScreensTest, CallingAndCopying)
{
    showAbout();
    contact(AboutViewController::CallService);
    ASSERT_EQ(opener->opened().size(), 1);
    // Calling opens a tel URL. Copying puts the configured address on the pasteboard and shows the
    // copied status.
    EXPECT_EQ(opener->opened().first().scheme(), "tel");
    contact(AboutViewController::CopyMail);
    EXPECT_EQ(Pasteboard::string(), Configuration::instance().string(QString::fromLatin1(Configuration::kServiceMail)));
    EXPECT_EQ(ProgressOverlay::shared().status(), QString::fromUtf8("已复制到粘贴板"));
}

TEST_F(DrawerScreensTest, TheQuietEditionOffersNoContactAndBackPops)
{
    // AppConfigure::appid() reads this key from the defaults, and the assert checks the quiet
    // edition is in effect.
    UserDefaults::standardUserDefaults().setString(QStringLiteral("hyjt"), QString::fromLatin1(AppConfigure::kAppIdKey));
    ASSERT_EQ(AppConfigure::appid(), QStringLiteral("hyjt"));
    auto* root = new ViewController;
    auto* navigation = new NavigationController(root);
    window()->setRootViewController(navigation);
    processEvents();
    about = new AboutViewController;
    // Pushed onto a navigation controller rather than into a drawer, so back pops the screen
    // instead of opening a menu.
    navigation->pushViewController(about, false);
    advance(0.5);
    EXPECT_FALSE(about->contactUsButton()->isEnabled());
    driver().tap(about->backButton());
    advance(1.0);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(DrawerScreensTest, BackOpensTheMenu)
{
    showAbout();
    driver().tap(about->backButton());
    advance(1.0);
    // Inside the drawer, back opens the left menu instead.
    EXPECT_TRUE(drawer->isLeftOpen());
}

TEST(HelpButtonWidth, FollowsTheScreenWidth)
{
    // The three values fit width × 250/320: for example 375 × 0.78125 = 292.97 and 414 × 0.78125 =
    // 323.44.
    EXPECT_DOUBLE_EQ(HelpViewController::buttonWidth(320), 250);
    EXPECT_NEAR(HelpViewController::buttonWidth(375), 292.97, 0.01);
    EXPECT_NEAR(HelpViewController::buttonWidth(414), 323.44, 0.01);
}

class HelpViewControllerTest : public DrawerScreensTest {
protected:
    HelpViewController* push()
    {
        auto* root = new ViewController;
        navigation = new NavigationController(root);
        window()->setRootViewController(navigation);
        processEvents();
        help = new HelpViewController;
        // The update block only counts its calls, so the tests can check how many times the
        // confirmation ran it.
        help->setUpdateAreaBlock([this] { ++updates; });
        navigation->pushViewController(help, false);
        advance(0.5);
        return help;
    }
    // Taps update, expects exactly one alert with the update title, then taps the button at index.
    void confirm(int index)
    {
        driver().tap(help->updateButton());
        advance(0.5);
        ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
        EXPECT_EQ(AlertView::visibleAlerts().first()->title(), QString::fromUtf8("更新频道表"));
        tapAlertButton(AlertView::visibleAlerts().first(), index);
        advance(0.5);
    }
    QPointer<NavigationController> navigation;
    QPointer<HelpViewController> help;
    int updates = 0;
};

TEST_F(HelpViewControllerTest, CancelLeavesTheBlockAndUpdateRunsItOnce)
{
    push();
    EXPECT_EQ(help->qqButton()->frame().width(), HelpViewController::buttonWidth(AppInfo::instance().screenSize().width()));
    // Button 0 cancels and leaves the block unrun, while button 1 runs it once.
    confirm(0);
    EXPECT_EQ(updates, 0);
    confirm(1);
    EXPECT_EQ(updates, 1);
}

TEST_F(HelpViewControllerTest, HidesTheNavigationBarWhileShown)
{
    push();
    // Help hides the navigation bar while shown, and the bar returns once back pops it.
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    driver().tap(driver().findByName("backButton"));
    advance(1.0);
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(HelpViewControllerTest, TheQQButtonOpensAChatWithTheService)
{
    const corvex::Scoped<QQClient> qq;
    qq->setInstalled(true);
    Configuration::instance().set(QString::fromLatin1(Configuration::kServiceQQ), QStringLiteral("2851176430"));
    push();
    driver().tap(help->qqButton());
    // With the client marked installed, the QQ button opens a chat with the configured service
    // number.
    EXPECT_EQ(qq->lastChatUin(), QStringLiteral("2851176430"));
}

// A phone of 320 points: the window is made at that size.
class NarrowHelpTest : public HelpViewControllerTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, so the window is made 320 wide.
        AppInfo::instance().setScreenSize(QSizeF(320, 568));
        HelpViewControllerTest::SetUp();
    }
};

TEST_F(NarrowHelpTest, PictureAtWidth320)
{
    push();
    EXPECT_EQ(window()->frame().width(), 320);
    EXPECT_EQ(help->qqButton()->frame().width(), 250);
    corvex::test::grabPng(window(), QStringLiteral("HelpViewController_320"));
}

} // namespace
