/*
 * Holds two optional providers behind a replaceable seam. Each static getter fetches the current
 * instance on every call, so a settings object installed later takes effect at once, and an empty
 * provider falls back to the default value.
 */
#include "engine/CXHostSettings.h"

#include "platform/core/AppInfo.h"

CXHostSettings::CXHostSettings(AppIdProvider appId, IsChineseProvider isChinese)
    : m_appId(std::move(appId))
    , m_isChinese(std::move(isChinese))
{
}

corvex::Seam<CXHostSettings>& CXHostSettings::seam()
{
    static corvex::Seam<CXHostSettings> seam([] { return std::make_shared<CXHostSettings>(); });
    return seam;
}

QString CXHostSettings::appid()
{
    const auto settings = seam().get();
    return settings->m_appId ? settings->m_appId() : QString();
}

bool CXHostSettings::isChinese()
{
    const auto settings = seam().get();
    if (settings->m_isChinese)
        return settings->m_isChinese();
    const QStringList languages = AppInfo::instance().preferredLanguages();
    return !languages.isEmpty() && languages.first().contains(QLatin1String("zh"));
}
