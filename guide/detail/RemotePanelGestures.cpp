/*
 * Attaches three gestures to the page's view: a right swipe and a tap that close the side drawer
 * when its right side is open, and a left swipe that toggles the right side. Each handler holds
 * the page only through a QPointer and looks the drawer up when the gesture fires, so a page that
 * has gone or has no drawer makes the gesture do nothing.
 */
#include "guide/detail/RemotePanelGestures.h"

#include "platform/ui/SideDrawerController.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

void RemotePanelGestures::addTo(ViewController* page)
{
    QPointer<ViewController> self(page);
    auto* right = new SwipeGestureRecognizer([self](GestureRecognizer*) {
        SideDrawerController* drawer = self ? self->sideDrawerController() : nullptr;
        if (drawer && drawer->isRightOpen())
            drawer->close(true);
    });
    right->setDirection(SwipeGestureRecognizer::Direction::Right);
    page->view()->addGestureRecognizer(right);
    auto* left = new SwipeGestureRecognizer([self](GestureRecognizer*) {
        if (SideDrawerController* drawer = self ? self->sideDrawerController() : nullptr)
            drawer->toggleRight(true);
    });
    left->setDirection(SwipeGestureRecognizer::Direction::Left);
    page->view()->addGestureRecognizer(left);
    auto* tap = new TapGestureRecognizer([self](GestureRecognizer*) {
        SideDrawerController* drawer = self ? self->sideDrawerController() : nullptr;
        if (drawer && drawer->isRightOpen())
            drawer->close(true);
    });
    page->view()->addGestureRecognizer(tap);
}
