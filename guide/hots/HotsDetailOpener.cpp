#include "guide/hots/HotsDetailOpener.h"

#include "guide/models/ProgrammeDetailRegistry.h"

void HotsDetailOpener::open(const ChannelModel& item, const std::optional<ProviderModel>& provider, ViewController* from)
{
    // A hot section stands in for a schedule and shows its channel.
    ProgrammeDetailRegistry::Request request;
    request.channel = item;
    request.epg = ProgrammeDetailRegistry::Tab::Hidden;
    request.channelTab = ProgrammeDetailRegistry::Tab::Shown;
    request.provider = provider;
    ProgrammeDetailRegistry::instance().pushDetailViewController(from, request, true);
}
