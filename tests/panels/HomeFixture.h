#pragma once

#include "engine/CXDBManager.h"
#include "engine/RemoteDevice.h"
#include "panels/PanelsInstall.h"
#include "panels/home/RCDeviceCollectionViewCell.h"
#include "panels/home/RCHomeViewController.h"
#include "panels/home/RCTitleView.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/app/AppRegistrations.h"
#include "tests/engine/screens/FacadeFixture.h"
#include "tests/panels/HomeScene.h"
#include "tests/support/RecordingDriver.h"

#include <QJsonObject>
#include <QVariantMap>

// The facade's fixture with the panels installed, a recording driver under the connection
// manager with its accessory connected, and helpers that store remotes and show the home scene
// in the window.
class HomeTest : public FacadeTest {
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        installPanels();
    }

    // A remote of the type with the given keys; every key's code is "<key> code" made unique.
    static std::shared_ptr<RemoteDevice> storeRemote(int type, const QStringList& keys, const QString& brand,
                                                     const QString& model, const QString& rid)
    {
        QJsonObject commands;
        for (const QString& name : keys)
            commands.insert(name, key(codeOf(rid, name)));
        return RemoteDevice::saveRemoteDeviceWithDictionary(QJsonObject{{QStringLiteral("rid"), rid},
                                                                        {QStringLiteral("rmodel"), model},
                                                                        {QStringLiteral("name"), brand},
                                                                        {QStringLiteral("be_rc_type"), type},
                                                                        {QStringLiteral("rc_command"), commands}});
    }

    // The code stored for a key of a remote made by storeRemote.
    static QString codeOf(const QString& rid, const QString& keyName)
    {
        // Codes differ per remote and key; the recorder shows which one was handed over.
        return QStringLiteral("1,38000,%1,%2").arg(rid).arg(qHash(keyName) % 100000);
    }

    RCHomeViewController* showHome()
    {
        const auto scene = corvex::test::HomeScene::show(window());
        navigation = scene.navigation;
        home = scene.home;
        return home;
    }

    // Shows a panel on the remote as the home opens one: the root of a navigation stack in the
    // window, its name in the bar, laid out and appeared. The window owns it; showing another
    // panel (or nothing) lets it go, as leaving it does.
    template <typename Panel>
    Panel* showPanel(Panel* panel, const std::shared_ptr<RemoteDevice>& device)
    {
        panel->setDevice(device);
        window()->setRootViewController(new NavigationController(panel));
        corvex::test::processEvents();
        return panel;
    }
    // Takes the shown panel away, as going back to the home does.
    void closePanel()
    {
        window()->setRootViewController(nullptr);
        corvex::test::processEvents();
    }

    [[nodiscard]] RCDeviceCollectionViewCell* remoteCell(int item) const { return corvex::test::HomeScene::remoteCell(home, item); }

    static QVariantMap panelState(const QString& localId)
    {
        return UserDefaults::standardUserDefaults().dictionaryForKey(QStringLiteral("LocalDeviceIdKey") + localId);
    }

    // installPanels() and the tests register into registries of the test's own.
    corvex::test::AppRegistrations registrations;
    corvex::test::CommandRecorder recorder;
    NavigationController* navigation = nullptr;
    RCHomeViewController* home = nullptr;
};
