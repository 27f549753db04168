#include "guide/live/OperatorChooserSlot.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcChooser, "corvex.guide.operator")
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
    Q_UNUSED(from);
    Q_UNUSED(completion);
    qCInfo(lcChooser) << "no operator chooser is installed; the live list stays empty";
}
