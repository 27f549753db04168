/*
 * Assembles a programme detail as a side drawer: the remote side panel on the right, the detail's
 * tab container in the centre, then pushes the drawer onto the opener's navigation stack. The
 * panel learns the channel only through dynamic properties set before the push, and the tab
 * container takes the adapter's flags and operator.
 */
#include "guide/detail/DetailControllerAdapter.h"

#include "kit/ScreenMetrics.h"
#include "engine/screens/CXPlaceholderViewController.h"
#include "guide/detail/DetailTabBarViewController.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SideDrawerController.h"

#include <QVariant>

namespace {

constexpr qreal kNarrowRightSize = 227;
constexpr qreal kWideRightSize = 293;
constexpr auto kSidePanelPlaceholder = "遥控";

} // namespace

std::optional<qreal> DetailControllerAdapter::rightSizeForScreenWidth(qreal screenWidth)
{
    // Widths are compared exactly, so any other width, even one close to these, yields nothing and
    // the drawer keeps its default.
    if (screenWidth == ScreenMetrics::kNarrowDesignWidth)
        return kNarrowRightSize;
    if (screenWidth == ScreenMetrics::kWideDesignWidth)
        return kWideRightSize;
    return std::nullopt;
}

SideDrawerController* DetailControllerAdapter::pushDetailViewController(ViewController* from, const ChannelModel& channel,
                                                                        bool animated)
{
    NavigationController* navigation = from ? from->navigationController() : nullptr;
    // Without a navigation stack, nothing is built and null is returned.
    if (!navigation)
        return nullptr;
    ViewController* side = SceneRegistry::instance().controllerFromNib(QString::fromLatin1(kSidePanelNib));
    // If the nib is not registered, a placeholder titled with the localized string stands in so
    // the drawer still has a right side.
    if (!side)
        side = new CXPlaceholderViewController(localizedString(QString::fromUtf8(kSidePanelPlaceholder)));
    // The panel finds the operator's number when its switch is tapped: the opener's may be old.
    side->setProperty(kRemoteIdProperty, QVariant::fromValue(qint64(channel.controlId)));
    side->setProperty(kChannelIdProperty, QVariant::fromValue(channel.cid));
    side->setProperty(kChannelNameProperty, channel.name);
    // A missing operator is passed as an empty string.
    side->setProperty(kOperatorProperty, provider ? provider->toJsonText() : QString());

    auto* tabs = new DetailTabBarViewController(channel);
    tabs->setIsNeedEPG(isNeedEPG);
    tabs->setIsNeedChannel(isNeedChannel);
    tabs->setProvider(provider);

    auto* drawer = new SideDrawerController(tabs);
    drawer->setRightViewController(side);
    // The right size is set only for the two known widths.
    if (const auto size = rightSizeForScreenWidth(AppInfo::instance().screenSize().width()))
        drawer->setRightSize(*size);
    // The opener's bottom bar is hidden while the detail is on the stack.
    drawer->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(drawer, animated);
    return drawer;
}
