#include "engine/CXHostSettings.h"

#include "platform/core/AppInfo.h"

namespace {

std::function<QString()>& appIdProvider()
{
    static std::function<QString()> provider;
    return provider;
}

std::function<bool()>& isChineseProvider()
{
    static std::function<bool()> provider;
    return provider;
}

} // namespace

QString CXHostSettings::appid()
{
    return appIdProvider() ? appIdProvider()() : QString();
}

void CXHostSettings::setAppIdProvider(std::function<QString()> provider)
{
    appIdProvider() = std::move(provider);
}

bool CXHostSettings::isChinese()
{
    if (isChineseProvider())
        return isChineseProvider()();
    const QStringList languages = AppInfo::instance().preferredLanguages();
    return !languages.isEmpty() && languages.first().contains(QLatin1String("zh"));
}

void CXHostSettings::setIsChineseProvider(std::function<bool()> provider)
{
    isChineseProvider() = std::move(provider);
}

void CXHostSettings::reset()
{
    appIdProvider() = {};
    isChineseProvider() = {};
}
