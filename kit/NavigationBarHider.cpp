/*
 * hide records the stack's bar state and restore puts it back, so the calls must come in that
 * order. A restore with no hide before it shows the bar, because m_wasHidden starts false. A page
 * outside a navigation stack makes both calls do nothing.
 */
#include "kit/NavigationBarHider.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

void NavigationBarHider::hide(ViewController* page, bool animated)
{
    if (NavigationController* navigation = page->navigationController()) {
        m_wasHidden = navigation->isNavigationBarHidden();
        navigation->setNavigationBarHidden(true, animated);
    }
}

void NavigationBarHider::restore(ViewController* page, bool animated) const
{
    if (NavigationController* navigation = page->navigationController())
        navigation->setNavigationBarHidden(m_wasHidden, animated);
}
