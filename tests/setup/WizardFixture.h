#pragma once

#include "engine/CXDBManager.h"
#include "engine/CXRemoteDeviceTypeModel.h"
#include "engine/CXRequestHelper.h"
#include "engine/ConnectScheme.h"
#include "engine/RemoteDevice.h"
#include "panels/home/RCDeviceCollectionViewCell.h"
#include "panels/home/RCHomeViewController.h"
#include "panels/home/RCTitleView.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Scoped.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Window.h"
#include "server/CodeLibraryCatalog.h"
#include "server/CodeLibraryOperations.h"
#include "setup/wizard/RDCreateManager.h"
#include "tests/panels/HomeScene.h"
#include "tests/engine/screens/FacadeScopes.h"
#include "tests/setup/SetupScopes.h"
#include "tests/support/ScreenTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

// The setup screens with the panels installed under them, the stand-in server with its code
// library behind the engine's client, the add-remote flow's shared state fresh for each test,
// and the home shown as the app opens it.
class WizardTest : public corvex::test::ScreenTest, protected FacadeScopes, protected SetupScopes {
protected:
    // A wall time the client's check values can be checked against.
    static constexpr qint64 kWallStart = 1500000000000;

    void SetUp() override
    {
        ScreenTest::SetUp();
        setUpSetup(window(), Panels::Installed);
        Scheduler::instance().setVirtualWallStart(kWallStart);
        catalog = CodeLibraryOperations::install(server);
    }
    void TearDown() override
    {
        tearDownSetup();
        ScreenTest::TearDown();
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

    // The home scene as the app opens it, laid out in the window.
    RCHomeViewController* showHome()
    {
        const auto scene = corvex::test::HomeScene::show(window());
        navigation = scene.navigation;
        home = scene.home;
        return home;
    }
    [[nodiscard]] RCDeviceCollectionViewCell* remoteCell(int item) const { return corvex::test::HomeScene::remoteCell(home, item); }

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

    std::shared_ptr<const CodeLibraryCatalog> catalog;
    corvex::Scoped<RDCreateManager> createManager;
    RCHomeViewController* home = nullptr;
};
