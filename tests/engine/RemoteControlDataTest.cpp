/*
 * Tests RemoteControlData, the rows that map a remote's local id and key name to an IR code, on
 * the EngineStoreTest fixture's store file. The lookup cases store rows, then check the code found
 * for each press, including the alternate "_r" code on odd presses. Other tests look at how
 * CXDBManager treats a read-only file, a file written by a newer version, an unreadable file, a
 * file damaged after an unclean end and a path that cannot be opened. In each case the problem
 * must be posted once through kStoreProblemNotification. A Scoped<CXDBManager>{nullptr} block
 * opens the file again as the next start of the app would. otherStack() reads the file through a
 * second context, independent of the one under test.
 */
#include "engine/RemoteControlData.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Scoped.h"
#include "tests/engine/EngineStoreFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// Two local remote ids in the fourteen-digit form that local ids take.
const QString kRemote = QStringLiteral("20260305140709");
const QString kOther = QStringLiteral("20260305140710");

// Each call adds a new row, even for a key the remote already has. That is how the lookup and
// update tests get duplicate keys.
void storeKey(const QString& localId, const QString& key, const QString& code)
{
    RemoteControlData::saveDeviceControlData(
        {{QStringLiteral("localDevice_id"), localId}, {QStringLiteral("c_key"), key}, {QStringLiteral("c_value"), code}});
}

} // namespace

// rows are stored in list order, so the last duplicate is the one stored last. expected has one
// entry per press.
struct LookupCase {
    const char* name;
    QList<QPair<QString, QString>> rows; // key, code; in the order stored
    QString key;
    QList<bool> presses; // the panel's odd-press flag, press by press
    QStringList expected; // "" for no code
};

// gtest then prints only the case's name instead of dumping the whole struct.
void PrintTo(const LookupCase& row, std::ostream* os)
{
    *os << row.name;
}

class KeyLookupTest : public EngineStoreTest, public ::testing::WithParamInterface<LookupCase> {};

// A row with the same key under kOther checks that lookups stay within kRemote.
TEST_P(KeyLookupTest, PressesFindTheirCodes)
{
    for (const auto& [key, code] : GetParam().rows)
        storeKey(kRemote, key, code);
    storeKey(kOther, GetParam().key, QStringLiteral("other remote"));
    QStringList found;
    for (bool odd : GetParam().presses) {
        const QString code = RemoteControlData::cx_remoteValueWithLocalRid(kRemote, GetParam().key, odd);
        // A null result becomes "", so expected can write "" for "no code".
        found << (code.isNull() ? QString(QLatin1String("")) : code);
    }
    EXPECT_EQ(found, GetParam().expected);
}

// ToggleKeyAlternates gives power on even presses and power_r on odd ones. OnlyTheAlternateStored
// gives nothing on the even press, because there is no fallback to the "_r" row. Among duplicates,
// the row stored last is the one found.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyLookupTest,
    ::testing::Values(
        LookupCase{"ToggleKeyAlternates", {{"power", "P"}, {"power_r", "R"}}, "power", {false, true, false}, {"P", "R", "P"}},
        LookupCase{"WithoutAlternateAlwaysTheOneCode", {{"power", "P"}}, "power", {false, true}, {"P", "P"}},
        LookupCase{"AlternateNameLookedUpUnchanged", {{"power", "P"}, {"power_r", "R"}}, "power_r", {false, true}, {"R", "R"}},
        LookupCase{"OnlyTheAlternateStored", {{"power_r", "R"}}, "power", {false, true}, {"", "R"}},
        LookupCase{"TheOneStoredLastWins", {{"power", "A"}, {"power", "B"}}, "power", {false, true}, {"B", "B"}},
        LookupCase{"NoRowsNoCode", {}, "power", {false, true}, {"", ""}}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

using RemoteControlDataTest = EngineStoreTest;

// After a start on a read-only file, reads still work and both updates fail. Even so, only one
// problem message is posted.
TEST_F(RemoteControlDataTest, OnAReadOnlyStoreKeysStayReadableAndASaveFailsWithOneMessage)
{
    ASSERT_TRUE(RemoteControlData::updateRemoteValueWithLocalRid(kRemote, QStringLiteral("power"), QStringLiteral("A")));
    // The write permission is given back at the end, so the file is writable again after the test.
    ASSERT_TRUE(QFile::setPermissions(storePath(), QFile::ReadOwner));
    {
        // The next start of the app, on the file made read-only.
        corvex::Scoped<CXDBManager> restarted{nullptr};
        QStringList messages;
        NotificationCenter::defaultCenter().addObserver(
            nullptr, QLatin1String(CXDBManager::kStoreProblemNotification),
            [&](const Notification& note) { messages << note.object.toString(); });
        EXPECT_EQ(RemoteControlData::remoteValueWithLocalRid(kRemote, QStringLiteral("power")), QStringLiteral("A"));
        EXPECT_FALSE(RemoteControlData::updateRemoteValueWithLocalRid(kRemote, QStringLiteral("power"), QStringLiteral("B")));
        EXPECT_FALSE(RemoteControlData::updateRemoteValueWithLocalRid(kRemote, QStringLiteral("mute"), QStringLiteral("M")));
        EXPECT_EQ(RemoteControlData::remoteValueWithLocalRid(kRemote, QStringLiteral("power")), QStringLiteral("A"));
        EXPECT_TRUE(RemoteControlData::remoteValueWithLocalRid(kRemote, QStringLiteral("mute")).isNull());
        EXPECT_EQ(messages.size(), 1);
    }
    ASSERT_TRUE(QFile::setPermissions(storePath(), QFile::ReadOwner | QFile::WriteOwner));
}

// A newer version of the app added a column it requires filled: this one reads the keys, writes
// nothing (not a byte of the file) and says why once.
TEST_F(RemoteControlDataTest, AStoreANewerVersionWroteIsReadNotWrittenAndToldOnce)
{
    ASSERT_TRUE(RemoteControlData::updateRemoteValueWithLocalRid(kRemote, QStringLiteral("power"), QStringLiteral("A")));
    {
        QSqlDatabase newer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
        newer.setDatabaseName(storePath());
        ASSERT_TRUE(newer.open());
        QSqlQuery query(newer);
        ASSERT_TRUE(query.exec(QStringLiteral("ALTER TABLE \"RemoteControlData\" ADD COLUMN \"slot\" INTEGER NOT NULL DEFAULT 1")));
        // The checkpoint moves everything in the write-ahead log into the main file, so before
        // holds the complete content.
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    }
    // removeDatabase comes after the block, once the QSqlDatabase and QSqlQuery that use the
    // connection are destroyed.
    QSqlDatabase::removeDatabase(QStringLiteral("newer"));
    // Reads the whole file, or gives an empty array when it cannot be opened.
    const auto bytes = [this] {
        QFile file(storePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    {
        const corvex::Scoped<CXDBManager> restarted{nullptr};
        QStringList messages;
        NotificationCenter::defaultCenter().addObserver(nullptr, QLatin1String(CXDBManager::kStoreProblemNotification),
                                                        [&](const Notification& note) { messages << note.object.toString(); });
        EXPECT_EQ(RemoteControlData::remoteValueWithLocalRid(kRemote, QStringLiteral("power")), QStringLiteral("A"));
        EXPECT_FALSE(RemoteControlData::updateRemoteValueWithLocalRid(kRemote, QStringLiteral("mute"), QStringLiteral("M")));
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(CXDBManager::kNewerStoreMessage)});
    }
    EXPECT_EQ(bytes(), before) << "this version wrote a newer version's store";
}

// 8192 bytes of one repeated value do not form a database file. The store must move the file aside
// under a "*.broken-*" name at its full size, start a fresh file that takes the new key, and
// report the problem once.
TEST_F(RemoteControlDataTest, ABrokenStoreIsKeptAsideAndAFreshOneTakesTheKeys)
{
    QDir().mkpath(QFileInfo(storePath()).path());
    {
        QFile file(storePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, '\x5a'));
    }
    QStringList messages;
    NotificationCenter::defaultCenter().addObserver(nullptr, QLatin1String(CXDBManager::kStoreProblemNotification),
                                                    [&](const Notification& note) { messages << note.object.toString(); });
    EXPECT_TRUE(RemoteControlData::updateRemoteValueWithLocalRid(kRemote, QStringLiteral("power"), QStringLiteral("A")));
    EXPECT_EQ(RemoteControlData::remoteValueWithLocalRid(kRemote, QStringLiteral("power")), QStringLiteral("A"));
    EXPECT_EQ(messages.size(), 1);
    const QStringList aside = QDir(QFileInfo(storePath()).path()).entryList({QStringLiteral("*.broken-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(QFileInfo(QFileInfo(storePath()).path() + QLatin1Char('/') + aside.first()).size(), 8192);
}

// 2000 long codes make the file large enough that its middle pages hold only key rows. Overwriting
// two pages there damages some keys but not the first one. The "-open" marker left behind says the
// last run never closed the store. The next open must rebuild the store, keep what it can read
// (more than 0 keys, fewer than 2000), set one copy aside and report once.
TEST_F(RemoteControlDataTest, AStoreDamagedInsideAfterAnUncleanEndIsToldOnceAndKeepsWhatCanBeRead)
{
    const QString code = QStringLiteral("1,38000,342,171,21,21,21,64,21,21,21,64,21,21,21,64,21,21,21,64");
    constexpr int kKeys = 2000;
    {
        // The last run: enough keys for the file to have pages in the middle that hold only keys.
        corvex::Scoped<CXDBManager> lastRun{nullptr};
        ManagedObjectContext& keys = context();
        for (int i = 0; i < kKeys; ++i) {
            auto row = keys.insert<RemoteControlData>();
            row->setLocalDevice_id(kRemote);
            // Keys run key0000 to key1999, zero-padded to four digits so they keep their insertion
            // order.
            row->setC_key(QStringLiteral("key%1").arg(i, 4, 10, QLatin1Char('0')));
            row->setC_value(code);
        }
        ASSERT_TRUE(keys.save());
    }
    {
        // It ended without closing its store (its marker stayed), and the file took a hit.
        QFile file(storePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The offset is half the file size rounded down to a 4096-byte boundary. For example, a
        // 1,000,000-byte file gives 500000/4096 = 122, so the write starts at 122 × 4096 = 499712.
        ASSERT_TRUE(file.seek((file.size() / 2 / 4096) * 4096));
        file.write(QByteArray(8192, '\x5a'));
        QFile marker(storePath() + QStringLiteral("-open"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    QStringList messages;
    NotificationCenter::defaultCenter().addObserver(nullptr, QLatin1String(CXDBManager::kStoreProblemNotification),
                                                    [&](const Notification& note) { messages << note.object.toString(); });
    EXPECT_EQ(RemoteControlData::remoteValueWithLocalRid(kRemote, QStringLiteral("key0000")), code);
    EXPECT_EQ(messages, QStringList{QString::fromUtf8(CXDBManager::kStoreRebuiltMessage)});
    const auto kept = RemoteControlData::allKeysOfDevice(kRemote).size();
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, kKeys);
    EXPECT_TRUE(RemoteControlData::updateRemoteValueWithLocalRid(kRemote, QStringLiteral("power"), QStringLiteral("A")));
    EXPECT_EQ(QDir(QFileInfo(storePath()).path()).entryList({QStringLiteral("*.broken-*")}, QDir::Files).size(), 1);
    EXPECT_EQ(messages.size(), 1);
}

// A directory cannot be opened as the store. The update fails, the lookup returns null, one
// message is posted, and the directory is neither moved nor removed.
TEST_F(RemoteControlDataTest, AStoreThatCannotBeOpenedIsToldOnceAndNothingIsKept)
{
    // Something that is no file stands where the store should be.
    ASSERT_TRUE(QDir().mkpath(storePath()));
    QStringList messages;
    NotificationCenter::defaultCenter().addObserver(nullptr, QLatin1String(CXDBManager::kStoreProblemNotification),
                                                    [&](const Notification& note) { messages << note.object.toString(); });
    EXPECT_FALSE(RemoteControlData::updateRemoteValueWithLocalRid(kRemote, QStringLiteral("power"), QStringLiteral("A")));
    EXPECT_TRUE(RemoteControlData::remoteValueWithLocalRid(kRemote, QStringLiteral("power")).isNull());
    EXPECT_EQ(messages, QStringList{QStringLiteral("遥控器数据文件无法打开：遥控器和设置都无法保存。")});
    EXPECT_TRUE(QFileInfo(storePath()).isDir());
}

// With duplicate power rows A then B, the update changes B, the row stored last, and leaves A
// alone.
TEST_F(RemoteControlDataTest, AnUpdateChangesOnlyTheRowStoredLast)
{
    storeKey(kRemote, QStringLiteral("power"), QStringLiteral("A"));
    storeKey(kRemote, QStringLiteral("power"), QStringLiteral("B"));
    RemoteControlData::updateRemoteValueWithLocalRid(kRemote, QStringLiteral("power"), QStringLiteral("C"));
    QStringList codes;
    for (const auto& row : otherStack().context->fetch<RemoteControlData>())
        codes << row->c_value();
    EXPECT_EQ(codes, (QStringList{"A", "C"}));
}

// A null code and an empty code both insert nothing. The first non-empty code inserts a single row
// with its key, code and remote id, and with key_name left unset.
TEST_F(RemoteControlDataTest, AnUpdateOfANewKeyInsertsItOnlyWithACode)
{
    RemoteControlData::updateRemoteValueWithLocalRid(kRemote, QStringLiteral("avtvpower"), QString());
    RemoteControlData::updateRemoteValueWithLocalRid(kRemote, QStringLiteral("avtvsource"), QStringLiteral(""));
    EXPECT_TRUE(RemoteControlData::allKeysOfDevice(kRemote).isEmpty());

    RemoteControlData::updateRemoteValueWithLocalRid(kRemote, QStringLiteral("avtvpower"), QStringLiteral("1,38000,5,5"));
    const auto rows = otherStack().context->fetch<RemoteControlData>();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()->c_key(), QStringLiteral("avtvpower"));
    EXPECT_EQ(rows.first()->c_value(), QStringLiteral("1,38000,5,5"));
    EXPECT_EQ(rows.first()->localDevice_id(), kRemote);
    EXPECT_TRUE(rows.first()->isNil(QStringLiteral("key_name")));
}

// Through RemoteDevice, each object in the key map becomes one row: src fills c_value, kn fills
// key_name and short fills c_short. An entry that is not an object is skipped. device_id is stored
// as an empty string rather than left nil.
TEST_F(RemoteControlDataTest, KeyMapEntriesBecomeRowsOfTheRemote)
{
    const QJsonObject keys{
        {QStringLiteral("vol+"), QJsonObject{{QStringLiteral("src"), QStringLiteral("1,38000,9,9")},
                                             {QStringLiteral("kn"), QStringLiteral("音量+")},
                                             {QStringLiteral("short"), QStringLiteral("0402")}}},
        {QStringLiteral("broken"), QStringLiteral("not an entry")}};
    const auto remote = RemoteDevice::saveRemoteDeviceWithDictionary(record(QStringLiteral("1"), 2, QStringLiteral("B"), keys));
    ASSERT_TRUE(remote);
    const auto rows = RemoteControlData::allKeysOfDevice(remote->localDevice_id());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()->c_key(), QStringLiteral("vol+"));
    EXPECT_EQ(rows.first()->key_name(), QStringLiteral("音量+"));
    EXPECT_EQ(rows.first()->c_short(), QStringLiteral("0402"));
    EXPECT_EQ(rows.first()->device_id(), QString(QLatin1String("")));
    EXPECT_FALSE(rows.first()->isNil(QStringLiteral("device_id")));
}

// Deleting by local id removes only kRemote's rows. kOther's power row remains and can still be
// read.
TEST_F(RemoteControlDataTest, DeletingARemotesKeysLeavesOtherRemotesAlone)
{
    storeKey(kRemote, QStringLiteral("power"), QStringLiteral("P"));
    storeKey(kRemote, QStringLiteral("mute"), QStringLiteral("M"));
    storeKey(kOther, QStringLiteral("power"), QStringLiteral("Q"));
    EXPECT_TRUE(RemoteControlData::deleteRemoteDatasWithLocalRid(kRemote));
    EXPECT_TRUE(RemoteControlData::allKeysOfDevice(kRemote).isEmpty());
    EXPECT_EQ(otherStack().context->fetch<RemoteControlData>().size(), 1);
    EXPECT_EQ(RemoteControlData::remoteValueWithLocalRid(kOther, QStringLiteral("power")), QStringLiteral("Q"));
}
