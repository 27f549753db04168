/*
 * Default operator finder, reached through a process-wide seam whose factory makes a plain
 * ProviderFinderSlot; its fetch only logs and never calls the completion, so nothing is picked.
 */
#include "setup/channels/ProviderFinderSlot.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcFinder, "corvex.setup.operator")
}

ProviderFinderSlot& ProviderFinderSlot::instance()
{
    return *seam().get();
}

corvex::Seam<ProviderFinderSlot>& ProviderFinderSlot::seam()
{
    static corvex::Seam<ProviderFinderSlot> seam([] { return std::make_shared<ProviderFinderSlot>(); });
    return seam;
}

void ProviderFinderSlot::fetchProviderWithCompletion(ViewController* from, Completion completion)
{
    Q_UNUSED(from);
    Q_UNUSED(completion);
    qCInfo(lcFinder) << "no operator finder is installed; nothing is picked";
}
