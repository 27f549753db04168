/*
 * Keeps the sharer as the current value of a corvex::Slot. setSharer and share read and write that
 * value, and Scoped swaps a value in for its lifetime.
 */
#include "news/article/NewsShareSlot.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcNewsShare, "corvex.news.share")

NewsShareSlot::Sharer& registered()
{
    return NewsShareSlot::Slot::current();
}

} // namespace

void NewsShareSlot::setSharer(Sharer sharer)
{
    registered() = std::move(sharer);
}

void NewsShareSlot::share(const Share& share, ViewController* from)
{
    if (!registered()) {
        qCInfo(lcNewsShare) << "no sharing routine registered; nothing shared";
        return;
    }
    registered()(share, from);
}

NewsShareSlot::Scoped::Scoped(Sharer sharer)
    : m_previous(std::move(registered()))
{
    registered() = std::move(sharer);
}

NewsShareSlot::Scoped::~Scoped()
{
    registered() = std::move(m_previous);
}
