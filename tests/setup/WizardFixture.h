#pragma once

#include "engine/CXRemoteDeviceTypeModel.h"
#include "engine/CXRequestHelper.h"
#include "engine/ConnectScheme.h"
#include "engine/screens/BrowserRegistry.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Scoped.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ViewController.h"
#include "server/CodeLibraryCatalog.h"
#include "server/CodeLibraryOperations.h"
#include "server/StandInServer.h"
#include "setup/SetupInstall.h"
#include "setup/wizard/RDCreateManager.h"
#include "tests/panels/HomeFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

// The home with the panels and the setup folder installed, the stand-in server with its code
// library behind the engine's client, a browser slot that records the pages it is asked for,
// and the add-remote flow's shared state fresh for each test.
class WizardTest : public HomeTest {
protected:
    // A wall time the client's check values can be checked against.
    static constexpr qint64 kWallStart = 1500000000000;

    void SetUp() override
    {
        HomeTest::SetUp();
        installSetup();
        Scheduler::instance().setVirtualWallStart(kWallStart);
        ASSERT_TRUE(server.start());
        Configuration::instance().set(QString::fromLatin1(Configuration::kServerBaseUrl), server.baseUrl());
        catalog = CodeLibraryOperations::install(server);
    }

    void TearDown() override
    {
        // Animations run on this test's clock: they end here, not in the next test.
        corvex::test::advance(1);
        server.stop();
        HomeTest::TearDown();
    }

    // Waits until the stand-in answered `count` requests of operation c and the app handled them.
    bool answered(const QString& c, int count = 1)
    {
        const bool arrived = corvex::test::waitUntil([&] { return server.requestsFor(c).size() >= count; });
        // The screens' requests go through the shared client: its latest request has ended
        // once the answer reached the screen.
        const bool handled = corvex::test::waitUntil([] {
            const auto task = CXRequestHelper::requestHelper().task();
            return !task || task->state() == HTTPDataTask::State::Completed;
        });
        corvex::test::processEvents(20);
        return arrived && handled;
    }

    // A navigation stack with a plain root, shown in the window, for pushing one step on it.
    NavigationController* showStack()
    {
        auto* root = new ViewController();
        navigation = new NavigationController(root);
        window()->setRootViewController(navigation);
        corvex::test::advance(0.5);
        return navigation;
    }

    template <class T>
    T* push(T* screen)
    {
        if (!navigation)
            showStack();
        navigation->pushViewController(screen, false);
        corvex::test::advance(0.5);
        return screen;
    }

    [[nodiscard]] ViewController* top() const { return navigation ? navigation->topViewController() : nullptr; }

    static QJsonObject accessoryList(int version, const QJsonArray& kinds)
    {
        return QJsonObject{{QStringLiteral("result"), kinds},
                           {QStringLiteral("shop_url"), QStringLiteral("http://127.0.0.1/mall")},
                           {QStringLiteral("version"), version}};
    }

    static QJsonObject accessory(int id, const QString& name, int drive, const QString& desc, const QString& shop)
    {
        return QJsonObject{{QStringLiteral("id"), id},     {QStringLiteral("name"), name},        {QStringLiteral("drive"), drive},
                           {QStringLiteral("desc"), desc}, {QStringLiteral("shop_url"), shop},   {QStringLiteral("pic_url"), QString()}};
    }

    static void storeTypes(int count)
    {
        const QJsonArray all = CodeLibraryCatalog(QStringLiteral("QWERTYUIOPASDFGHJKLXCVBNM"), QString()).deviceTypes();
        for (int i = 0; i < count && i < all.size(); ++i)
            CXRemoteDeviceTypeModel::saveWithDictionary(all.at(i));
    }

    StandInServer server;
    std::shared_ptr<const CodeLibraryCatalog> catalog;
    corvex::Scoped<RDCreateManager> createManager;
    QStringList opened;
    corvex::Scoped<BrowserRegistry> browser{std::make_shared<BrowserRegistry>([this](const QString& url, std::function<void()>) {
        opened << url;
        return new ViewController();
    })};
};
