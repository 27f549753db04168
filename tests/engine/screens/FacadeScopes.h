#pragma once

#include "engine/AccessoryChooser.h"
#include "engine/AccessoryChooserFactory.h"
#include "engine/CXDBManager.h"
#include "engine/CXHostSettings.h"
#include "engine/CXModelConfigModel.h"
#include "engine/ModulePageRequest.h"
#include "engine/RDConnectionManager.h"
#include "engine/RDeviceLocalControl.h"
#include "engine/RemoteDevice.h"
#include "engine/screens/CorvexSDK.h"
#include "engine/screens/CorvexSDKRegistry.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioRoute.h"
#include "platform/core/Scoped.h"
#include "platform/ui/ProgressOverlay.h"
#include "tests/support/RecordingAudioOutput.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestAudioRoute.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

// A fresh engine store, the facade with nothing registered, and the audio road ending in a
// recorder with headphones plugged in but no accessory kind chosen: what a screen test of a
// folder above the engine holds next to its window. A fixture takes it in beside ScreenTest, so
// the folders' fixtures stay one level under ScreenTest and their tests' own fixtures two.
class FacadeScopes {
protected:
    // Plugs the accessory in and chooses its kind.
    void connectAccessory(AccessoryKind kind = AccessoryKind::Fsk)
    {
        RDConnectionManager::sharedManager().setup();
        route->plugHeadphones();
        corvex::test::advance(0);
        RDConnectionManager::sharedManager().addConnectionWithDriver(kind);
    }

    static std::shared_ptr<RemoteDevice> saveRemote(int type, const QJsonObject& keys, const QString& rid = QStringLiteral("7001"))
    {
        return RemoteDevice::saveRemoteDeviceWithDictionary(QJsonObject{{QStringLiteral("rid"), rid},
                                                                        {QStringLiteral("rmodel"), QStringLiteral("M-1")},
                                                                        {QStringLiteral("name"), QStringLiteral("华视")},
                                                                        {QStringLiteral("be_rc_type"), type},
                                                                        {QStringLiteral("rc_command"), keys}});
    }

    static QJsonObject key(const QString& code)
    {
        return QJsonObject{{QStringLiteral("src"), code}, {QStringLiteral("kn"), QStringLiteral("k")}};
    }

    static QJsonObject module(int id, const QString& name, int type, int order, const QString& link = QString())
    {
        return QJsonObject{{QStringLiteral("mod_id"), id},      {QStringLiteral("mod_name"), name},
                           {QStringLiteral("mod_type"), type},  {QStringLiteral("mod_order"), QString::number(order)},
                           {QStringLiteral("mod_link"), link},  {QStringLiteral("mod_content"), QString()},
                           {QStringLiteral("mod_pic"), QString()}};
    }

    corvex::Scoped<CXDBManager> dbManager{nullptr}; // opened in this test's data root on first use
    corvex::Scoped<CXHostSettings> hostSettings;
    corvex::Scoped<ModulePageRequest> moduleRequest{
        std::make_shared<ModulePageRequest>([](const QString&, const QString&, ModulePageRequest::Completion) {})};
    corvex::Scoped<CorvexSDKRegistry> registry;
    corvex::Scoped<corvex::test::RecordingAudioOutput> output;
    corvex::Scoped<corvex::test::TestAudioRoute> route;
    corvex::Scoped<AccessoryChooserFactory> chooserFactory{nullptr};
    corvex::Scoped<RDConnectionManager> connectionManager{nullptr}; // made on first use
    corvex::Scoped<RDeviceLocalControl> localControl;
};
