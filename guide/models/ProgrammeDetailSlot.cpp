/*
 * Opens programme details through an opener held in a scoped slot, OpenerSlot, rather than in the
 * instance, with a placeholder page as fallback. setOpener writes to whichever slot is current,
 * and pushDetailViewController reads that same current slot, so a test scoping the slot replaces
 * the opener for every instance. Without an opener, a page titled with the programme or channel
 * name is pushed.
 */
#include "guide/models/ProgrammeDetailSlot.h"

#include "engine/screens/CXPlaceholderViewController.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr auto kPlaceholderMessage = "节目详情：%1";

ProgrammeDetailSlot::Opener& registeredOpener()
{
    return ProgrammeDetailSlot::OpenerSlot::current();
}
} // namespace

void ProgrammeDetailSlot::setOpener(Opener opener)
{
    registeredOpener() = std::move(opener);
}

ProgrammeDetailSlot& ProgrammeDetailSlot::instance()
{
    return *seam().get();
}

corvex::Seam<ProgrammeDetailSlot>& ProgrammeDetailSlot::seam()
{
    static corvex::Seam<ProgrammeDetailSlot> seam([] { return std::make_shared<ProgrammeDetailSlot>(); });
    return seam;
}

void ProgrammeDetailSlot::pushDetailViewController(ViewController* from, const Request& request, bool animated)
{
    // The current slot is read on each call, so an opener set after a slot was scoped is the one
    // used.
    if (registeredOpener()) {
        registeredOpener()(from, request, animated);
        return;
    }
    NavigationController* navigation = from ? from->navigationController() : nullptr;
    // With no controller or no navigation stack, nothing is pushed.
    if (!navigation)
        return;
    const QString name = request.channel.curPGMName.isEmpty() ? request.channel.name : request.channel.curPGMName;
    auto* page = new CXPlaceholderViewController(QString::fromUtf8(kPlaceholderMessage).arg(name));
    page->setTitle(name);
    page->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(page, animated);
}
