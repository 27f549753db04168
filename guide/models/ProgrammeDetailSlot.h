#pragma once

#include <functional>
#include <optional>

#include "app/ProviderModel.h"
#include "guide/models/ChannelModel.h"
#include "platform/core/Seam.h"

class ViewController;

// How the guide's lists open a programme detail: the channel with its programme, whether the
// detail shows the schedule tab and the channel tab, and the remote's operator. The detail
// container installs its opener here; until then a placeholder page is pushed, titled with the
// programme, so the road can be walked and tested.
class ProgrammeDetailSlot {
public:
    enum class Tab { Shown, Hidden };
    struct Request {
        ChannelModel channel;
        Tab epg = Tab::Shown;
        Tab channelTab = Tab::Shown;
        std::optional<ProviderModel> provider;
    };

    virtual ~ProgrammeDetailSlot() = default;

    [[nodiscard]] static ProgrammeDetailSlot& instance();
    [[nodiscard]] static corvex::Seam<ProgrammeDetailSlot>& seam();

    // Pushes the detail onto the navigation stack of `from`, animated or not.
    virtual void pushDetailViewController(ViewController* from, const Request& request, bool animated);
};
