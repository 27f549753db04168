#pragma once

#include "helpers/ProviderModel.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "engine/RemoteDevice.h"
#include "tests/engine/screens/FacadeScopes.h"
#include "tests/guide/GuideScopes.h"
#include "tests/guide/GuideTestSupport.h"
#include "tests/support/ScreenTest.h"

#include <QJsonObject>
#include <QString>

namespace corvex::test {

// A shown phone window with the facade's fresh engine and the guide's stand-in, database and
// recorders beside it (GuideScopes).
class GuideScreenTest : public ScreenTest, protected FacadeScopes, protected GuideScopes {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        setUpGuide();
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        tearDownGuide();
    }
};

// The operator and remote of the screens that list an operator's channels.
inline constexpr qint64 kOperator = 101;
inline const QString kDeviceId = QStringLiteral("7001");

// That operator's record, as the operator chooser hands it over.
enum class Cooperation { No = 0, Yes = 1 };
inline ProviderModel gehua(Cooperation cooperation)
{
    ProviderModel provider;
    provider.provider = QStringLiteral("歌华有线");
    provider.prov_id = kOperator;
    provider.area_id = 1;
    provider.area_name = QStringLiteral("北京");
    provider.cooperate = static_cast<int>(cooperation);
    provider.local_type = QStringLiteral("1");
    return provider;
}

// The stand-in's Hangzhou operator: its table numbers several channels differently from Beijing's
// (湖南卫视, channel 12, is its number 23).
inline constexpr qint64 kHangzhouOperator = 301;
inline ProviderModel huashu()
{
    ProviderModel provider;
    provider.provider = QStringLiteral("华数电视");
    provider.prov_id = kHangzhouOperator;
    provider.area_id = 2;
    provider.area_name = QStringLiteral("杭州");
    provider.cooperate = 0;
    provider.local_type = QStringLiteral("1");
    return provider;
}

// A set-top-box remote with number and OK keys, for the screens that list an operator's channels.
class OperatorRemoteTest : public ScreenTest, protected FacadeScopes, protected GuideScopes {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        setUpGuide();
        setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
        QJsonObject keys;
        for (const char* text : {"1", "2", "3", "4", "5", "ok"}) {
            const QString name = QString::fromLatin1(text);
            keys.insert(name, key(QStringLiteral("1,38000,%1").arg(name == "ok" ? 99 : name.toInt())));
        }
        device = saveRemote(1, keys, kDeviceId);
        device->setDevice_id(kDeviceId);
        device->save();
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        tearDownGuide();
    }

    // An operator's channel table as the stand-in serves it, stored.
    void loadSampleTable(qint64 providerId = kOperator)
    {
        bool done = false;
        RequestHelper::shareRequestHelper().requestLivingChannelListWithProvider(providerId, [&](const RequestAnswer& answer) {
            if (answer.isArray())
                DBHelper::instance().updateChannelList(answer.array(), providerId);
            done = true;
        });
        // Storing the whole table takes over 5 s of processor time in the sanitized build (under
        // a second in the plain one): the bound is for a request that never ends, not for speed.
        ASSERT_TRUE(waitUntil([&] { return done; }, 60000));
    }
    void chooseOperator(const ProviderModel& provider)
    {
        device->setSource(provider.toJsonText());
        device->save();
    }

    std::shared_ptr<RemoteDevice> device;
};

} // namespace corvex::test
