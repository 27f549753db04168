#include "guide/hots/HotsDetailOpener.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcHotsDetail, "corvex.guide.hots")

HotsDetailOpener::Opener& registered()
{
    static HotsDetailOpener::Opener opener;
    return opener;
}

} // namespace

void HotsDetailOpener::setOpener(Opener opener)
{
    registered() = std::move(opener);
}

void HotsDetailOpener::open(const ChannelModel& item, qint64 providerId, ViewController* from)
{
    if (!registered()) {
        qCInfo(lcHotsDetail) << "no programme detail registered; the section stays closed";
        return;
    }
    registered()(item, providerId, from);
}

HotsDetailOpener::Scoped::Scoped(Opener opener)
    : m_previous(std::move(registered()))
{
    registered() = std::move(opener);
}

HotsDetailOpener::Scoped::~Scoped()
{
    registered() = std::move(m_previous);
}
