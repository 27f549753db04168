#pragma once

#include "helpers/ProviderModel.h"
#include "platform/core/Seam.h"

#include <functional>

class ViewController;

// How the set-top-box settings tab and the guide's live list find the remote's TV operator
// (locating the city and letting the user pick one of its operators). Only a pick calls the
// completion; a cancelled or failed search never does. Tests put a scripted finder in its place
// with corvex::Scoped<...>.
class ProviderFinderRegistry {
public:
    using Completion = std::function<void(const ProviderModel& provider)>;

    virtual ~ProviderFinderRegistry() = default;

    [[nodiscard]] static ProviderFinderRegistry& instance();
    [[nodiscard]] static corvex::Seam<ProviderFinderRegistry>& seam();

    virtual void fetchProviderWithCompletion(ViewController* from, Completion completion);
};
