#pragma once

#include "engine/CXDBManager.h"
#include "engine/RemoteControlData.h"
#include "engine/RemoteDevice.h"
#include "panels/PanelsInstall.h"
#include "panels/devices/BaseSubDeviceView.h"
#include "panels/home/RCDeviceCollectionViewCell.h"
#include "panels/home/RCHomeViewController.h"
#include "panels/home/RCTitleView.h"
#include "panels/kit/RDRoundCornerButton.h"
#include "panels/kit/ZPOtherKeysView.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/support/ShellRegistrations.h"
#include "tests/engine/screens/FacadeScopes.h"
#include "tests/panels/DescribedPanel.h"
#include "tests/panels/HomeScene.h"
#include "tests/support/RecordingDriver.h"
#include "tests/support/ScreenTest.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// One stored key row: key name, display name (may be empty) and code ("<key> code" when empty).
struct FixtureRow {
    QString key;
    QString name;
    QString code;
};

// The panels folder's fixture: a phone window with the facade's fresh engine beside it, the
// panels installed, a recording driver under the connection manager with its accessory
// connected, helpers that store remotes and show the home scene in the window, and helpers that
// store a remote's key rows, open a described panel on it and tap its keys through the window.
class HomeTest : public corvex::test::ScreenTest, protected FacadeScopes {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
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

    std::shared_ptr<RemoteDevice> rows(const QList<FixtureRow>& keyRows)
    {
        auto device = saveRemote(1, QJsonObject{});
        for (const FixtureRow& row : keyRows)
            RemoteControlData::saveDeviceControlData(
                QJsonObject{{QStringLiteral("device_id"), device->device_id()},
                            {QStringLiteral("localDevice_id"), device->localDevice_id()},
                            {QStringLiteral("c_key"), row.key},
                            {QStringLiteral("c_value"), row.code.isEmpty() ? row.key + QStringLiteral(" code") : row.code},
                            {QStringLiteral("key_name"), row.name}});
        return device;
    }
    std::shared_ptr<RemoteDevice> rows(const QStringList& keys)
    {
        QList<FixtureRow> list;
        for (const QString& key : keys)
            list << FixtureRow{key, QString(), QString()};
        return rows(list);
    }

    // A new panel on the remote, shown in the window in place of the one before.
    DescribedPanel* openPanel(const PanelDescription& description, const std::shared_ptr<RemoteDevice>& device)
    {
        panel = showPanel(new DescribedPanel(description), device);
        return panel.data();
    }

    [[nodiscard]] Control* at(const QString& path) const { return panel->controlAtPath(path); }
    // Taps the widget at the path through the window.
    void tap(const QString& path)
    {
        Control* target = at(path);
        ASSERT_TRUE(target) << path.toStdString();
        tapOn(panel, target);
    }

    // Taps a widget of a shown panel as a user does: the key area is slid until the widget lies
    // in view, then the tap goes through the window (so whatever lies on top gets it).
    void tapOn(BaseSubDeviceView* shown, QWidget* target)
    {
        ASSERT_TRUE(shown);
        ASSERT_TRUE(target);
        ASSERT_TRUE(target->isVisibleTo(window())) << target->objectName().toStdString();
        slideIntoView(shown, target);
        driver().tap(target);
    }
    void slideIntoView(BaseSubDeviceView* shown, QWidget* target)
    {
        ScrollView* scroll = shown->scrollView();
        if (!scroll || !scroll->isAncestorOf(target))
            return;
        for (int attempt = 0; attempt < 8; ++attempt) {
            const QRectF inScroll(target->mapTo(scroll, QPoint(0, 0)), target->size());
            if (inScroll.top() >= 0 && inScroll.bottom() <= scroll->height())
                return;
            // A slide of at most a third of the view, without a fling, begun where no key lies:
            // a drag that starts on a key stays with the key.
            const qreal wanted = inScroll.center().y() - scroll->height() / 2;
            const qreal reach = scroll->height() / 3.0;
            const qreal step = std::clamp(wanted, -reach, reach);
            const QPointF start = scroll->mapTo(window(), freeSpot(scroll, step));
            driver().drag(start, start - QPointF(0, step), 20);
            corvex::test::advance(1);
        }
        ADD_FAILURE() << "cannot slide " << target->objectName().toStdString() << " into view";
    }
    // A point of the scroll view with no control under it from which a slide by `step` stays
    // inside the view.
    static QPointF freeSpot(ScrollView* scroll, qreal step)
    {
        const qreal top = std::max<qreal>(4, step + 4);
        const qreal bottom = std::min<qreal>(scroll->height() - 4, scroll->height() - 4 + step);
        for (qreal y = top; y <= bottom; y += 8) {
            for (qreal x : {4.0, scroll->width() - 4.0, scroll->width() / 2.0}) {
                bool onControl = false;
                for (QWidget* w = scroll->childAt(QPointF(x, y).toPoint()); w && w != scroll; w = w->parentWidget())
                    onControl = onControl || qobject_cast<Control*>(w);
                if (!onControl)
                    return {x, y};
            }
        }
        return {4, scroll->height() / 2.0};
    }
    // Taps the extra keys grid's button for the key (of the described panel, or of another
    // shown one).
    void tapGridKey(const QString& key) { tapGridKeyOn(panel, key); }
    void tapGridKeyOn(BaseSubDeviceView* shown, const QString& key)
    {
        ASSERT_TRUE(shown);
        ASSERT_TRUE(shown->otherKeysView());
        // The grid tags each key's button with the key's place in its list.
        const qsizetype index = shown->otherKeysView()->keysArray().indexOf(key);
        RDRoundCornerButton* button = nullptr;
        for (RDRoundCornerButton* candidate : shown->otherKeysView()->findChildren<RDRoundCornerButton*>())
            if (candidate->tag() == index)
                button = candidate;
        ASSERT_TRUE(button) << key.toStdString();
        tapOn(shown, button);
    }

    // installPanels() and the tests register into registries of the test's own.
    corvex::test::ShellRegistrations registrations;
    corvex::test::CommandRecorder recorder;
    NavigationController* navigation = nullptr;
    RCHomeViewController* home = nullptr;
    QPointer<DescribedPanel> panel;
};
