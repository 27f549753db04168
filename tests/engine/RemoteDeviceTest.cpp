/*
 * Tests RemoteDevice, a saved remote, together with its key rows and module pages. Every test runs
 * on the EngineStoreTest fixture, which supplies record(), the store path, the test context, a
 * second independent stack (otherStack) and the recorded module page requests and completions.
 * Remotes come from JSON records, one at a time or as an array. A save either stores the remote
 * with all its keys or leaves the file and the context as they were. The tests check how record
 * fields map to attributes, how local ids stay unique, how names and enterIds are formed, and that
 * page requests are keyed by enterId. The last test seeds the default remotes against a local
 * server and checks the page requests that arrive there.
 */
#include "engine/CXModelConfigModel.h"
#include "engine/RemoteControlData.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scheduler.h"
#include "server/CodeLibraryOperations.h"
#include "server/StandInServer.h"
#include "tests/engine/EngineStoreFixture.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// Runs one statement on the file through a separate connection named "raw". The inner block
// destroys the handle and the query before removeDatabase. A failed ASSERT returns from the helper
// early.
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

// The Scoped<CXDBManager> opens the file again, so the remote and its power code are read back
// from disk rather than from memory.
TEST_F(RemoteDeviceTest, StoreFileIsInTheDocumentsFolderAndRemotesSurviveAReopen)
{
    const auto saved = RemoteDevice::saveRemoteDeviceWithDictionary(record(QStringLiteral("1234")));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(QFileInfo::exists(storePath()));
    const QString localId = saved->localDevice_id();

    corvex::Scoped<CXDBManager> reopened(nullptr);
    const auto tvs = RemoteDevice::loadAllTV();
    ASSERT_EQ(tvs.size(), 1);
    EXPECT_EQ(tvs.first()->localDevice_id(), localId);
    EXPECT_EQ(RemoteControlData::remoteValueWithLocalRid(localId, QStringLiteral("power")),
              QStringLiteral("1,38000,342,171,21,21"));
}

// A remote inserted but not yet saved is invisible to the second stack. It appears there only
// after save().
TEST_F(RemoteDeviceTest, TheOtherStackSeesARemoteOnlyOnceItIsSaved)
{
    auto pending = context().insert<RemoteDevice>();
    pending->setLocalDevice_id(QStringLiteral("20260101000000"));
    auto other = otherStack();
    EXPECT_TRUE(other.context->fetch<RemoteDevice>().isEmpty());
    ASSERT_TRUE(pending->save());
    EXPECT_EQ(other.context->fetch<RemoteDevice>().size(), 1);
}

// The trigger aborts any insert of a key named 'boom', so the second record fails partway through.
// Nothing of it may remain, while the unsaved rename of the kept remote stays pending in the
// context. The next successful save then commits that rename together with the new remote. Key
// rows exist only for kept and good.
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
    // localDevice_id is built from this virtual wall start, which is why the expected id below is
    // a fixed fourteen-digit string.
    Scheduler::instance().setVirtualWallStart(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)).toMSecsSinceEpoch());
    QJsonObject dict = record(QStringLiteral("1234"), 2);
    // A null rdesc is stored as an empty, non-nil device_desc. A missing rdesc leaves it nil. The
    // number 2 is stored as the string "2". loadAllTV stays at 1 after the type "1" remote is
    // added, and input that is not an object saves nothing.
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

// Saving an identical record twice gives two remotes, each with its own fourteen-character id and
// its own key row.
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

// Six remotes made within the same second must still get six different ids. The late remote must
// also skip the id already used by a key row that has no remote.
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

// The names are applied only when there is one per record. Three records with two names are saved,
// but without any names. A single non-object element makes the whole array fail and leaves no
// pending changes. A bare object is refused, and an empty array succeeds.
TEST_F(RemoteDeviceTest, AnArrayWithABadRecordStoresNoneOfItAndNamesNeedOnePerRecord)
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
    EXPECT_EQ(RemoteDevice::loadAllTV().size(), 5);
    EXPECT_FALSE(context().hasChanges());
    EXPECT_FALSE(RemoteDevice::saveRemoteDeviceWithArray(record(QStringLiteral("h"))));
    EXPECT_TRUE(RemoteDevice::saveRemoteDeviceWithArray(QJsonArray{}));
}

TEST_F(RemoteDeviceTest, AnImportTheStoreRefusesHalfwayKeepsNoneOfItsRemotesAndAsksForNoPages)
{
    // The Scoped CXHostSettings is what lets page requests go out (compare the moduleRequests
    // counts below). The record stored first gives the import a remote to keep.
    corvex::Scoped<CXHostSettings> host(std::make_shared<CXHostSettings>([] { return QStringLiteral("1001"); }));
    ASSERT_TRUE(RemoteDevice::saveRemoteDeviceWithDictionary(record(QStringLiteral("1"))));
    moduleRequests.clear();
    // The second remote's row is refused, as a full disk or a store held by another program would.
    rawSql(storePath(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON RemoteDevice WHEN NEW.device_id = 'second' "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    EXPECT_FALSE(RemoteDevice::saveRemoteDeviceWithArray(QJsonArray{record(QStringLiteral("first")), record(QStringLiteral("second"))},
                                                         {QStringLiteral("客厅电视"), QStringLiteral("卧室电视")}));

    auto other = otherStack();
    EXPECT_EQ(other.context->fetch<RemoteDevice>().size(), 1);
    EXPECT_EQ(other.context->fetch<RemoteControlData>().size(), 1);
    EXPECT_EQ(RemoteDevice::loadAllTV().size(), 1);
    EXPECT_FALSE(context().hasChanges());
    EXPECT_TRUE(moduleRequests.isEmpty());

    // Once the store takes it, the whole import is there, each remote with its name and keys.
    rawSql(storePath(), QStringLiteral("DROP TRIGGER refuse"));
    ASSERT_TRUE(RemoteDevice::saveRemoteDeviceWithArray(QJsonArray{record(QStringLiteral("first")), record(QStringLiteral("second"))},
                                                        {QStringLiteral("客厅电视"), QStringLiteral("卧室电视")}));
    // Sorted by device_id in ascending order: "1" comes before "first", which comes before
    // "second", because the digit sorts before the letters. That gives indexes 1 and 2 for the
    // imported pair.
    const auto remotes = other.context->fetch<RemoteDevice>({}, {{QStringLiteral("device_id"), true}});
    ASSERT_EQ(remotes.size(), 3);
    EXPECT_EQ(remotes.at(1)->show_name(), QStringLiteral("客厅电视"));
    EXPECT_EQ(remotes.at(2)->show_name(), QStringLiteral("卧室电视"));
    EXPECT_EQ(other.context->fetch<RemoteControlData>().size(), 3);
    EXPECT_EQ(moduleRequests.size(), 2);
}

// The enterId has the form _rc@type@brand@device_id. A record without a brand gets a null enterId
// and sends no request. A completion whose key is a different enterId is ignored. So is one whose
// second argument is true. Only the matching key with false stores the pages, under the remote's
// local id.
TEST_F(RemoteDeviceTest, ModulePagesAreAskedForByEnterIdAndStoredUnderTheLocalId)
{
    corvex::Scoped<CXHostSettings> host(std::make_shared<CXHostSettings>([] { return QStringLiteral("1001"); }));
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

// A value of the saved record: absent, or a JSON value.
struct Field {
    bool present = false;
    QJsonValue value;
};

Field absent()
{
    return {};
}

Field given(const QJsonValue& value)
{
    return {true, value};
}

// expectedDeviceName is the stored device_name. expectedDisplayName adds the user's name when
// there is one and a fallback when both names are empty.
struct NameCase {
    const char* name;
    const char* showName; // nullptr: saved without a name of the user's
    Field brand;
    Field model;
    const char* type;
    const char* expectedDeviceName;
    const char* expectedDisplayName;
    const char* expectedEnterId; // nullptr: none
};

void PrintTo(const NameCase& row, std::ostream* os)
{
    *os << row.name;
}

class RemoteNamesTest : public EngineStoreTest, public ::testing::WithParamInterface<NameCase> {};

// Saved the way a remote from the code library is saved, then read back from the file.
TEST_P(RemoteNamesTest, SavedRemoteNamesItselfByBrandBlankModel)
{
    const NameCase& row = GetParam();
    // The brand argument is left empty and rmodel is removed, so the "name" and "rmodel" fields
    // come only from the case.
    QJsonObject dict = record(QStringLiteral("1234"), QString::fromUtf8(row.type), QString());
    dict.remove(QStringLiteral("rmodel"));
    if (row.brand.present)
        dict.insert(QStringLiteral("name"), row.brand.value);
    if (row.model.present)
        dict.insert(QStringLiteral("rmodel"), row.model.value);
    if (row.showName)
        ASSERT_TRUE(RemoteDevice::saveRemoteDeviceWithArray(QJsonArray{dict}, {QString::fromUtf8(row.showName)}));
    else
        ASSERT_TRUE(RemoteDevice::saveRemoteDeviceWithDictionary(dict));

    // The values are checked after a reopen, so they must have been saved to the file.
    corvex::Scoped<CXDBManager> reopened(nullptr);
    const auto remotes = context().fetch<RemoteDevice>();
    ASSERT_EQ(remotes.size(), 1);
    const auto& remote = remotes.first();
    EXPECT_EQ(remote->device_name(), QString::fromUtf8(row.expectedDeviceName));
    EXPECT_EQ(remote->displayName(), QString::fromUtf8(row.expectedDisplayName));
    EXPECT_EQ(remote->enterId(), row.expectedEnterId ? QString::fromUtf8(row.expectedEnterId) : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteNamesTest,
    ::testing::Values(
        NameCase{"BrandAndModel", nullptr, given(QStringLiteral("B")), given(QStringLiteral("M1")), "2", "B M1", "B M1", "_rc@2@B@1234"},
        NameCase{"EmptyModelKeepsTheBlank", nullptr, given(QStringLiteral("B")), given(QString()), "1", "B ", "B ", "_rc@1@B@1234"},
        NameCase{"NumericModel", nullptr, given(QStringLiteral("B")), given(42), "2", "B 42", "B 42", "_rc@2@B@1234"},
        NameCase{"ShowNameFirst", "客厅", given(QStringLiteral("B")), given(QStringLiteral("M1")), "1", "B M1", "客厅", "_rc@1@B@1234"},
        NameCase{"ChineseBrandWithoutModel", nullptr, given(QStringLiteral("华视")), absent(), "2", "华视", "华视", "_rc@2@华视@1234"},
        NameCase{"ModelWithoutBrand", nullptr, absent(), given(QStringLiteral("M1")), "2", "M1", "M1", nullptr},
        NameCase{"NullBrandCountsAsMissing", nullptr, given(QJsonValue::Null), given(QStringLiteral("M1")), "2", "M1", "M1", nullptr},
        NameCase{"NeitherGivesUnnamed", nullptr, absent(), absent(), "2", "", "未命名", nullptr}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// label is the deviceTypeName() expected for the device_type string.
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

// Types 1, 3 and 15 have their own labels. Types 0, 9, 16, -2 and a non-numeric string all share
// the custom-type label.
INSTANTIATE_TEST_SUITE_P(Cases, DeviceTypeNameTest,
                         ::testing::Values(TypeCase{"SetTopBox", "1", "机顶盒"}, TypeCase{"DVD", "3", "DVD"},
                                           TypeCase{"AirPurifier", "15", "空气净化器"},
                                           TypeCase{"Zero", "0", "自定义类型"}, TypeCase{"Nine", "9", "自定义类型"},
                                           TypeCase{"Sixteen", "16", "自定义类型"},
                                           TypeCase{"Negative", "-2", "自定义类型"},
                                           TypeCase{"NotANumber", "tv", "自定义类型"}),
                         [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

// The first URL wins: a second call with another URL returns the same manager and keeps the first
// URL.
TEST_F(RemoteDeviceTest, SharedManagerKeepsTheFirstModelUrl)
{
    CXDBManager& first = CXDBManager::sharedDBManagerWithDBURL(QUrl(QStringLiteral("file:///a/CorVexTV.momd")));
    CXDBManager& second = CXDBManager::sharedDBManagerWithDBURL(QUrl(QStringLiteral("file:///b/Other.momd")));
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(&CXDBManager::sharedDBManager(), &first);
    EXPECT_EQ(first.dbURL(), QUrl(QStringLiteral("file:///a/CorVexTV.momd")));
}

// Seeding runs only when Chinese comes first in the preferred languages. With English first,
// nothing is stored. With Chinese first, three remotes are stored, each with keys, and each
// enterId is asked for its pages. Only requests that carry an authorization header are counted,
// and both lists are sorted before they are compared. processEvents(50) lets the replies still in
// flight finish before the server stops.
TEST_F(RemoteDeviceTest, SeedingStoresTheDefaultRemotesOnlyForChineseAndAsksForTheirPages)
{
    StandInServer server;
    CodeLibraryOperations::install(server);
    ASSERT_TRUE(server.start());
    Configuration::instance().set(QString::fromLatin1(Configuration::kServerBaseUrl), server.baseUrl());
    corvex::Scoped<ModulePageRequest> realClient(nullptr); // the real code library client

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
    // The requests the server answered: those that came with the credential (the challenges
    // are answered on the main thread, so the event loop keeps running while waiting).
    const auto answered = [&server] {
        QList<StandInRequest> withCredential;
        for (const auto& request : server.requestsFor(QStringLiteral("app_page_mod"))) {
            if (!request.header("authorization").isEmpty())
                withCredential.append(request);
        }
        return withCredential;
    };
    EXPECT_TRUE(corvex::test::waitUntil([&] { return answered().size() == 3; }));
    QStringList asked;
    for (const auto& request : answered())
        asked << request.queryValue(QStringLiteral("enterid"));
    // The three requests run concurrently, so they may reach the server in any order.
    asked.sort();
    enterIds.sort();
    EXPECT_EQ(asked, enterIds);
    corvex::test::processEvents(50);
    server.stop();
}
