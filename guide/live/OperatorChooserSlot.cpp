/*
 * Keeps one process-wide operator finder behind a mutex, and a slot object, obtained through a
 * seam, that asks it. setFinder writes the finder under the lock. fetchProviderWithCompletion
 * copies it under the same lock and calls the copy after the lock is released, so a finder may
 * call setFinder itself without blocking. With no finder installed, only a log line is written.
 */
#include "guide/live/OperatorChooserSlot.h"

#include <QLoggingCategory>

#include <mutex>

namespace {
Q_LOGGING_CATEGORY(lcChooser, "corvex.guide.operator")

std::mutex finderMutex;
OperatorChooserSlot::Finder& finderSlot()
{
    return OperatorChooserSlot::FinderSlot::current();
}
} // namespace

void OperatorChooserSlot::setFinder(Finder finder)
{
    std::lock_guard lock(finderMutex);
    finderSlot() = std::move(finder);
}

OperatorChooserSlot& OperatorChooserSlot::instance()
{
    return *seam().get();
}

corvex::Seam<OperatorChooserSlot>& OperatorChooserSlot::seam()
{
    static corvex::Seam<OperatorChooserSlot> seam([] { return std::make_shared<OperatorChooserSlot>(); });
    return seam;
}

void OperatorChooserSlot::fetchProviderWithCompletion(ViewController* from, Completion completion)
{
    Finder finder;
    {
        std::lock_guard lock(finderMutex);
        finder = finderSlot();
    }
    if (!finder) {
        qCInfo(lcChooser) << "no operator chooser is installed; the live list stays empty";
        // The completion is dropped and never called, as after a cancelled choice.
        return;
    }
    finder(from, std::move(completion));
}
