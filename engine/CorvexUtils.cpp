/*
 * Reads app and device facts from AppInfo and maps machine identifiers to marketing names through
 * a fixed table, falling back to the family name, for the engine's request head.
 */
#include "engine/CorvexUtils.h"

#include "engine/EngineLog.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"

#include <QDebug>

namespace {

// One table row of two C strings, compared and converted as Latin-1.
struct ModelName {
    const char* machine;
    const char* name;
};

// Machine identifiers and the names the server expects in the "imei" cookie.
constexpr ModelName kModelNames[] = {
    {"iPhone1,1", "iPhone 2G"},
    {"iPhone1,2", "iPhone 3G"},
    {"iPhone2,1", "iPhone 3GS"},
    {"iPhone3,1", "iPhone 4"},
    {"iPhone3,2", "iPhone 4"},
    {"iPhone3,3", "iPhone 4"},
    {"iPhone4,1", "iPhone 4S"},
    {"iPhone5,1", "iPhone 5"},
    {"iPhone5,2", "iPhone 5"},
    {"iPhone5,3", "iPhone 5C"},
    {"iPhone5,4", "iPhone 5C"},
    {"iPhone6,1", "iPhone 5S"},
    {"iPhone6,2", "iPhone 5S"},
    {"iPhone7,1", "iPhone 6 Plus"},
    {"iPhone7,2", "iPhone 6"},
    {"iPod1,1", "iPod Touch (1 Gen)"},
    {"iPod2,1", "iPod Touch (2 Gen)"},
    {"iPod3,1", "iPod Touch (3 Gen)"},
    {"iPod4,1", "iPod Touch (4 Gen)"},
    {"iPod5,1", "iPod Touch (5 Gen)"},
    {"iPad1,1", "iPad"},
    {"iPad1,2", "iPad"},
    {"iPad2,1", "iPad 2"},
    {"iPad2,2", "iPad 2"},
    {"iPad2,3", "iPad 2"},
    {"iPad2,4", "iPad 2"},
    {"iPad2,5", "iPad Mini"},
    {"iPad2,6", "iPad Mini"},
    {"iPad2,7", "iPad Mini"},
    {"iPad3,1", "iPad 3"},
    {"iPad3,2", "iPad 3"},
    {"iPad3,3", "iPad 3"},
    {"iPad3,4", "iPad 4"},
    {"iPad3,5", "iPad 4"},
    {"iPad3,6", "iPad 4"},
    {"iPad4,1", "iPad Air"},
    {"iPad4,2", "iPad Air"},
    {"iPad4,3", "iPad Air"},
    {"iPad4,4", "iPad Mini Retina"},
    {"iPad4,5", "iPad Mini Retina"},
    {"iPad4,6", "iPad Mini Retina CN"},
    {"iPad4,7", "iPad Mini 3"},
    {"iPad4,8", "iPad Mini 3"},
    {"iPad5,3", "iPad Air 2"},
    {"iPad5,4", "iPad Air 2"},
    {"i386", "Simulator"},
    {"x86_64", "Simulator"},
};

} // namespace

QString CorvexUtils::appVersion()
{
    return AppInfo::instance().shortVersion();
}

QString CorvexUtils::appBuildVersion()
{
    return AppInfo::instance().buildVersion();
}

QString CorvexUtils::appName()
{
    // The display name is passed through localizedString(), so a translated name is used where the
    // string table has one.
    return localizedString(AppInfo::instance().displayName());
}

QString CorvexUtils::hardwareString()
{
    return AppInfo::instance().machineIdentifier();
}

QString CorvexUtils::hardwareSimpleDescription()
{
    return hardwareSimpleDescription(hardwareString());
}

QString CorvexUtils::hardwareSimpleDescription(const QString& machine)
{
    // An exact match comes first: "iPhone7,2" gives "iPhone 6", "x86_64" gives "Simulator".
    for (const ModelName& row : kModelNames) {
        if (machine == QLatin1String(row.machine))
            return QString::fromLatin1(row.name);
    }
    // For an identifier not in the table, a case-sensitive prefix check applies: "iPhone9,1" gives
    // "iPhone" and "iPad6,7" gives "iPad".
    for (const char* family : {"iPhone", "iPod", "iPad"}) {
        if (machine.startsWith(QLatin1String(family)))
            return QString::fromLatin1(family);
    }
    // A null string for anything else, such as "" or "arm64".
    return {};
}

void CorvexUtils::log(const QString& text) const
{
    // noquote() prints the text without quotes or escapes. The message goes to the lcEngine
    // category at info level.
    qCInfo(lcEngine).noquote() << QStringLiteral("log:") << text;
}
