#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "engine/CXModelConfigModel.h"
#include "engine/RemoteControlData.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "server/CodeLibraryOperations.h"
#include "server/StandInServer.h"
#include "platform/core/Scheduler.h"
#include "tests/engine/EngineStoreFixture.h"

namespace {

void rawSql(const QString& path, const QString& sql)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

} // namespace

using RemoteDeviceTest = EngineStoreTest;

TEST_F(RemoteDeviceTest, StoreFileIsInTheDocumentsFolderAndRemotesSurviveAReopen)
{
    const auto saved = RemoteDevice::saveRemoteDeviceWithDictionary(record(QStringLiteral("1234")));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(QFileInfo::exists(storePath()));
    const QString localId = saved->localDevice_id();

    CXDBManager::resetSharedDBManager();
    const auto tvs = RemoteDevice::loadAllTV();
    ASSERT_EQ(tvs.size(), 1);
    EXPECT_EQ(tvs.first()->localDevice_id(), localId);
    EXPECT_EQ(RemoteControlData::remoteValueWithLocalRid(localId, QStringLiteral("power")),
              QStringLiteral("1,38000,342,171,21,21"));
}

TEST_F(RemoteDeviceTest, TheOtherStackSeesARemoteOnlyOnceItIsSaved)
{
    auto pending = context().insert<RemoteDevice>();
    pending->setLocalDevice_id(QStringLiteral("20260101000000"));
    auto other = otherStack();
    EXPECT_TRUE(other.context->fetch<RemoteDevice>().isEmpty());
    ASSERT_TRUE(pending->save());
    EXPECT_EQ(other.context->fetch<RemoteDevice>().size(), 1);
}

TEST_F(RemoteDeviceTest, AFailedSaveLeavesNoHalfMadeRemoteAndKeepsAnotherRemotesPendingEdit)
{
    const auto kept = RemoteDevice::saveRemoteDeviceWithDictionary(record(QStringLiteral("kept")));
    ASSERT_TRUE(kept);
    rawSql(storePath(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON RemoteControlData "
                                       "WHEN NEW.c_key = 'boom' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Another screen renames the first remote and has not saved yet.
    kept->setShow_name(QStringLiteral("客厅"));

    const QJsonObject keys{{QStringLiteral("boom"), QJsonObject{{QStringLiteral("src"), QStringLiteral("1,38000,1,1")}}},
                           {QStringLiteral("power"), QJsonObject{{QStringLiteral("src"), QStringLiteral("1,38000,2,2")}}}};
    EXPECT_EQ(RemoteDevice::saveRemoteDeviceWithDictionary(record(QStringLiteral("bad"), 2, QStringLiteral("B"), keys)),
              nullptr);
    EXPECT_TRUE(context().hasChanges());
    EXPECT_EQ(kept->show_name(), QStringLiteral("客厅"));
    EXPECT_EQ(context().fetch<RemoteDevice>().size(), 1);

    const auto good = RemoteDevice::saveRemoteDeviceWithDictionary(record(QStringLiteral("good")));
    ASSERT_TRUE(good);
    EXPECT_FALSE(context().hasChanges());
    auto other = otherStack();
    QStringList remotes;
    for (const auto& remote : other.context->fetch<RemoteDevice>())
        remotes << remote->device_id() + QLatin1Char(':') + remote->show_name();
    EXPECT_EQ(remotes, (QStringList{QStringLiteral("kept:客厅"), QStringLiteral("good:")}));
    QStringList owners;
    for (const auto& row : other.context->fetch<RemoteControlData>())
        owners << row->localDevice_id();
    EXPECT_EQ(owners, (QStringList{kept->localDevice_id(), good->localDevice_id()}));
}

TEST_F(RemoteDeviceTest, RecordFieldsAreStoredAsTheirAttributes)
{
    Scheduler::instance().setVirtualWallStart(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)).toMSecsSinceEpoch());
    QJsonObject dict = record(QStringLiteral("1234"), 2);
    dict.insert(QStringLiteral("rdesc"), QJsonValue::Null);
    const auto tv = RemoteDevice::saveRemoteDeviceWithDictionary(dict);
    ASSERT_TRUE(tv);
    EXPECT_EQ(tv->device_type(), QStringLiteral("2"));
    EXPECT_FALSE(tv->isNil(QStringLiteral("device_desc")));
    EXPECT_EQ(tv->device_desc(), QString());
    EXPECT_EQ(tv->device_name(), QStringLiteral("华视 HV-42"));
    EXPECT_EQ(tv->control_model(), QStringLiteral("RC-1"));
    EXPECT_EQ(tv->version(), 3);
    EXPECT_EQ(tv->codeset(), 10021);
    EXPECT_EQ(tv->sharedLink(), QStringLiteral("http://m.example/irs/10021/tv"));
    EXPECT_EQ(tv->localDevice_id(), QStringLiteral("20260305140709"));
    EXPECT_EQ(tv->update_time(), Scheduler::instance().currentDateTime());
    EXPECT_EQ(RemoteDevice::loadAllTV().size(), 1);

    QJsonObject noDesc = record(QStringLiteral("5"), QStringLiteral("1"));
    noDesc.remove(QStringLiteral("rdesc"));
    const auto box = RemoteDevice::saveRemoteDeviceWithDictionary(noDesc);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isNil(QStringLiteral("device_desc")));
    EXPECT_EQ(box->device_type(), QStringLiteral("1"));
    EXPECT_EQ(RemoteDevice::loadAllTV().size(), 1);
    EXPECT_EQ(RemoteDevice::saveRemoteDeviceWithDictionary(QJsonArray{}), nullptr);
}

TEST_F(RemoteDeviceTest, TheSameRecordTwiceGivesTwoRemotesWithTheirOwnKeys)
{
    const auto first = RemoteDevice::saveRemoteDeviceWithDictionary(record(QStringLiteral("1234")));
    const auto second = RemoteDevice::saveRemoteDeviceWithDictionary(record(QStringLiteral("1234")));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->localDevice_id().size(), 14);
    EXPECT_EQ(second->localDevice_id().size(), 14);
    EXPECT_NE(first->localDevice_id(), second->localDevice_id());
    EXPECT_EQ(RemoteDevice::loadAllTV().size(), 2);
    EXPECT_EQ(RemoteControlData::allKeysOfDevice(first->localDevice_id()).size(), 1);
    EXPECT_EQ(RemoteControlData::allKeysOfDevice(second->localDevice_id()).size(), 1);
}

TEST_F(RemoteDeviceTest, LocalIdsStayUniqueWhenManyRemotesAreMadeInOneSecond)
{
    QJsonArray records;
    for (int i = 0; i < 5; ++i)
        records << record(QString::number(i));
    ASSERT_TRUE(RemoteDevice::saveRemoteDeviceWithArray(records));
    // A row left by a deleted remote also keeps its id taken.
    const QString orphan = RemoteDevice::nextLocalDeviceId();
    RemoteControlData::saveDeviceControlData({{QStringLiteral("localDevice_id"), orphan}, {QStringLiteral("c_key"), QStringLiteral("ok")}});
    ASSERT_TRUE(RemoteDevice::saveRemoteDeviceWithArray(QJsonArray{record(QStringLiteral("late"))}));

    QSet<QString> ids;
    for (const auto& remote : RemoteDevice::loadAllTV())
        ids.insert(remote->localDevice_id());
    EXPECT_EQ(ids.size(), 6);
    EXPECT_FALSE(ids.contains(orphan));
}

TEST_F(RemoteDeviceTest, ArraysStopAtTheFirstBadRecordAndNamesNeedOnePerRecord)
{
    const QJsonArray three{record(QStringLiteral("a")), record(QStringLiteral("b")), record(QStringLiteral("c"))};
    EXPECT_TRUE(RemoteDevice::saveRemoteDeviceWithArray(three, {QStringLiteral("客厅"), QStringLiteral("卧室")}));
    auto remotes = RemoteDevice::loadAllTV();
    ASSERT_EQ(remotes.size(), 3);
    for (const auto& remote : remotes)
        EXPECT_TRUE(remote->show_name().isNull());

    EXPECT_TRUE(RemoteDevice::saveRemoteDeviceWithArray(QJsonArray{record(QStringLiteral("d")), record(QStringLiteral("e"))},
                                                        {QStringLiteral("客厅"), QStringLiteral("卧室")}));
    remotes = RemoteDevice::loadAllTV();
    ASSERT_EQ(remotes.size(), 5);
    EXPECT_EQ(remotes.at(3)->displayName(), QStringLiteral("客厅"));
    EXPECT_EQ(remotes.at(4)->displayName(), QStringLiteral("卧室"));

    EXPECT_FALSE(RemoteDevice::saveRemoteDeviceWithArray(QJsonArray{record(QStringLiteral("f")), 7, record(QStringLiteral("g"))}));
    EXPECT_EQ(RemoteDevice::loadAllTV().size(), 6);
    EXPECT_FALSE(RemoteDevice::saveRemoteDeviceWithArray(record(QStringLiteral("h"))));
    EXPECT_TRUE(RemoteDevice::saveRemoteDeviceWithArray(QJsonArray{}));
}

TEST_F(RemoteDeviceTest, ModulePagesAreAskedForByEnterIdAndStoredUnderTheLocalId)
{
    CXHostSettings::setAppIdProvider([] { return QStringLiteral("1001"); });
    const auto withBrand = RemoteDevice::saveRemoteDeviceWithDictionary(record(QStringLiteral("1234"), 1, QStringLiteral("B")));
    const auto noBrand = RemoteDevice::saveRemoteDeviceWithDictionary(record(QStringLiteral("99"), 1, QString()));
    ASSERT_TRUE(withBrand && noBrand);
    EXPECT_TRUE(noBrand->enterId().isNull());
    ASSERT_EQ(moduleRequests, QStringList{QStringLiteral("_rc@1@B@1234")});

    const QJsonArray modules{QJsonObject{{QStringLiteral("mod_id"), 7}, {QStringLiteral("mod_name"), QStringLiteral("pg_ctrl")},
                                         {QStringLiteral("mod_type"), 1}, {QStringLiteral("mod_order"), 2}}};
    moduleCompletions.first()(QJsonObject{{QStringLiteral("_rc@1@B@other"), modules}}, false);
    EXPECT_TRUE(CXModelConfigModel::modelsWithDeviceLocalId(withBrand->localDevice_id()).isEmpty());
    moduleCompletions.first()(QJsonObject{{QStringLiteral("_rc@1@B@1234"), modules}}, true);
    EXPECT_TRUE(CXModelConfigModel::modelsWithDeviceLocalId(withBrand->localDevice_id()).isEmpty());
    moduleCompletions.first()(QJsonObject{{QStringLiteral("_rc@1@B@1234"), modules}}, false);
    const auto pages = CXModelConfigModel::modelsWithDeviceLocalId(withBrand->localDevice_id());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages.first()->modName(), QStringLiteral("pg_ctrl"));
}

struct NameCase {
    const char* name;
    const char* showName; // nullptr: nil
    const char* brand;
    const char* model;
    const char* type;
    const char* expectedDisplayName;
    const char* expectedEnterId; // nullptr: none
};

void PrintTo(const NameCase& row, std::ostream* os)
{
    *os << row.name;
}

class RemoteNamesTest : public EngineStoreTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(RemoteNamesTest, DisplayNameAndEnterId)
{
    const NameCase& row = GetParam();
    auto remote = context().insert<RemoteDevice>();
    auto text = [](const char* value) { return value ? QString::fromUtf8(value) : QString(); };
    remote->setShow_name(text(row.showName));
    remote->setBrandName(text(row.brand));
    remote->setDevice_type(text(row.type));
    remote->setDevice_id(QStringLiteral("1234"));
    if (row.brand || row.model)
        remote->setDevice_name(QStringList{text(row.brand), text(row.model)}.join(QLatin1Char(' ')).trimmed());
    EXPECT_EQ(remote->displayName(), QString::fromUtf8(row.expectedDisplayName));
    EXPECT_EQ(remote->enterId(), text(row.expectedEnterId));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteNamesTest,
    ::testing::Values(NameCase{"ShowNameFirst", "客厅", "B", "M1", "1", "客厅", "_rc@1@B@1234"},
                      NameCase{"EmptyShowNameFallsToDeviceName", "", "B", "M1", "2", "B M1", "_rc@2@B@1234"},
                      NameCase{"NothingGivesUnnamed", nullptr, nullptr, nullptr, "2", "未命名", nullptr},
                      NameCase{"ChineseBrand", nullptr, "华视", nullptr, "2", "华视", "_rc@2@华视@1234"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

struct TypeCase {
    const char* name;
    const char* deviceType;
    const char* label;
};

void PrintTo(const TypeCase& row, std::ostream* os)
{
    *os << row.name;
}

class DeviceTypeNameTest : public EngineStoreTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(DeviceTypeNameTest, LabelOfTheNumber)
{
    auto remote = context().insert<RemoteDevice>();
    remote->setDevice_type(QString::fromUtf8(GetParam().deviceType));
    EXPECT_EQ(remote->deviceTypeName(), QString::fromUtf8(GetParam().label));
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceTypeNameTest,
                         ::testing::Values(TypeCase{"SetTopBox", "1", "机顶盒"}, TypeCase{"DVD", "3", "DVD"},
                                           TypeCase{"AirPurifier", "15", "空气净化器"},
                                           TypeCase{"Zero", "0", "自定义类型"}, TypeCase{"Nine", "9", "自定义类型"},
                                           TypeCase{"Sixteen", "16", "自定义类型"},
                                           TypeCase{"Negative", "-2", "自定义类型"},
                                           TypeCase{"NotANumber", "tv", "自定义类型"}),
                         [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

TEST_F(RemoteDeviceTest, SharedManagerKeepsTheFirstModelUrl)
{
    CXDBManager& first = CXDBManager::sharedDBManagerWithDBURL(QUrl(QStringLiteral("file:///a/CorVexTV.momd")));
    CXDBManager& second = CXDBManager::sharedDBManagerWithDBURL(QUrl(QStringLiteral("file:///b/Other.momd")));
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(&CXDBManager::sharedDBManager(), &first);
    EXPECT_EQ(first.dbURL(), QUrl(QStringLiteral("file:///a/CorVexTV.momd")));
}

TEST_F(RemoteDeviceTest, SeedingStoresTheDefaultRemotesOnlyForChineseAndAsksForTheirPages)
{
    StandInServer server;
    CodeLibraryOperations::install(server);
    ASSERT_TRUE(server.start());
    Configuration::instance().set(QString::fromLatin1(Configuration::kServerBaseUrl), server.baseUrl());
    RemoteDevice::setModuleRequest({}); // the real code library client

    AppInfo::instance().setPreferredLanguages({QStringLiteral("en-US"), QStringLiteral("zh-Hans-CN")});
    EXPECT_FALSE(RemoteDevice::initialDefaultRemoteDevices());
    EXPECT_TRUE(context().fetch<RemoteDevice>().isEmpty());

    AppInfo::instance().setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
    EXPECT_TRUE(RemoteDevice::initialDefaultRemoteDevices());
    const auto remotes = context().fetch<RemoteDevice>();
    ASSERT_EQ(remotes.size(), 3);
    QStringList enterIds;
    for (const auto& remote : remotes) {
        EXPECT_FALSE(RemoteControlData::allKeysOfDevice(remote->localDevice_id()).isEmpty());
        enterIds << remote->enterId();
    }
    ASSERT_TRUE(server.waitForRequests(3, 5000));
    EXPECT_TRUE(corvex::test::waitUntil([&] { return server.requestsFor(QStringLiteral("app_page_mod")).size() == 3; }));
    QStringList asked;
    for (const auto& request : server.requestsFor(QStringLiteral("app_page_mod")))
        asked << request.queryValue(QStringLiteral("enterid"));
    // The three requests run concurrently, so they may reach the server in any order.
    asked.sort();
    enterIds.sort();
    EXPECT_EQ(asked, enterIds);
    corvex::test::processEvents(50);
    server.stop();
}
