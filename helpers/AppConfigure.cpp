/*
 * Answers app-wide questions through static methods that read their sources anew on each call.
 * Edition data comes from the bundled property list, looked up by the bundle identifier. The
 * operator, city, app id, time offset and orientation come from the user defaults, and language
 * and identity come from AppInfo. Only firstLaunch goes through LaunchState. The two writers
 * synchronize the defaults at once, so later reads see the new value.
 */
#include "helpers/AppConfigure.h"

#include "helpers/DateUtils.h"
#include "helpers/HelpersLog.h"
#include "helpers/LaunchState.h"
#include "helpers/Utils.h"
#include "platform/core/AppInfo.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Scheduler.h"
#include "platform/core/UserDefaults.h"

#include <QDebug>

#include <cmath>
#include <mutex>
#include <optional>

namespace {

constexpr auto kEditionTable = "rudad";
constexpr auto kEnterpriseMark = ".ent";
constexpr auto kServerFormat = "yyyy-MM-dd HH:mm:ss";


UserDefaults& defaults()
{
    return UserDefaults::standardUserDefaults();
}

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// The stored operator when it is a dictionary; empty for the bare-name form or nothing.
QVariantMap providerDictionary()
{
    const QVariant stored = defaults().objectForKey(key(AppConfigure::kProviderInfoKey));
    // Returns a map only for the dictionary form; a bare-name string or a missing key gives an
    // empty map.
    return stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
}

QString entryText(const char* field)
{
    const QVariant value = AppConfigure::rudadConfiguration().value(QString::fromLatin1(field));
    // A field missing from the entry gives an empty string; values that are present are converted
    // with toString.
    return value.isValid() ? value.toString() : QString();
}

} // namespace

QVariantMap AppConfigure::rudadConfiguration()
{
    const QString path = AppInfo::instance().pathForResource(key(kEditionTable), QStringLiteral("plist"));
    // Without the resource, every edition field reads as empty or 0.
    if (path.isEmpty())
        return {};
    QString problem;
    const QVariant table = readPropertyListFile(path, &problem);
    // A read problem is only logged; an unreadable table then converts to an empty map, and so
    // does the entry.
    if (!problem.isEmpty())
        qCWarning(lcHelpers).noquote() << "The edition table cannot be read:" << problem;
    QString bundle = AppInfo::instance().bundleIdentifier();
    // Removes every occurrence, so "a.b.ent.c" is looked up as "a.b.c".
    bundle.remove(key(kEnterpriseMark));
    return table.toMap().value(bundle).toMap();
}

QString AppConfigure::appid()
{
    const QString partner = defaults().stringForKey(key(kAppIdKey));
    // A stored partner id that is empty falls back to the edition's id, just like a missing one.
    return partner.isEmpty() ? entryText("appid") : partner;
}

QString AppConfigure::storeId()
{
    return entryText("storeId");
}

QString AppConfigure::appVersion()
{
    return Utils::appVersion();
}

QString AppConfigure::appName()
{
    return Utils::appName();
}

bool AppConfigure::isChinese()
{
    const QStringList languages = AppInfo::instance().preferredLanguages();
    // Any first language tag containing "zh" counts, such as "zh-Hans-CN".
    return !languages.isEmpty() && languages.first().contains(QLatin1String("zh"));
}

bool AppConfigure::firstLaunch()
{
    // The lambda that reads the defaults is handed to LaunchState, which decides when to evaluate
    // it.
    return LaunchState::current().firstLaunch([] { return !defaults().boolForKey(key(kHasLaunchedOnceKey)); });
}

QString AppConfigure::distChannel()
{
    // Both dots are required here, so an identifier ending in ".ent" reports "AppStore" even
    // though its table lookup still strips ".ent".
    return AppInfo::instance().bundleIdentifier().contains(QLatin1String(".ent."))
        ? QStringLiteral("Enterprise")
        : QStringLiteral("AppStore");
}

bool AppConfigure::isSelectedProvider()
{
    // Any stored value counts as selected, whether it is the bare name or the dictionary.
    return defaults().objectForKey(key(kProviderInfoKey)).isValid();
}

QString AppConfigure::provider()
{
    const QVariant stored = defaults().objectForKey(key(kProviderInfoKey));
    if (stored.typeId() == QMetaType::QString)
        return stored.toString();
    if (stored.typeId() == QMetaType::QVariantMap) {
        const QVariant name = stored.toMap().value(QStringLiteral("provider"));
        // A dictionary without "provider" gives an empty string.
        return name.isValid() ? name.toString() : QString();
    }
    return {};
}

QString AppConfigure::areaId()
{
    const QVariantMap stored = providerDictionary();
    const QVariant area = stored.value(QStringLiteral("area_id"));
    // Both a bare-name or missing operator and a dictionary without "area_id" give an empty
    // string.
    if (stored.isEmpty() || !area.isValid())
        return {};
    return area.toString();
}

QString AppConfigure::areaName()
{
    // The bare-name form carries no city.
    const QVariant name = providerDictionary().value(QStringLiteral("area_name"));
    return name.isValid() ? name.toString() : QString();
}

qint64 AppConfigure::providerId()
{
    return providerDictionary().value(QStringLiteral("prov_id")).toLongLong();
}

bool AppConfigure::isCooperateProvider()
{
    const QVariant flag = providerDictionary().value(QStringLiteral("cooperate"));
    // A string flag is true when it parses to a non-zero number or is exactly "true": "1" and
    // "true" are true, while "0", "TRUE" and "yes" are false. Other types use QVariant::toBool,
    // and a missing flag is false.
    if (flag.typeId() == QMetaType::QString)
        return flag.toString().toLongLong() != 0 || flag.toString() == QLatin1String("true");
    return flag.toBool();
}

qint64 AppConfigure::cityId()
{
    // A missing key also reads as 0 and falls through to the operator's area.
    const qint64 city = defaults().integerForKey(key(kCityIdKey));
    if (city != 0)
        return city;
    return providerDictionary().value(QStringLiteral("area_id")).toLongLong();
}

QString AppConfigure::cityName()
{
    const QString city = defaults().stringForKey(key(kCityNameKey));
    // Tests isNull rather than isEmpty, so an empty but non-null string from stringForKey is
    // returned as is.
    if (!city.isNull())
        return city;
    const QVariant name = providerDictionary().value(QStringLiteral("area_name"));
    return name.isValid() ? name.toString() : QString();
}

QString AppConfigure::serverTime()
{
    const double offset = defaults().floatForKey(key(kSystemTimeKey));
    // The offset is in seconds: 2.5 shifts the time by 2500 ms, and NaN or infinity shifts it by
    // nothing.
    const qint64 shift = std::isfinite(offset) ? qRound64(offset * 1000.0) : 0;
    return stringFromDate(Scheduler::instance().currentDateTime().addMSecs(shift), QString::fromLatin1(kServerFormat));
}

int AppConfigure::platformVersion()
{
    // A missing or non-numeric entry reads as 0, and so does the entry in the next method.
    return rudadConfiguration().value(QStringLiteral("platform")).toInt();
}

int AppConfigure::platformId()
{
    return rudadConfiguration().value(QStringLiteral("pid")).toInt();
}

bool AppConfigure::businessIsAuth()
{
    return !defaults().stringForKey(key(kAppIdKey)).isEmpty();
}

void AppConfigure::saveAppId(const QString& appId)
{
    // Only a null string removes the id. An empty one is stored, after which appid falls back to
    // the edition's id and businessIsAuth is false.
    if (appId.isNull())
        defaults().removeObjectForKey(key(kAppIdKey));
    else
        defaults().setString(appId, key(kAppIdKey));
    defaults().synchronize();
}

QString AppConfigure::vtype()
{
    return entryText("vtype");
}

bool AppConfigure::screenPortraitUpsideDown()
{
    return defaults().boolForKey(key(kForceScreenUpsideDownKey));
}

void AppConfigure::setScreenPortraitUpsideDown(bool upsideDown)
{
    // Each setter synchronizes right away, as saveAppId does.
    defaults().setBool(upsideDown, key(kForceScreenUpsideDownKey));
    defaults().synchronize();
}
