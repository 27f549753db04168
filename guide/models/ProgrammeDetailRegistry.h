#pragma once

#include "helpers/ProviderModel.h"
#include "guide/models/ChannelModel.h"
#include "platform/core/Seam.h"

#include <functional>
#include <optional>

class ViewController;

// How the guide's lists open a programme detail: the channel with its programme, whether the
// detail offers its schedule ("节目单", withheld when the opener is or stands in for a schedule)
// and shows the channel in the programme information, and the remote's operator. The detail
// container registers its opener here when the guide is installed; until then a placeholder
// page is pushed, titled with the programme, so the road can be walked and tested. A test scopes
// a registry of its own with corvex::Scoped<ProgrammeDetailRegistry> (or a recording subclass).
class ProgrammeDetailRegistry {
public:
    enum class Tab { Shown, Hidden };
    struct Request {
        ChannelModel channel;
        Tab epg = Tab::Shown;          // Hidden: the detail offers no schedule
        Tab channelTab = Tab::Hidden;  // Shown: the programme information shows the channel
        std::optional<ProviderModel> provider;
    };

    using Opener = std::function<void(ViewController* from, const Request& request, bool animated)>;

    virtual ~ProgrammeDetailRegistry() = default;

    [[nodiscard]] static ProgrammeDetailRegistry& instance();
    [[nodiscard]] static corvex::Seam<ProgrammeDetailRegistry>& seam();

    // The real detail's opener (registered at installation).
    void registerOpener(Opener opener);

    // Pushes the detail onto the navigation stack of `from`, animated or not.
    virtual void pushDetailViewController(ViewController* from, const Request& request, bool animated);

private:
    Opener m_opener;
};
