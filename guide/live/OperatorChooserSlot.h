#pragma once

#include <functional>

#include "app/ProviderModel.h"
#include "platform/core/Seam.h"

class ViewController;

// How the live list asks the user for the remote's TV operator: it locates the city, lists its
// operators and lets the user pick one. Only a pick calls the completion; a cancelled or failed
// choice never does. The remote setup installs its operator chooser here; until it does, the
// stand-in answers nothing, so the list stays empty as after a cancelled choice.
class OperatorChooserSlot {
public:
    using Completion = std::function<void(const ProviderModel& provider)>;

    virtual ~OperatorChooserSlot() = default;

    [[nodiscard]] static OperatorChooserSlot& instance();
    [[nodiscard]] static corvex::Seam<OperatorChooserSlot>& seam();

    virtual void fetchProviderWithCompletion(ViewController* from, Completion completion);
};
