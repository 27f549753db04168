// A QR code or an import link handed from a later start to the running app, read on its home.
#include "tests/shell/AppDelegateFixture.h"
#include "shell/AppDelegate.h"
#include "shell/HandOver.h"
#include "shell/HandedOverScan.h"
#include "shell/ShellInstall.h"
#include "helpers/AppConfigure.h"
#include "helpers/LaunchState.h"
#include "helpers/Utils.h"
#include "kit/KitInstall.h"
#include "data/SessionManager.h"
#include "account/AccountInstall.h"
#include "engine/CXDBManager.h"
#include "engine/RemoteDevice.h"
#include "engine/StoreMark.h"
#include "panels/PanelsInstall.h"
#include "platform/core/Configuration.h"
#include "platform/core/LocalNotificationCenter.h"
#include "platform/core/PushClient.h"
#include "platform/core/Scoped.h"
#include "platform/core/UrlHandBacks.h"
#include "platform/core/UserDefaults.h"
#include "platform/image/ImageCache.h"
#include "platform/net/SingleInstance.h"
#include "platform/ui/Application.h"
#include "platform/ui/CaptureDevice.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/UrlOpener.h"
#include "platform/web/WebPageProcessFactory.h"
#include "platform/web/WebViewBackendFactory.h"
#include "platform/web/WebViewTestBackend.h"
#include "server/CodeLibraryOperations.h"
#include "server/ContentOperations.h"
#include "server/StandInServer.h"
#include "setup/SetupInstall.h"
#include "tests/account/AccountRegistrations.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestSupport.h"
#include "panels/home/RCHomeViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using corvex::test::advance;
using corvex::test::processEvents;
using corvex::test::waitUntil;

namespace {

// A later start claims the data folder and hands the content over, on a thread of its own (this
// one runs the running app); its problem, when it has one, goes to *problem.
SingleInstance::Claim handOverFromALaterStart(const QString& dataRoot, const HandOver::Content& content,
                                              std::chrono::seconds wait, QString* problem = nullptr)
{
    SingleInstance later(dataRoot);
    std::atomic<bool> done{false};
    SingleInstance::Claim claim = SingleInstance::Claim::Failed;
    std::thread thread([&] {
        claim = later.claim(HandOver::message(content), wait);
        done = true;
    });
    waitUntil([&] { return done.load(); }, 60000);
    thread.join();
    if (problem)
        *problem = later.problem();
    return claim;
}

} // namespace

// A later start given a QR code to read (--qr-text, --qr-picture) or an import link hands it to
// the running app, which reads it as the first start would: the scanner opens on the home and
// imports the remotes; an import link is imported. Two instances of the app's data folder, as two
// starts have them: the running one listens as the app does, the later one claims the folder.
struct ScanHandOverCase {
    const char* name;
    enum class Give { Text, Picture, Link } give;
};

class ScanHandOverTest : public AppDelegateFixture, public ::testing::WithParamInterface<ScanHandOverCase> {
protected:
    void SetUp() override
    {
        AppDelegateFixture::SetUp();
        CodeLibraryOperations::install(server);
        installKit();
        installAccount();
        installPanels();
        installSetup();
        installShell();
        markLaunchedBefore();
        answerInitAtOnce();
        launch();
        advance(3.0);
        ASSERT_TRUE(waitUntil([&] { return homeShown(); }));
        advance(1.0);
        running = std::make_unique<SingleInstance>(dataRoot());
        ASSERT_EQ(running->claim("{}", std::chrono::milliseconds(0)), SingleInstance::Claim::Running) << running->problem().toStdString();
        ASSERT_TRUE(running->listen([this](const QByteArray& received) { HandOver::deliver(received, *delegate); }));
    }

    // A later start claims the folder and hands the content over.
    SingleInstance::Claim handOver(const HandOver::Content& content)
    {
        return handOverFromALaterStart(dataRoot(), content, std::chrono::seconds(10));
    }

    [[nodiscard]] static QStringList storedNames()
    {
        QStringList names;
        for (const auto& remote : CXDBManager::context().fetch<RemoteDevice>())
            names << remote->show_name();
        return names;
    }

    // What the row's later start was given: a code that imports "客厅电视".
    [[nodiscard]] HandOver::Content given() const
    {
        const QString link = QStringLiteral("http://tv.example.com/irs/1001/客厅电视");
        HandOver::Content content;
        switch (GetParam().give) {
        case ScanHandOverCase::Give::Text:
            content.qrText = QStringLiteral("/irs/1001/客厅电视");
            break;
        case ScanHandOverCase::Give::Picture: {
            const QString path = QDir(dataRoot()).filePath(QStringLiteral("scan.png"));
            EXPECT_TRUE(QRCode::image(link, 300).save(path));
            content.qrPicture = path;
            break;
        }
        case ScanHandOverCase::Give::Link:
            content.url = link;
            break;
        }
        return content;
    }

    // Moves the scanner in until it has read its code and asked for the import, then waits for
    // the import to end with `copies` remotes named `name` stored (the clock stands while the
    // answer travels).
    [[nodiscard]] static ::testing::AssertionResult importedAs(const QString& name, qsizetype copies = 1)
    {
        const auto importAsked = [] { return ProgressOverlay::shared().status() == QStringLiteral("正在创建遥控器"); };
        const bool stored = waitUntil([&] {
            if (!importAsked())
                advance(0.2);
            return storedNames().count(name) >= copies;
        });
        if (!stored)
            return ::testing::AssertionFailure() << name.toStdString() << " was not imported; stored: "
                                                 << storedNames().join(u',').toStdString();
        if (!waitUntil([] { return ProgressOverlay::shared().status() == QStringLiteral("遥控器创建成功！"); }))
            return ::testing::AssertionFailure() << "the import of " << name.toStdString() << " did not end";
        advance(1.0);
        return ::testing::AssertionSuccess();
    }

    corvex::Scoped<CaptureDevice> camera;
    std::unique_ptr<SingleInstance> running; // the running app's hold on its data folder
};

TEST_P(ScanHandOverTest, TheRunningAppImportsWhatTheLaterStartWasGiven)
{
    const HandOver::Content content = given();
    // Something else is on screen: the drawer's menu is open.
    auto* drawer = qobject_cast<SideDrawerController*>(delegate->window()->rootViewController());
    ASSERT_TRUE(drawer);
    drawer->openLeft(false);
    advance(0.5);
    ASSERT_FALSE(storedNames().contains(QStringLiteral("客厅电视")));

    EXPECT_EQ(handOver(content), SingleInstance::Claim::HandedOver);
    // The clock moves the scanner in until it has read the code and the import is asked for (the
    // overlay says so), then stands while the answer travels: moved on while it is under way, it
    // could reach the request's own time limit first.
    const auto importAsked = [] { return ProgressOverlay::shared().status() == QStringLiteral("正在创建遥控器"); };
    ASSERT_TRUE(waitUntil([&] {
        if (!importAsked())
            advance(0.2);
        return importAsked() || storedNames().contains(QStringLiteral("客厅电视"));
    })) << "the running app did not ask for what it was handed";
    ASSERT_TRUE(waitUntil([&] { return storedNames().contains(QStringLiteral("客厅电视")); }))
        << "the running app did not import what it was handed";
    ASSERT_TRUE(waitUntil([] { return ProgressOverlay::shared().status() == QStringLiteral("遥控器创建成功！"); }));
    advance(1.0);
    EXPECT_FALSE(drawer->isSideOpen());
    EXPECT_TRUE(qobject_cast<RCHomeViewController*>(delegate->currentCenterViewController()->topViewController()))
        << "the home is not in front after the import";
    corvex::test::grabPng(delegate->window(), QStringLiteral("HandedOverScan_%1").arg(QString::fromLatin1(GetParam().name)));
}

// A handed-over code is read once. The home's QR button then reads what its scanner always
// reads (here the code the first start was given): the handed-over remote is not imported again.
TEST_P(ScanHandOverTest, TheQrButtonAfterwardsReadsItsUsualSource)
{
    camera->useText(QStringLiteral("/irs/1002/书房电视"));
    ASSERT_EQ(handOver(given()), SingleInstance::Claim::HandedOver);
    ASSERT_TRUE(importedAs(QStringLiteral("客厅电视")));
    NavigationController* home = delegate->currentCenterViewController();
    ASSERT_TRUE(home);
    auto* screen = qobject_cast<RCHomeViewController*>(home->topViewController());
    ASSERT_TRUE(screen) << "the home is not in front after the import";

    const corvex::test::ScreenDriver driver(delegate->window());
    ASSERT_TRUE(driver.tapBarItem(screen->navigationItem()->rightBarButtonItem()));
    EXPECT_TRUE(importedAs(QStringLiteral("书房电视")));
    // Once more: still the usual source.
    ASSERT_TRUE(waitUntil([&] { return home->topViewController() == screen && !home->isTransitioning(); }));
    ASSERT_TRUE(driver.tapBarItem(screen->navigationItem()->rightBarButtonItem()));
    EXPECT_TRUE(importedAs(QStringLiteral("书房电视"), 2));
    EXPECT_EQ(storedNames().count(QStringLiteral("客厅电视")), 1) << storedNames().join(u',').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Given, ScanHandOverTest,
                         ::testing::Values(ScanHandOverCase{"Text", ScanHandOverCase::Give::Text},
                                           ScanHandOverCase{"Picture", ScanHandOverCase::Give::Picture},
                                           ScanHandOverCase{"Link", ScanHandOverCase::Give::Link}),
                         [](const auto& info) { return std::string(info.param.name); });

// Many at once: each one is read and imported in its turn, and one too many is refused to its
// sender rather than dropped.
namespace {

// The names each later start's code gives its remote.
QStringList names(int count)
{
    QStringList all;
    for (int n = 1; n <= count; ++n)
        all << QStringLiteral("电视%1").arg(n);
    return all;
}

} // namespace

class HandedOverScanTest : public corvex::test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ContentOperations::install(server);
        CodeLibraryOperations::install(server);
        ASSERT_TRUE(server.start());
        Configuration::instance().set(Configuration::kServerBaseUrl, server.baseUrl());
        Configuration::instance().set(Configuration::kWebSiteBaseUrl, server.baseUrl());
        server.setOperation(QStringLiteral("init"), [](const StandInRequest&) {
            return StandInResponse::json(R"({"sys_time":"2000-01-01 00:00:00","pid":"1002"})");
        });
        server.setOperation(QStringLiteral("home_pic"), [](const StandInRequest&) {
            return StandInResponse::json(QByteArrayLiteral("{\"error\":\"x\"}"), 500);
        });
        installKit();
        installAccount();
        installPanels();
        installSetup();
        installShell();
        // A launch after an earlier one that saw this version's guide.
        UserDefaults::standardUserDefaults().setBool(true, AppConfigure::kHasLaunchedOnceKey);
        UserDefaults::standardUserDefaults().setObject(1, Utils::appVersion());
        StoreMark::set(CXDBManager::context(), QString::fromLatin1(StoreMark::kDefaultRemotesSeeded));
        ASSERT_TRUE(CXDBManager::context().save());
        delegate = std::make_unique<AppDelegate>();
        ASSERT_TRUE(delegate->didFinishLaunchingWithOptions({}));
        processEvents();
        ASSERT_TRUE(waitUntil([this] { return delegate->appInitHelper().wasInitialRequestDone(); }));
        advance(3.0);
        ASSERT_TRUE(waitUntil([&] { return delegate->wasHomeShown(); }));
        advance(1.0);
        running = std::make_unique<SingleInstance>(dataRoot());
        ASSERT_EQ(running->claim("{}", std::chrono::milliseconds(0)), SingleInstance::Claim::Running);
        ASSERT_TRUE(running->listen([this](const QByteArray& received) { HandOver::deliver(received, *delegate); },
                                    [this](const QByteArray& received) { return HandOver::admits(received, *delegate); }));
    }
    void TearDown() override
    {
        running.reset();
        delegate.reset();
        processEvents();
        server.stop();
        AppTest::TearDown();
    }

    [[nodiscard]] static QStringList storedNames()
    {
        QStringList stored;
        for (const auto& remote : CXDBManager::context().fetch<RemoteDevice>())
            stored << remote->show_name();
        return stored;
    }

    corvex::test::AccountRegistrations registrations;
    corvex::Scoped<SessionManager> freshSession;
    corvex::Scoped<LaunchState> launchState;
    corvex::Scoped<CXDBManager> dbManager{nullptr};
    corvex::Scoped<WebViewBackendFactory> webFactory{WebViewTestBackend::factory()};
    corvex::Scoped<WebPageProcessFactory> pageProcesses{WebPageProcessFactory::none()};
    corvex::Scoped<LocalNotificationCenter> notifications{nullptr};
    corvex::Scoped<PushClient> pushClient;
    corvex::Scoped<UrlHandBacks> handBacks;
    corvex::Scoped<UrlOpener> opener{std::make_shared<UrlOpener>(UrlOpener::Mode::RecordOnly)};
    corvex::Scoped<ImageCache> cache;
    corvex::Scoped<ProgressOverlay> overlay;
    corvex::Scoped<Application> application;
    corvex::Scoped<CaptureDevice> camera;
    StandInServer server;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<SingleInstance> running;
};

// Later starts hand their codes over at the same moment: each one is imported, none replaced by
// the one after it.
TEST_F(HandedOverScanTest, CodesHandedOverAtOnceAreEachImported)
{
    constexpr int kStarts = 6;
    std::atomic<int> handedOver{0};
    std::vector<std::thread> starts;
    for (const QString& name : names(kStarts)) {
        starts.emplace_back([this, name, &handedOver] {
            SingleInstance later(dataRoot());
            HandOver::Content content;
            content.qrText = QStringLiteral("/irs/1001/") + name;
            if (later.claim(HandOver::message(content), std::chrono::seconds(30)) == SingleInstance::Claim::HandedOver)
                ++handedOver;
        });
    }
    // The clock moves the scanners in and out, and stands while an import is asked for.
    const auto importAsked = [] { return ProgressOverlay::shared().status() == QStringLiteral("正在创建遥控器"); };
    const QStringList wanted = names(kStarts);
    const auto allStored = [&wanted] {
        const QStringList stored = storedNames();
        return std::all_of(wanted.begin(), wanted.end(), [&stored](const QString& n) { return stored.contains(n); });
    };
    const bool imported = waitUntil(
        [&] {
            if (!importAsked())
                advance(0.2);
            return allStored();
        },
        120000);
    for (std::thread& start : starts)
        start.join();
    EXPECT_EQ(handedOver.load(), kStarts);
    EXPECT_TRUE(imported) << storedNames().join(u',').toStdString();
}

// The user reads a code with the scanner of the home's QR button; a later start hands its code
// over while that scanner still slides back: the handed-over one is read once the slide is over,
// not dropped with the scanner the sliding stack could not take.
TEST_F(HandedOverScanTest, ACodeHandedOverWhileTheUsersScannerSlidesBackIsImported)
{
    NavigationController* home = delegate->currentCenterViewController();
    ASSERT_TRUE(home);
    auto* screen = qobject_cast<RCHomeViewController*>(home->topViewController());
    ASSERT_TRUE(screen);
    CaptureDevice::instance().useText(QStringLiteral("/irs/1001/客厅电视"));
    const corvex::test::ScreenDriver driver(delegate->window());
    ASSERT_TRUE(driver.tapBarItem(screen->navigationItem()->rightBarButtonItem()));
    // The clock slides the scanner in until it has read the code and goes back: it stops while
    // the scanner slides out.
    const auto goingBack = [home, screen] { return home->isTransitioning() && home->topViewController() == screen; };
    ASSERT_TRUE(waitUntil([&] {
        if (!goingBack())
            advance(0.05);
        return goingBack();
    })) << "the user's scanner did not read its code and go back";

    HandOver::Content content;
    content.qrText = QStringLiteral("/irs/1002/书房电视");
    QString problem;
    const SingleInstance::Claim claim = handOverFromALaterStart(dataRoot(), content, std::chrono::seconds(30), &problem);
    ASSERT_EQ(claim, SingleInstance::Claim::HandedOver) << problem.toStdString();
    ASSERT_TRUE(home->isTransitioning()) << "the hand-over came after the slide";

    const auto importAsked = [] { return ProgressOverlay::shared().status() == QStringLiteral("正在创建遥控器"); };
    const auto bothStored = [] {
        const QStringList stored = storedNames();
        return stored.contains(QStringLiteral("客厅电视")) && stored.contains(QStringLiteral("书房电视"));
    };
    EXPECT_TRUE(waitUntil(
        [&] {
            if (!importAsked())
                advance(0.2);
            return bothStored();
        },
        60000))
        << storedNames().join(u',').toStdString();
}

class HandedOverScanQueueTest : public AppDelegateFixture {
protected:
    SingleInstance::Claim handOver(const HandOver::Content& content, QString* problem)
    {
        return handOverFromALaterStart(dataRoot(), content, std::chrono::seconds(10), problem);
    }
};

// Before the home is there every code waits: one more than may wait is refused to its later
// start, which says so, while a hand-over without a code (a push) is still taken.
TEST_F(HandedOverScanQueueTest, ALaterStartIsToldWhenTooManyCodesWait)
{
    markLaunchedBefore();
    launch();
    ASSERT_FALSE(homeShown()) << "the splash's clock moved on";
    SingleInstance held(dataRoot());
    ASSERT_EQ(held.claim("{}", std::chrono::milliseconds(0)), SingleInstance::Claim::Running);
    ASSERT_TRUE(held.listen([this](const QByteArray& received) { HandOver::deliver(received, *delegate); },
                            [this](const QByteArray& received) { return HandOver::admits(received, *delegate); }));
    QString problem;
    for (std::size_t n = 0; n < HandedOverScan::kMaxWaiting; ++n) {
        HandOver::Content code;
        code.qrText = QStringLiteral("/irs/1001/电视%1").arg(n);
        ASSERT_EQ(handOver(code, &problem), SingleInstance::Claim::HandedOver) << n << problem.toStdString();
    }
    HandOver::Content oneMore;
    oneMore.qrText = QStringLiteral("/irs/1001/多余");
    EXPECT_EQ(handOver(oneMore, &problem), SingleInstance::Claim::Refused);
    EXPECT_TRUE(problem.contains(QStringLiteral("too many"))) << problem.toStdString();
    HandOver::Content push;
    push.push = QJsonObject{{"aps", QJsonObject{{"alert", "新节目上线"}}}};
    EXPECT_EQ(handOver(push, &problem), SingleInstance::Claim::HandedOver) << problem.toStdString();
    EXPECT_FALSE(homeShown());
}

// One more than wait to be read is not kept.
TEST(HandedOverScanQueue, OneTooManyIsRefused)
{
    HandedOverScan scans;
    for (std::size_t n = 0; n < HandedOverScan::kMaxWaiting; ++n)
        ASSERT_TRUE(scans.keep(HandedOverScan::Source::Text, QStringLiteral("/irs/1001/%1").arg(n)));
    EXPECT_FALSE(scans.hasRoom());
    EXPECT_FALSE(scans.keep(HandedOverScan::Source::Link, QStringLiteral("http://tv.example.com/irs/1001/x")));
    EXPECT_TRUE(scans.isKept());
}
