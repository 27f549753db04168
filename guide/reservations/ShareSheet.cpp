#include "guide/reservations/ShareSheet.h"

#include <QLoggingCategory>

#include "platform/core/Scheduler.h"

namespace {
Q_LOGGING_CATEGORY(lcShare, "corvex.guide.share")
}

ShareSheet& ShareSheet::instance()
{
    return *seam().get();
}

corvex::Seam<ShareSheet>& ShareSheet::seam()
{
    static corvex::Seam<ShareSheet> seam([] { return std::make_shared<ShareSheet>(); });
    return seam;
}

void ShareSheet::showShareSheet(const SheetShareContent& content, Completion done)
{
    Q_UNUSED(content);
    qCInfo(lcShare) << "no sharing client is installed; nothing was shared";
    Scheduler::instance().runOnMain([done = std::move(done)] {
        if (done)
            done(Outcome::Cancelled);
    });
}
