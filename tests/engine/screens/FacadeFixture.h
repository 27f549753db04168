#pragma once

#include <memory>

#include <QJsonArray>
#include <QJsonObject>

#include "engine/AccessoryChooser.h"
#include "engine/CXDBManager.h"
#include "engine/CXHostSettings.h"
#include "engine/CXModelConfigModel.h"
#include "engine/screens/CorvexSDK.h"
#include "engine/RDConnectionManager.h"
#include "engine/RemoteDevice.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioRoute.h"
#include "platform/ui/ProgressOverlay.h"
#include "tests/support/RecordingAudioOutput.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestAudioRoute.h"

// A phone window, a fresh engine store, the facade with nothing registered, and the audio road
// ending in a recorder with headphones plugged in but no accessory kind chosen.
class FacadeTest : public corvex::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        CXDBManager::resetSharedDBManager();
        CXHostSettings::reset();
        RemoteDevice::setModuleRequest([](const QString&, const QString&, std::function<void(const QJsonValue&, bool)>) {});
        CorvexSDK::reset();
        output = corvex::test::RecordingAudioOutput::install(corvex::test::RecordingAudioOutput::Ending::AfterDuration);
        route = corvex::test::TestAudioRoute::install();
        AccessoryChooser::setFactory(nullptr);
        RDConnectionManager::resetSharedManager();
        ProgressOverlay::shared().reset();
    }
    void TearDown() override
    {
        CorvexSDK::reset();
        RDConnectionManager::resetSharedManager();
        AccessoryChooser::setFactory(nullptr);
        AudioRoute::setShared(nullptr);
        AudioOutput::setCurrent(nullptr);
        RemoteDevice::setModuleRequest({});
        ProgressOverlay::shared().reset();
        CXDBManager::resetSharedDBManager();
        CXHostSettings::reset();
        ScreenTest::TearDown();
    }

    // Plugs the accessory in and chooses its kind (2: FSK).
    void connectAccessory(unsigned kind = 2)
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

    std::shared_ptr<corvex::test::RecordingAudioOutput> output;
    std::shared_ptr<corvex::test::TestAudioRoute> route;
};
