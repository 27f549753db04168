#include "setup/channels/ProviderFinderRegistry.h"

#include "platform/ui/ViewController.h"
#include "setup/operator/ProviderManager.h"

#include <QPointer>

ProviderFinderRegistry& ProviderFinderRegistry::instance()
{
    return *seam().get();
}

corvex::Seam<ProviderFinderRegistry>& ProviderFinderRegistry::seam()
{
    static corvex::Seam<ProviderFinderRegistry> seam([] { return std::make_shared<ProviderFinderRegistry>(); });
    return seam;
}

// The finder of the screen that asks, made on its first question and kept as long as the
// screen: a second question while a search runs replaces that search.
void ProviderFinderRegistry::fetchProviderWithCompletion(ViewController* from, Completion completion)
{
    static QPointer<ProviderManager> withoutScreen;
    ProviderManager* manager = from ? from->findChild<ProviderManager*>(QString(), Qt::FindDirectChildrenOnly)
                                    : withoutScreen.data();
    if (!manager) {
        manager = new ProviderManager(from);
        if (!from)
            withoutScreen = manager;
    }
    manager->fetchProviderWithCompletion(
        [completion = std::move(completion)](const ProviderModel& provider, const std::optional<QString>&) {
            if (completion)
                completion(provider);
        });
}
