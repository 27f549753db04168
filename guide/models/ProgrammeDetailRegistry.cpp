/*
 * Keeps one registered programme-detail opener in a registry obtained through a seam, and falls
 * back to a placeholder page without one. pushDetailViewController hands the request to the opener
 * when one is registered. Otherwise it pushes a page titled with the programme's name, or with the
 * channel's name when that is empty, onto the navigation stack of `from`.
 */
#include "guide/models/ProgrammeDetailRegistry.h"

#include "engine/screens/CXPlaceholderViewController.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr auto kPlaceholderMessage = "节目详情：%1";
} // namespace

void ProgrammeDetailRegistry::registerOpener(Opener opener)
{
    m_opener = std::move(opener);
}

ProgrammeDetailRegistry& ProgrammeDetailRegistry::instance()
{
    return *seam().get();
}

corvex::Seam<ProgrammeDetailRegistry>& ProgrammeDetailRegistry::seam()
{
    static corvex::Seam<ProgrammeDetailRegistry> seam([] { return std::make_shared<ProgrammeDetailRegistry>(); });
    return seam;
}

void ProgrammeDetailRegistry::pushDetailViewController(ViewController* from, const Request& request, bool animated)
{
    if (m_opener) {
        // A copy: the detail it opens may scope or fill registries of its own.
        const Opener opener = m_opener;
        opener(from, request, animated);
        return;
    }
    NavigationController* navigation = from ? from->navigationController() : nullptr;
    // With no controller, or a controller without a navigation stack, nothing is pushed and
    // nothing is reported.
    if (!navigation)
        return;
    // For example, a channel whose curPGMName is empty titles the page with its name.
    const QString name = request.channel.curPGMName.isEmpty() ? request.channel.name : request.channel.curPGMName;
    auto* page = new CXPlaceholderViewController(QString::fromUtf8(kPlaceholderMessage).arg(name));
    page->setTitle(name);
    page->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(page, animated);
}
