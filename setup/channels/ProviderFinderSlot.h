#pragma once

#include <functional>

#include "app/base/ProviderModel.h"
#include "platform/core/Seam.h"

class ViewController;

// How the set-top-box settings tab finds the remote's TV operator (locating the city and
// letting the user pick one of its operators). Only a pick calls the completion; a cancelled
// or failed search never does. Tests put a scripted finder in its place.
class ProviderFinderSlot {
public:
    using Completion = std::function<void(const ProviderModel& provider)>;

    virtual ~ProviderFinderSlot() = default;

    [[nodiscard]] static ProviderFinderSlot& instance();
    [[nodiscard]] static corvex::Seam<ProviderFinderSlot>& seam();

    virtual void fetchProviderWithCompletion(ViewController* from, Completion completion);
};
