#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "platform/core/UserDefaults.h"
#include "tests/support/TestSupport.h"

class UserDefaultsTest : public corvex::test::AppTest {
protected:
    QString path() const { return dataRoot() + "/prefs.defaults"; }
};

TEST_F(UserDefaultsTest, ValuesWrittenByOneInstanceAreReadBackByANewOne)
{
    {
        UserDefaults d(path());
        d.setBool(true, "IsVibrateEnbable");
        d.setInteger(1200, "RCIntervalKey");
        d.setFloat(1.5f, "SystemTimeKey");
        d.setString("中文", "ProviderInfoKey");
        d.setData(QByteArray("\x00\x01\xff", 3), "UserKey");
        d.setObject(QVariantList{1, "two"}, "list");
        d.setObject(QVariantMap{{"provider", "歌华"}, {"area_id", 12}}, "dict");
        EXPECT_TRUE(d.synchronize());
    }
    UserDefaults again(path());
    EXPECT_TRUE(again.boolForKey("IsVibrateEnbable"));
    EXPECT_EQ(again.integerForKey("RCIntervalKey"), 1200);
    EXPECT_FLOAT_EQ(again.floatForKey("SystemTimeKey"), 1.5f);
    EXPECT_EQ(again.stringForKey("ProviderInfoKey"), QString("中文"));
    EXPECT_EQ(again.dataForKey("UserKey"), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(again.arrayForKey("list"), (QVariantList{1, "two"}));
    EXPECT_EQ(again.dictionaryForKey("dict").value("provider").toString(), QString("歌华"));
}

TEST_F(UserDefaultsTest, FileIsReadableByItsOwnerOnly)
{
    UserDefaults d(path());
    d.setString("token", "UserKey");
    ASSERT_TRUE(d.synchronize());
    const auto perms = QFileInfo(path()).permissions();
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    EXPECT_TRUE(perms & QFileDevice::WriteOwner);
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

TEST_F(UserDefaultsTest, MissingValuesReadAsFalseZeroAndNothing)
{
    UserDefaults d(path());
    EXPECT_FALSE(d.boolForKey("absent"));
    EXPECT_EQ(d.integerForKey("absent"), 0);
    EXPECT_EQ(d.floatForKey("absent"), 0.0f);
    EXPECT_TRUE(d.stringForKey("absent").isNull());
    EXPECT_TRUE(d.dictionaryForKey("absent").isEmpty());
}

TEST_F(UserDefaultsTest, RemoveAndWrongTypes)
{
    UserDefaults d(path());
    d.setString("x", "k");
    d.removeObjectForKey("k");
    EXPECT_FALSE(d.contains("k"));
    d.setObject(QVariantMap{{"a", 1}}, "map");
    EXPECT_TRUE(d.stringForKey("map").isNull());
    EXPECT_TRUE(d.arrayForKey("map").isEmpty());
    d.setString("3", "n");
    EXPECT_EQ(d.integerForKey("n"), 3);
}

TEST_F(UserDefaultsTest, ChangesReachTheFileWithoutSynchronize)
{
    {
        UserDefaults d(path());
        d.setBool(true, "HasLaunchedOnce");
    }
    EXPECT_TRUE(UserDefaults(path()).boolForKey("HasLaunchedOnce"));
}

TEST_F(UserDefaultsTest, CorruptFileStartsEmpty)
{
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a defaults file");
    f.close();
    UserDefaults d(path());
    EXPECT_TRUE(d.allKeys().isEmpty());
}

TEST_F(UserDefaultsTest, StandardDefaultsLiveInTheDataRoot)
{
    auto& d = UserDefaults::standardUserDefaults();
    EXPECT_TRUE(d.filePath().startsWith(dataRoot()));
}
