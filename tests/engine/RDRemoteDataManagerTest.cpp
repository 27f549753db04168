/*
 * Tests RDRemoteDataManager's key table. The shared instance must have a table.
 * getTestViewDatasForKey removes every "_r" from the key and returns that key's entry: a name, a
 * non-empty image and two tip strings that each contain "%@". An unknown key or an empty key gives
 * an empty map. Managers built from a missing path or from a truncated plist have no entries.
 */
#include "engine/RDRemoteDataManager.h"
#include "platform/core/AppInfo.h"
#include "tests/support/TestSupport.h"

#include <QFile>

namespace {

using corvex::test::AppTest;

class RDRemoteDataManagerTest : public AppTest {};

struct KeyCase {
    const char* name;
    const char* key;
    // nullptr marks a key for which the lookup must return an empty map.
    const char* entryName; // nullptr: no entry
};

class TestKeyLookup : public ::testing::TestWithParam<KeyCase> {};

// The tips must keep the "%@" placeholder, so that the wizard can put the device type's name into
// them.
TEST_P(TestKeyLookup, FindsTheEntryOfTheKeyWithoutItsAlternateMarks)
{
    const RDRemoteDataManager& table = RDRemoteDataManager::sharedInstance();
    ASSERT_TRUE(table.hasTable());
    const QVariantMap entry = table.getTestViewDatasForKey(QString::fromUtf8(GetParam().key));
    if (GetParam().entryName == nullptr) {
        EXPECT_TRUE(entry.isEmpty());
        return;
    }
    EXPECT_EQ(entry.value(QStringLiteral("name")).toString(), QString::fromUtf8(GetParam().entryName));
    EXPECT_FALSE(entry.value(QStringLiteral("image")).toString().isEmpty());
    // The wizard puts the device type's name into the instruction.
    EXPECT_TRUE(entry.value(QStringLiteral("tips_clicked")).toString().contains(QStringLiteral("%@")));
    EXPECT_TRUE(entry.value(QStringLiteral("tips_longPressed")).toString().contains(QStringLiteral("%@")));
}

// The "power_r" and "po_rwer" cases both reduce to "power" and must find the same entry as the
// plain key.
INSTANTIATE_TEST_SUITE_P(
    Resource, TestKeyLookup,
    ::testing::Values(KeyCase{"plain", "power", "电源键"},
                      KeyCase{"alternate", "power_r", "电源键"},
                      // Every "_r" goes, not only a final one.
                      KeyCase{"inner_mark", "po_rwer", "电源键"},
                      KeyCase{"air_conditioner_second_key", "poweroff", "关机键"},
                      KeyCase{"camera", "shutter", "快门键"},
                      KeyCase{"air_conditioner_first_key", "ar26", "制冷26度"},
                      KeyCase{"unknown", "home", nullptr},
                      KeyCase{"empty", "", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file leaves hasTable() false. A file cut off inside its first dict must give no
// entries rather than a partial table.
TEST_F(RDRemoteDataManagerTest, MissingOrBrokenFileGivesNoEntries)
{
    const RDRemoteDataManager missing(dataRoot() + QStringLiteral("/none.plist"));
    EXPECT_FALSE(missing.hasTable());
    EXPECT_TRUE(missing.getTestViewDatasForKey(QStringLiteral("power")).isEmpty());

    const QString broken = dataRoot() + QStringLiteral("/broken.plist");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<plist><dict><key>power</key>");
    file.close();
    EXPECT_TRUE(RDRemoteDataManager(broken).getTestViewDatasForKey(QStringLiteral("power")).isEmpty());
}

} // namespace
