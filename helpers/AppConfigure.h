#pragma once

#include <QString>
#include <QVariantMap>

// What depends on the edition of the app (told apart by the bundle identifier) and on a few
// global settings: the app id sent with every request, the store id, the edition's switches,
// the distribution channel, the chosen TV operator and city, the server-corrected time, the
// screen orientation and whether this is the first launch. Read anew on every call from the
// bundle, the edition table (resource "rudad.plist") and the user defaults.
class AppConfigure final {
public:
    // User-defaults keys.
    static constexpr auto kAppIdKey = "AppIDKey";
    static constexpr auto kHasLaunchedOnceKey = "HasLaunchedOnce";
    static constexpr auto kProviderInfoKey = "ProviderInfoKey";
    static constexpr auto kCityIdKey = "CityIdKey";
    static constexpr auto kCityNameKey = "CityNameKey";
    static constexpr auto kSystemTimeKey = "SystemTimeKey";
    static constexpr auto kForceScreenUpsideDownKey = "ForceScreenUpsideDownKey";

    // The edition table's entry for this build: the bundle identifier with every ".ent"
    // removed; empty when the table or the entry is missing.
    [[nodiscard]] static QVariantMap rudadConfiguration();
    // The partner app id ("AppIDKey") when a non-empty one is stored, else the edition's.
    [[nodiscard]] static QString appid();
    [[nodiscard]] static QString storeId();
    [[nodiscard]] static QString appVersion();
    [[nodiscard]] static QString appName();
    // The first preferred language is a Chinese one.
    [[nodiscard]] static bool isChinese();
    // True unless "HasLaunchedOnce" was set when first asked in this process; the answer then
    // stays the same for the whole process.
    [[nodiscard]] static bool firstLaunch();
    // "Enterprise" when the bundle identifier contains ".ent.", else "AppStore".
    [[nodiscard]] static QString distChannel();

    // The chosen TV operator, stored as a dictionary (or, in old data, as the bare name).
    [[nodiscard]] static bool isSelectedProvider();
    [[nodiscard]] static QString provider();
    [[nodiscard]] static QString areaId();
    [[nodiscard]] static QString areaName();
    [[nodiscard]] static qint64 providerId();
    [[nodiscard]] static bool isCooperateProvider();
    // "CityIdKey" when not 0, else the operator's "area_id" (0 without one).
    [[nodiscard]] static qint64 cityId();
    // "CityNameKey" when stored, else the operator's "area_name".
    [[nodiscard]] static QString cityName();

    // Now plus the stored server-time offset, "yyyy-MM-dd HH:mm:ss" in the server's zone.
    [[nodiscard]] static QString serverTime();

    [[nodiscard]] static int platformVersion();
    [[nodiscard]] static int platformId();
    // A non-empty partner app id is stored.
    [[nodiscard]] static bool businessIsAuth();
    // Stores the partner app id; a null string removes it.
    static void saveAppId(const QString& appId);
    [[nodiscard]] static QString vtype();

    [[nodiscard]] static bool screenPortraitUpsideDown();
    static void setScreenPortraitUpsideDown(bool upsideDown);
};
