#pragma once

#include "helpers/ProviderModel.h"
#include "data/records/ChannelModel.h"

#include <optional>

class ViewController;

// Where the hot sections page hands an item to open its programme detail (without the schedule
// button, with the channel shown), through the guide's programme detail registry.
class HotsDetailOpener final {
public:
    HotsDetailOpener() = delete;

    static void open(const ChannelModel& item, const std::optional<ProviderModel>& provider, ViewController* from);
};
