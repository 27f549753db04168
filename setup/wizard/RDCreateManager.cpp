/*
 * Keeps one lazily made RDCreateManager behind a Seam; sharedManager returns what the seam's get()
 * points to.
 */
#include "setup/wizard/RDCreateManager.h"

corvex::Seam<RDCreateManager>& RDCreateManager::seam()
{
    static corvex::Seam<RDCreateManager> seam([] { return std::make_shared<RDCreateManager>(); });
    return seam;
}

RDCreateManager& RDCreateManager::sharedManager()
{
    return *seam().get();
}
