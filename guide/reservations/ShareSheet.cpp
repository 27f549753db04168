/*
 * The default sharing helper behind the seam: it shares nothing and always reports Cancelled.
 */
#include "guide/reservations/ShareSheet.h"

#include "guide/GuideLog.h"
#include "platform/core/Scheduler.h"

ShareSheet& ShareSheet::instance()
{
    return *seam().get();
}

corvex::Seam<ShareSheet>& ShareSheet::seam()
{
    static corvex::Seam<ShareSheet> seam([] { return std::make_shared<ShareSheet>(); });
    return seam;
}

void ShareSheet::showShareSheet(const SheetShareContent&, Completion done)
{
    qCInfo(lcGuide) << "no sharing client is installed; nothing was shared";
    // The completion is deferred to the main thread, not called inline, and a null completion is
    // skipped.
    Scheduler::instance().runOnMain([done = std::move(done)] {
        if (done)
            done(Outcome::Cancelled);
    });
}
