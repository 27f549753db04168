/*
 * Tests how AppConfigure's static getters build the app's settings. The edition (channel, app id,
 * vtype and the table fields) comes from the bundle identifier and the resources path set on
 * AppInfo. The operator, the city, the partner app id, the first launch and the time offset come
 * from keys in the standard UserDefaults. Every test gets its own scoped LaunchState, so each one
 * starts as a first launch. The parameterised SaveProvider cases drive
 * ProviderHelper::saveProvider and check whether it writes, keeps or removes the partner app id
 * under AppIDKey.
 */
#include "helpers/AppConfigure.h"
#include "helpers/LaunchState.h"
#include "helpers/ProviderHelper.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Scoped.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

class AppConfigureTest : public corvex::test::AppTest {
protected:
    // This is the same store the getters read, so a value written here is what the next getter
    // call answers from.
    static UserDefaults& defaults() { return UserDefaults::standardUserDefaults(); }

    // Because a fresh LaunchState is made for each test, the first firstLaunch() call in every
    // test answers true.
    corvex::Scoped<LaunchState> launch;
};

// Holds a bundle identifier and the channel, app id and vtype that identifier must yield.
struct EditionCase {
    const char* name;
    const char* bundle;
    const char* channel;
    const char* appid; // "" when the edition has no entry
    const char* vtype;
};

class Edition : public AppConfigureTest, public ::testing::WithParamInterface<EditionCase> {};

TEST_P(Edition, ComesFromTheBundleIdentifier)
{
    AppInfo::instance().setBundleIdentifier(QString::fromLatin1(GetParam().bundle));
    EXPECT_EQ(AppConfigure::distChannel(), QString::fromLatin1(GetParam().channel));
    EXPECT_EQ(AppConfigure::appid(), QString::fromLatin1(GetParam().appid));
    EXPECT_EQ(AppConfigure::vtype(), QString::fromLatin1(GetParam().vtype));
}

// An identifier with no entry still gets the AppStore channel, but its app id and vtype come back
// empty.
INSTANTIATE_TEST_SUITE_P(
    Bundles, Edition,
    ::testing::Values(EditionCase{"store", "com.corvex.tv", "AppStore", "cxtv", "standard"},
                      // Enterprise builds read the entry of the identifier without ".ent".
                      EditionCase{"enterprise", "com.corvex.ent.tv", "Enterprise", "cxtv", "standard"},
                      EditionCase{"partner", "com.corvex.tv.partner", "AppStore", "cxpartner", "business"},
                      // ".ent" without the dot after it is not an enterprise build, but is removed for the lookup.
                      EditionCase{"ent_suffix", "com.corvex.tv.ent", "AppStore", "cxtv", "standard"},
                      EditionCase{"unknown", "org.example.other", "AppStore", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The fields are first read under the fixture's default bundle identifier, then under the lite
// one. Pointing the resources at an empty directory then leaves no table to read.
TEST_F(AppConfigureTest, EditionEntryFields)
{
    EXPECT_EQ(AppConfigure::storeId(), QStringLiteral("1068032591"));
    EXPECT_EQ(AppConfigure::platformVersion(), 0);
    EXPECT_EQ(AppConfigure::platformId(), 1);
    AppInfo::instance().setBundleIdentifier(QStringLiteral("com.corvex.tv.lite"));
    EXPECT_EQ(AppConfigure::platformVersion(), 1);
    EXPECT_EQ(AppConfigure::vtype(), QStringLiteral("base"));
    // Without the table every field is empty or 0.
    QTemporaryDir empty;
    AppInfo::instance().setResourcesPath(empty.path());
    EXPECT_TRUE(AppConfigure::rudadConfiguration().isEmpty());
    EXPECT_TRUE(AppConfigure::storeId().isEmpty());
    EXPECT_EQ(AppConfigure::platformId(), 0);
}

// A non-empty AppIDKey takes the place of the edition's app id and turns businessIsAuth on.
// saveAppId with a null or empty string removes the key, so both fall back to the edition's
// values.
TEST_F(AppConfigureTest, PartnerAppIdOverridesTheEditionUntilRemoved)
{
    defaults().setString(QStringLiteral("hyjt"), QStringLiteral("AppIDKey"));
    EXPECT_EQ(AppConfigure::appid(), QStringLiteral("hyjt"));
    EXPECT_TRUE(AppConfigure::businessIsAuth());
    AppConfigure::saveAppId(QString());
    EXPECT_FALSE(defaults().contains(QStringLiteral("AppIDKey")));
    EXPECT_EQ(AppConfigure::appid(), QStringLiteral("cxtv"));
    EXPECT_FALSE(AppConfigure::businessIsAuth());
    // An empty partner app id counts as none.
    AppConfigure::saveAppId(QStringLiteral(""));
    EXPECT_EQ(AppConfigure::appid(), QStringLiteral("cxtv"));
    EXPECT_FALSE(AppConfigure::businessIsAuth());
}

// The operator is stored as a dictionary under ProviderInfoKey. cityId turns area_id "110" into
// 110 and cityName falls back to area_name, until CityIdKey and CityNameKey are set.
TEST_F(AppConfigureTest, OperatorStoredAsDictionary)
{
    EXPECT_FALSE(AppConfigure::isSelectedProvider());
    EXPECT_TRUE(AppConfigure::provider().isNull());
    EXPECT_TRUE(AppConfigure::areaId().isNull());
    defaults().setObject(QVariantMap{{QStringLiteral("provider"), QString::fromUtf8("歌华有线")},
                                     {QStringLiteral("area_id"), QStringLiteral("110")},
                                     {QStringLiteral("area_name"), QString::fromUtf8("北京")},
                                     {QStringLiteral("prov_id"), 7},
                                     {QStringLiteral("cooperate"), 1}},
                         QStringLiteral("ProviderInfoKey"));
    EXPECT_TRUE(AppConfigure::isSelectedProvider());
    EXPECT_EQ(AppConfigure::provider(), QString::fromUtf8("歌华有线"));
    EXPECT_EQ(AppConfigure::areaId(), QStringLiteral("110"));
    EXPECT_EQ(AppConfigure::areaName(), QString::fromUtf8("北京"));
    EXPECT_EQ(AppConfigure::providerId(), 7);
    EXPECT_TRUE(AppConfigure::isCooperateProvider());
    EXPECT_EQ(AppConfigure::cityId(), 110);
    EXPECT_EQ(AppConfigure::cityName(), QString::fromUtf8("北京"));
    // The city keys win over the operator's city.
    defaults().setInteger(21, QStringLiteral("CityIdKey"));
    defaults().setString(QString::fromUtf8("上海"), QStringLiteral("CityNameKey"));
    EXPECT_EQ(AppConfigure::cityId(), 21);
    EXPECT_EQ(AppConfigure::cityName(), QString::fromUtf8("上海"));
}

// When ProviderInfoKey holds only a name, the provider counts as chosen, but area, id, cooperation
// and city read as null, 0 or false.
TEST_F(AppConfigureTest, OperatorStoredAsPlainNameHasNoCity)
{
    defaults().setString(QString::fromUtf8("歌华有线"), QStringLiteral("ProviderInfoKey"));
    EXPECT_TRUE(AppConfigure::isSelectedProvider());
    EXPECT_EQ(AppConfigure::provider(), QString::fromUtf8("歌华有线"));
    EXPECT_TRUE(AppConfigure::areaId().isNull());
    EXPECT_TRUE(AppConfigure::areaName().isNull());
    EXPECT_EQ(AppConfigure::providerId(), 0);
    EXPECT_FALSE(AppConfigure::isCooperateProvider());
    EXPECT_EQ(AppConfigure::cityId(), 0);
}

// Setting HasLaunchedOnce does not change the answer while the same LaunchState lives. Only a new
// LaunchState reads the flag again and answers false.
TEST_F(AppConfigureTest, FirstLaunchIsDecidedOncePerProcess)
{
    EXPECT_TRUE(AppConfigure::firstLaunch());
    defaults().setBool(true, QStringLiteral("HasLaunchedOnce"));
    EXPECT_TRUE(AppConfigure::firstLaunch());
    const corvex::Scoped<LaunchState> nextLaunch;
    EXPECT_FALSE(AppConfigure::firstLaunch());
}

// SystemTimeKey holds an offset in seconds, added to now in the Shanghai zone. For example,
// 16:00:00 + 60 s advanced + 45.5 s = 16:01:45.5, printed as 16:01:45.
TEST_F(AppConfigureTest, ServerTimeAddsTheStoredOffsetInTheServerZone)
{
    // 2026-01-05 08:00:00 UTC is 16:00 in Shanghai (and 03:00 in New York).
    Scheduler::instance().setVirtualWallStart(
        QDateTime(QDate(2026, 1, 5), QTime(8, 0), QTimeZone::utc()).toMSecsSinceEpoch());
    EXPECT_EQ(AppConfigure::serverTime(), QStringLiteral("2026-01-05 16:00:00"));
    defaults().setFloat(-30.0f, QStringLiteral("SystemTimeKey"));
    EXPECT_EQ(AppConfigure::serverTime(), QStringLiteral("2026-01-05 15:59:30"));
    defaults().setFloat(45.5f, QStringLiteral("SystemTimeKey"));
    corvex::test::advance(60);
    EXPECT_EQ(AppConfigure::serverTime(), QStringLiteral("2026-01-05 16:01:45"));
}

// isChinese looks only at the first preferred language: zh-Hant first gives true, while en-US
// first gives false even with zh-Hans second, and an empty list gives false.
TEST_F(AppConfigureTest, LanguageAndOrientation)
{
    auto& info = AppInfo::instance();
    info.setPreferredLanguages({QStringLiteral("zh-Hant-TW"), QStringLiteral("en-US")});
    EXPECT_TRUE(AppConfigure::isChinese());
    info.setPreferredLanguages({QStringLiteral("en-US"), QStringLiteral("zh-Hans-CN")});
    EXPECT_FALSE(AppConfigure::isChinese());
    info.setPreferredLanguages({});
    EXPECT_FALSE(AppConfigure::isChinese());

    EXPECT_FALSE(AppConfigure::screenPortraitUpsideDown());
    AppConfigure::setScreenPortraitUpsideDown(true);
    const corvex::Scoped<UserDefaults> reread(nullptr); // written to the file at once
    EXPECT_TRUE(AppConfigure::screenPortraitUpsideDown());
}

// The flags say whether the chosen operator carries a shop and whether that shop has an app_id.
// expectedAppId is what AppIDKey must hold afterwards.
struct SaveProviderCase {
    const char* name;
    const char* bundle;
    bool withShop;
    bool shopHasAppId;
    const char* expectedAppId; // nullptr: removed
};

class SaveProvider : public AppConfigureTest, public ::testing::WithParamInterface<SaveProviderCase> {};

// AppIDKey starts as "old", so each case can tell a write, a removal and an untouched key apart.
TEST_P(SaveProvider, SetsOrDropsThePartnerAppId)
{
    AppInfo::instance().setBundleIdentifier(QString::fromLatin1(GetParam().bundle));
    defaults().setString(QStringLiteral("old"), QStringLiteral("AppIDKey"));
    QVariantMap choice{{QStringLiteral("provider"), QString::fromUtf8("歌华有线")}, {QStringLiteral("prov_id"), 7}};
    if (GetParam().withShop) {
        QVariantMap shop{{QStringLiteral("url"), QStringLiteral("http://shop")}};
        if (GetParam().shopHasAppId)
            shop.insert(QStringLiteral("app_id"), QStringLiteral("shop42"));
        choice.insert(QStringLiteral("shop"), shop);
    }
    ProviderHelper::saveProvider(choice);
    const corvex::Scoped<UserDefaults> reread(nullptr); // what was written reached the file
    EXPECT_EQ(AppConfigure::provider(), QString::fromUtf8("歌华有线"));
    EXPECT_EQ(AppConfigure::providerId(), 7);
    if (GetParam().expectedAppId)
        EXPECT_EQ(defaults().stringForKey(QStringLiteral("AppIDKey")), QString::fromLatin1(GetParam().expectedAppId));
    else
        EXPECT_FALSE(defaults().contains(QStringLiteral("AppIDKey")));
}

// Under com.corvex.tv, the key is set only from a shop's app_id and removed otherwise. Under the
// partner identifier, a choice without a shop leaves "old" in place.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveProvider,
    ::testing::Values(SaveProviderCase{"shop_sets_app_id", "com.corvex.tv", true, true, "shop42"},
                      SaveProviderCase{"shop_without_app_id_removes", "com.corvex.tv", true, false, nullptr},
                      SaveProviderCase{"no_shop_removes", "com.corvex.tv", false, false, nullptr},
                      SaveProviderCase{"no_shop_business_keeps", "com.corvex.tv.partner", false, false, "old"},
                      SaveProviderCase{"shop_business_sets", "com.corvex.tv.partner", true, true, "shop42"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
