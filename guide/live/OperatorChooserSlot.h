#pragma once

#include <functional>

#include "app/base/ProviderModel.h"
#include "platform/core/Seam.h"
#include "platform/core/Slot.h"

class ViewController;

// How the live list asks the user for the remote's TV operator: it locates the city, lists its
// operators and lets the user pick one. Only a pick calls the completion; a cancelled or failed
// choice never does. The guide's installation puts the remote setup's operator finder here
// (setFinder); until it does, nothing answers, so the list stays empty as after a cancelled
// choice. Tests replace the whole slot through its seam.
class OperatorChooserSlot {
public:
    using Completion = std::function<void(const ProviderModel& provider)>;
    using Finder = std::function<void(ViewController* from, Completion completion)>;

    // The finder the default slot hands every question to (empty: none). A test scopes it with
    // corvex::Scoped<OperatorChooserSlot::FinderSlot>.
    static void setFinder(Finder finder);
    struct FinderTag;
    using FinderSlot = corvex::Slot<FinderTag, Finder>;

    virtual ~OperatorChooserSlot() = default;

    [[nodiscard]] static OperatorChooserSlot& instance();
    [[nodiscard]] static corvex::Seam<OperatorChooserSlot>& seam();

    virtual void fetchProviderWithCompletion(ViewController* from, Completion completion);
};
