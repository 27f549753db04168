#include "guide/detail/DetailControllerAdapter.h"

#include <QVariant>

#include "engine/screens/CXPlaceholderViewController.h"
#include "guide/detail/DetailTabBarViewController.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SideDrawerController.h"

namespace {

constexpr qreal kNarrowScreen = 320;
constexpr qreal kNarrowRightSize = 227;
constexpr qreal kWideScreen = 414;
constexpr qreal kWideRightSize = 293;
constexpr auto kSidePanelPlaceholder = "遥控";

} // namespace

std::optional<qreal> DetailControllerAdapter::rightSizeForScreenWidth(qreal screenWidth)
{
    if (screenWidth == kNarrowScreen)
        return kNarrowRightSize;
    if (screenWidth == kWideScreen)
        return kWideRightSize;
    return std::nullopt;
}

SideDrawerController* DetailControllerAdapter::pushDetailViewController(ViewController* from, const ChannelModel& channel,
                                                                        bool animated)
{
    NavigationController* navigation = from ? from->navigationController() : nullptr;
    if (!navigation)
        return nullptr;
    ViewController* side = SceneRegistry::instance().controllerFromNib(QString::fromLatin1(kSidePanelNib));
    if (!side)
        side = new CXPlaceholderViewController(localizedString(QString::fromUtf8(kSidePanelPlaceholder)));
    side->setProperty(kRemoteIdProperty, QVariant::fromValue(channel.controlId));

    auto* tabs = new DetailTabBarViewController(channel);
    tabs->setIsNeedEPG(isNeedEPG);
    tabs->setIsNeedChannel(isNeedChannel);
    tabs->setProvider(provider);

    auto* drawer = new SideDrawerController(tabs);
    drawer->setRightViewController(side);
    if (const auto size = rightSizeForScreenWidth(AppInfo::instance().screenSize().width()))
        drawer->setRightSize(*size);
    drawer->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(drawer, animated);
    return drawer;
}
