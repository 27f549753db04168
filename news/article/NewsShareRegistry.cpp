/*
 * Holds one sharer per registry. The static share always uses the registry the seam currently
 * gives, not the object it is called on.
 */
#include "news/article/NewsShareRegistry.h"
#include "news/NewsLog.h"

NewsShareRegistry::NewsShareRegistry(Sharer sharer)
    : m_sharer(std::move(sharer))
{
}

NewsShareRegistry& NewsShareRegistry::instance()
{
    return *seam().get();
}

corvex::Seam<NewsShareRegistry>& NewsShareRegistry::seam()
{
    static corvex::Seam<NewsShareRegistry> seam([] { return std::make_shared<NewsShareRegistry>(); });
    return seam;
}

void NewsShareRegistry::registerSharer(Sharer sharer)
{
    // Replaces any earlier sharer. An empty one turns sharing off.
    m_sharer = std::move(sharer);
}

void NewsShareRegistry::share(const Share& share, ViewController* from)
{
    // A copy: the sharer may open a screen that scopes another registry.
    const Sharer sharer = instance().m_sharer;
    // An empty sharer only logs, so the share is dropped.
    if (!sharer) {
        qCInfo(lcNews) << "no sharing routine registered; nothing shared";
        return;
    }
    sharer(share, from);
}
