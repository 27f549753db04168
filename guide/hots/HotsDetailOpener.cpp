#include "guide/hots/HotsDetailOpener.h"

#include "guide/models/ProgrammeDetailSlot.h"

namespace {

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

void HotsDetailOpener::open(const ChannelModel& item, const std::optional<ProviderModel>& provider, ViewController* from)
{
    if (registered()) {
        registered()(item, provider, from);
        return;
    }
    // A hot section stands in for a schedule and shows its channel.
    ProgrammeDetailSlot::Request request;
    request.channel = item;
    request.epg = ProgrammeDetailSlot::Tab::Hidden;
    request.channelTab = ProgrammeDetailSlot::Tab::Shown;
    request.provider = provider;
    ProgrammeDetailSlot::instance().pushDetailViewController(from, request, true);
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
