// Pushes routed by their type: asked about in an alert while the app runs, opened at once when
// the app starts from one, and payloads that open nothing.
#include "tests/shell/AppDelegateFixture.h"
#include "tests/support/ScreenTest.h"

#include <ostream>

using corvex::test::advance;
using corvex::test::processEvents;
using corvex::test::waitUntil;

struct PushCase {
    const char* name;
    QJsonValue type;
    const char* contentId;
    bool hasGo;
    bool opensOnCancel;
    bool opensOnGo;
};

class PushRouting : public RunningPushFixture, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushRouting, AlertButtonsAndPages)
{
    const PushCase& c = GetParam();
    const QString target = QString::fromLatin1(c.contentId).isEmpty() ? QString() : server.baseUrl() + QString::fromLatin1(c.contentId);
    for (const bool go : {false, true}) {
        if (go && !c.hasGo)
            continue;
        delegate->didReceiveRemoteNotification(push(c.type, target));
        processEvents();
        AlertView* alert = alertTitled(QStringLiteral("最新消息"));
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->message(), QStringLiteral("新节目上线"));
        EXPECT_EQ(alert->numberOfButtons(), c.hasGo ? 2 : 1);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("确定"));
        ASSERT_TRUE(driver().tapText(go ? QStringLiteral("去看看") : QStringLiteral("确定")));
        processEvents();
        const bool opens = go ? c.opensOnGo : c.opensOnCancel;
        WebViewViewController* page = presentedPage();
        EXPECT_EQ(page != nullptr, opens) << (go ? "go" : "cancel");
        if (page) {
            EXPECT_EQ(page->urlString(), target);
            advance(1.0); // the page slides in before its back item can be reached
            ASSERT_TRUE(driver().tapBarItem(page->navigationItem()->leftBarButtonItem()));
            processEvents();
            advance(1.0);
        }
        EXPECT_FALSE(delegate->hasAPN());
    }
    EXPECT_EQ(PushClient::instance().reported().size(), c.hasGo ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Types, PushRouting,
    ::testing::Values(PushCase{"Message8", 8, "/web/demo.html", true, false, true},
                      PushCase{"Message8AsText", QJsonValue("8"), "/web/demo.html", true, false, true},
                      PushCase{"Interaction3", 3, "/web/demo.html", true, true, true},
                      PushCase{"Other5", 5, "/web/demo.html", false, false, false},
                      PushCase{"NoType", QJsonValue(QJsonValue::Undefined), "/web/demo.html", false, false, false},
                      PushCase{"Message8WithoutId", 8, "", false, false, false},
                      // A programme push names its programme by number: an address names none.
                      PushCase{"Programme9WithoutNumber", 9, "/web/demo.html", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

using PushHelperTest = RunningPushFixture;

TEST_F(PushHelperTest, EachOpenAlertOpensItsOwnPush)
{
    const QString first = server.baseUrl() + QStringLiteral("/web/demo.html");
    const QString second = server.baseUrl() + QStringLiteral("/web/whoami.html");
    delegate->didReceiveRemoteNotification(push(8, first, QStringLiteral("第一条")));
    delegate->didReceiveRemoteNotification(push(8, second, QStringLiteral("第二条")));
    processEvents();
    AlertView* firstAlert = alertTitled(QStringLiteral("最新消息"));
    ASSERT_NE(firstAlert, nullptr);
    ASSERT_EQ(firstAlert->message(), QStringLiteral("第一条"));
    // The second alert lies on top: closing it uncovers the first, whose button opens its page.
    AlertView* secondAlert = AlertView::visibleAlerts().last();
    ASSERT_NE(secondAlert, firstAlert);
    ASSERT_TRUE(driver().tapAlertButton(secondAlert, 0));
    ASSERT_TRUE(driver().tapAlertButton(firstAlert, 1));
    processEvents();
    ASSERT_NE(presentedPage(), nullptr);
    EXPECT_EQ(presentedPage()->urlString(), first);
}

// The guide on the home, as the app has it: what a programme push opens. The push fixtures take
// it in beside their own level.
class ProgrammeDetailOnHome {
protected:
    // Before the launch: the home and the guide's detail come from these.
    static void installHome()
    {
        installKit();
        installAccount();
        installPanels();
        installSetup();
        installGuide();
    }

    // The programme detail on top of the app's home, if any.
    [[nodiscard]] static DetailTabBarViewController* openedDetail(AppDelegate& delegate)
    {
        NavigationController* home = delegate.currentCenterViewController();
        auto* drawer = home ? qobject_cast<SideDrawerController*>(home->topViewController()) : nullptr;
        return drawer ? qobject_cast<DetailTabBarViewController*>(drawer->centerViewController()) : nullptr;
    }

    // The detail's answer is shown (no loading over it) and the programme's poster has come (it
    // loads after the answer): the page as a user sees it once it has loaded.
    [[nodiscard]] static bool detailLoaded(AppDelegate& delegate)
    {
        corvex::test::processEvents(10);
        const corvex::test::ScreenDriver driver(delegate.window());
        // Shown first, the poster gets its picture and its room on the page once it has loaded.
        auto* poster = qobject_cast<Button*>(driver.findByName(QStringLiteral("imgvPoster")));
        View* area = driver.findByName(QStringLiteral("posterView"));
        return !ProgressOverlay::shared().blocksTouches() && poster && !poster->isHidden() && !poster->currentImage().isNull()
               && area && area->frame().height() > 0;
    }

    corvex::Scoped<ProgrammeDetailRegistry> programmeDetail;
    corvex::Scoped<DetailPageRegistry> detailPages;
};

// A programme push with the guide installed, as the app runs: "去看看" opens the detail of the
// programme the push names, on the home.
class ProgrammePushTest : public RunningPushFixture, protected ProgrammeDetailOnHome {
protected:
    void SetUp() override
    {
        installHome();
        RunningPushFixture::SetUp();
    }

    [[nodiscard]] DetailTabBarViewController* openedDetail() const { return ProgrammeDetailOnHome::openedDetail(*delegate); }
};

TEST_F(ProgrammePushTest, GoOpensTheDetailOfTheNamedProgramme)
{
    delegate->didReceiveRemoteNotification(push(9, QStringLiteral("101"), QStringLiteral("你关注的节目《新闻联播》开始了")));
    processEvents();
    ASSERT_NE(alertTitled(QStringLiteral("最新消息")), nullptr);
    ASSERT_TRUE(driver().tapText(QStringLiteral("去看看")));
    ASSERT_TRUE(waitUntil([&] { return openedDetail() != nullptr; }));
    DetailTabBarViewController* detail = openedDetail();
    ASSERT_TRUE(waitUntil([&] {
        processEvents(10);
        return !server.requestsFor(QStringLiteral("pgm_details")).isEmpty() && detail->buttomToolView();
    }));
    advance(1.0);
    const StandInRequest asked = server.requestsFor(QStringLiteral("pgm_details")).last();
    EXPECT_EQ(asked.queryValue(QStringLiteral("rid")), QStringLiteral("101"));
    EXPECT_NE(driver().findByText(QStringLiteral("新闻联播")), nullptr) << "the programme's page shows";
    EXPECT_FALSE(delegate->hasAPN());
    ASSERT_TRUE(waitUntil([&] { return detailLoaded(*delegate); })) << "the detail never finished loading";
    corvex::test::grabPng(delegate->window(), QStringLiteral("ProgrammePushDetail"));
}

// A programme push answered while the drawer's menu, or a page opened from it, is in front:
// "去看看" brings the home forward with the programme's detail on top, as it does from the home.
struct InFrontRow {
    const char* name;
    const char* menuRow; // null: the menu itself stays open
};

void PrintTo(const InFrontRow& row, std::ostream* os)
{
    *os << row.name;
}

class ProgrammePushOverTheDrawer : public RunningPushFixture,
                                   protected ProgrammeDetailOnHome,
                                   public ::testing::WithParamInterface<InFrontRow> {
protected:
    void SetUp() override
    {
        installHome();
        installShell(); // the drawer's menu
        RunningPushFixture::SetUp();
    }
};

TEST_P(ProgrammePushOverTheDrawer, GoBringsTheDetailToTheFront)
{
    auto* drawer = qobject_cast<SideDrawerController*>(delegate->rootViewController());
    ASSERT_TRUE(drawer);
    NavigationController* home = delegate->currentCenterViewController();
    ASSERT_TRUE(home);
    ASSERT_TRUE(driver().tapBarItem(home->topViewController()->navigationItem()->leftBarButtonItem()));
    advance(1.0);
    ASSERT_TRUE(drawer->isLeftOpen()) << "设置 does not open the menu";
    if (const char* row = GetParam().menuRow) {
        ASSERT_TRUE(driver().tapText(QString::fromUtf8(row)));
        advance(1.0);
        ASSERT_NE(drawer->centerViewController(), home) << "the menu's row opened no page";
        ASSERT_FALSE(drawer->isSideOpen());
    }

    delegate->didReceiveRemoteNotification(push(9, QStringLiteral("101"), QStringLiteral("你关注的节目《新闻联播》开始了")));
    processEvents();
    ASSERT_TRUE(driver().tapText(QStringLiteral("去看看")));
    ASSERT_TRUE(waitUntil([&] { return ProgrammeDetailOnHome::openedDetail(*delegate) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor(QStringLiteral("pgm_details")).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return detailLoaded(*delegate); })) << "the detail never finished loading";
    advance(1.0);
    EXPECT_FALSE(drawer->isSideOpen()) << "the menu still covers the detail";
    EXPECT_EQ(drawer->centerViewController(), home) << "the page opened from the menu still covers the detail";
    EXPECT_NE(driver().findByText(QStringLiteral("新闻联播")), nullptr) << "the programme's page is not on view";
    corvex::test::grabPng(delegate->window(), QStringLiteral("ProgrammePushOverTheDrawer_%1").arg(QString::fromLatin1(GetParam().name)));
}

INSTANTIATE_TEST_SUITE_P(InFront, ProgrammePushOverTheDrawer,
                         ::testing::Values(InFrontRow{"Menu", nullptr}, InFrontRow{"HelpPage", "使用帮助"},
                                           InFrontRow{"AboutPage", "关于我们"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The app started by a touch on a programme push: nothing asks first, the home comes at once and
// the window shows the detail of the programme the push names.
class ProgrammeLaunchPushTest : public AppDelegateFixture, protected ProgrammeDetailOnHome {
protected:
    void SetUp() override
    {
        installHome();
        AppDelegateFixture::SetUp();
    }
};

TEST_F(ProgrammeLaunchPushTest, StartsOnTheDetailOfTheNamedProgramme)
{
    markLaunchedBefore();
    answerInitAtOnce();
    launch(push(9, QStringLiteral("101"), QStringLiteral("你关注的节目《新闻联播》开始了")));
    EXPECT_EQ(alertTitled(QStringLiteral("最新消息")), nullptr) << "a push the app starts from is not asked about";
    ASSERT_TRUE(homeShown()) << "the splash's wait is skipped";
    ASSERT_TRUE(waitUntil([&] { return openedDetail(*delegate) != nullptr; })) << "the home shows without the detail";
    DetailTabBarViewController* detail = openedDetail(*delegate);
    ASSERT_TRUE(waitUntil([&] {
        processEvents(10);
        return !server.requestsFor(QStringLiteral("pgm_details")).isEmpty() && detail->buttomToolView();
    }));
    advance(1.0);
    EXPECT_EQ(server.requestsFor(QStringLiteral("pgm_details")).last().queryValue(QStringLiteral("rid")), QStringLiteral("101"));
    // What the window shows: the programme's page with the detail's bar, nothing over it.
    EXPECT_NE(driver().findByText(QStringLiteral("新闻联播")), nullptr) << "the programme's page shows";
    EXPECT_NE(driver().findByText(QStringLiteral("详情")), nullptr) << "the detail's bar shows";
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_FALSE(delegate->hasAPN());
    ASSERT_TRUE(waitUntil([&] { return detailLoaded(*delegate); })) << "the detail never finished loading";
    corvex::test::grabPng(delegate->window(), QStringLiteral("ProgrammeLaunchPushDetail"));
}

// Bad payloads before the home: no page, and the way home is not held up.
class BadLaunchPush : public AppDelegateFixture, public ::testing::WithParamInterface<QJsonObject> {};

TEST_P(BadLaunchPush, OpensNoPageAndLetsTheHomeAppear)
{
    markLaunchedBefore();
    answerInitAtOnce();
    launch(GetParam());
    EXPECT_FALSE(delegate->hasAPN());
    EXPECT_TRUE(homeShown());
    EXPECT_EQ(delegate->rootViewController()->presentedViewController(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Payloads, BadLaunchPush,
                         ::testing::Values(QJsonObject{{"aps", QJsonObject{{"alert", "x"}}}, {"content_id", "http://a"}},
                                           QJsonObject{{"push_type", 8}, {"content_id", "http://a"}},
                                           QJsonObject{{"aps", QJsonObject{{"alert", "x"}}}, {"push_type", 8}, {"content_id", ""}},
                                           QJsonObject{{"aps", QJsonObject{{"alert", "x"}}}, {"push_type", 3}, {"content_id", ""}}));

// The helper on its own, with the pages its owner hands it: each push opens the page of its type
// with what it names, on the alert's "去看看" (or "确定" where there is no page to go to), and an
// alert answered after its helper went still opens the page of its own owner.
struct OwnPagesCase {
    const char* name;
    QJsonObject payload;
    const char* tapped;
    const char* opened;
};

class PushHelperOwnPages : public corvex::test::ScreenTest, public ::testing::WithParamInterface<OwnPagesCase> {
protected:
    PushHelper::Pages recordingPages()
    {
        PushHelper::Pages pages;
        pages.interaction = [this](const QString& id) { opened << QStringLiteral("interaction ") + id; };
        pages.programme = [this](qint64 id) { opened << QStringLiteral("programme %1").arg(id); };
        pages.message = [this](const QString& id) { opened << QStringLiteral("message ") + id; };
        pages.endedWithoutPage = [this] { opened << QStringLiteral("none"); };
        return pages;
    }

    QStringList opened;
    corvex::Scoped<LocalNotificationCenter> notifications{nullptr};
    corvex::Scoped<PushClient> pushClient;
};

TEST_P(PushHelperOwnPages, TheAnsweredAlertOpensThePageOfItsType)
{
    const OwnPagesCase& c = GetParam();
    auto helper = std::make_unique<PushHelper>(recordingPages());
    helper->didReceiveRemoteNotification(c.payload);
    corvex::test::processEvents();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    helper.reset(); // the owner may go while the alert is up
    ASSERT_TRUE(driver().tapText(QString::fromUtf8(c.tapped)));
    corvex::test::processEvents();
    EXPECT_EQ(opened, QStringList{QString::fromUtf8(c.opened)});
}

INSTANTIATE_TEST_SUITE_P(
    Types, PushHelperOwnPages,
    ::testing::Values(
        OwnPagesCase{"Interaction", QJsonObject{{"aps", QJsonObject{{"alert", "x"}}}, {"push_type", 3}, {"content_id", "i1"}}, "去看看", "interaction i1"},
        OwnPagesCase{"Programme", QJsonObject{{"aps", QJsonObject{{"alert", "x"}}}, {"push_type", 9}, {"content_id", "101"}}, "去看看", "programme 101"},
        OwnPagesCase{"Message", QJsonObject{{"aps", QJsonObject{{"alert", "x"}}}, {"push_type", 8}, {"content_id", "http://a/1"}}, "去看看", "message http://a/1"},
        OwnPagesCase{"MessageCancelled", QJsonObject{{"aps", QJsonObject{{"alert", "x"}}}, {"push_type", 8}, {"content_id", "http://a/1"}}, "确定", "none"},
        OwnPagesCase{"OtherType", QJsonObject{{"aps", QJsonObject{{"alert", "x"}}}, {"push_type", 5}, {"content_id", "http://a/1"}}, "确定", "none"}),
    [](const auto& info) { return std::string(info.param.name); });
