#include "platform/core/Analytics.h"

corvex::Seam<Analytics>& Analytics::seam()
{
    static corvex::Seam<Analytics> seam([] { return std::make_shared<Analytics>(); });
    return seam;
}

Analytics& Analytics::instance()
{
    return *seam().get();
}

void Analytics::event(const QString& name)
{
    std::lock_guard lock(m_mutex);
    m_events << name;
}

QStringList Analytics::events() const
{
    std::lock_guard lock(m_mutex);
    return m_events;
}
