/*
 * Pushes the connection guide made from its nib onto a navigation stack, with a placeholder page
 * in its place when the nib yields no controller.
 */
#include "panels/home/RCConnectionGuide.h"

#include "engine/screens/CXPlaceholderViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"

void RCConnectionGuide::push(NavigationController* navigation, std::function<void()> handler)
{
    if (!navigation)
        return;
    const QString nib = QString::fromLatin1(kNibName);
    ViewController* guide = SceneRegistry::instance().controllerFromNib(nib);
    // Only a controller that implements RCConnectionGuide gets the handler; any other controller
    // is pushed without it, and the handler is dropped.
    if (auto* keeper = dynamic_cast<RCConnectionGuide*>(guide))
        keeper->setHandler(std::move(handler));
    if (!guide)
        guide = new CXPlaceholderViewController(nib);
    navigation->pushViewController(guide, true);
}
