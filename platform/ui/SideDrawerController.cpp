/*
 * Keeps a centre view controller over one or two side controllers and moves the centre's frame to
 * uncover a side, either through openLeft, openRight and close (which all go through slide) or
 * through a pan handled in handlePan. Changes of side, size, mode or open state end in
 * layoutPanels, which sizes the sides, hides any side that is not open, places the centre unless a
 * slide is under way, and lays the shield over the centre's visible strip. m_open, m_openSide and
 * m_sliding are the shared state: slide and handlePan set them, and layoutPanels reads them.
 */
#include "platform/ui/SideDrawerController.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

SideDrawerController::SideDrawerController(ViewController* center, ViewController* left, QObject* parent)
    : ViewController(parent)
{
    setCenterViewController(center);
    setLeftViewController(left);
}

void SideDrawerController::loadView()
{
    ViewController::loadView();
    view()->setBackgroundColor(Qt::black);
    // The shield stays above the centre; while a side is open it covers the centre's visible
    // strip, so touches there reach the tap recogniser instead of the centre.
    m_shield = new View();
    m_shield->setName(QStringLiteral("drawerShield"));
    m_shield->setHidden(true);
    view()->addSubview(m_shield);
    // The pan sits on this controller's own view with this as its delegate, so
    // gestureRecognizerShouldBegin and gestureRecognizerShouldReceiveTouch decide when it may act.
    m_pan = new PanGestureRecognizer([this](GestureRecognizer* g) { handlePan(g); });
    m_pan->setDelegate(this);
    view()->addGestureRecognizer(m_pan);
    m_tap = new TapGestureRecognizer([this](GestureRecognizer*) {
        if (m_open)
            close(true);
    });
    m_shield->addGestureRecognizer(m_tap);
    // Sides go in at index 0 and the centre just below the shield, giving the stack sides, centre,
    // shield; with both sides present the right one ends up lowest.
    if (m_left)
        view()->insertSubview(m_left->view(), 0);
    if (m_right)
        view()->insertSubview(m_right->view(), 0);
    if (m_center)
        view()->insertSubviewBelow(m_center->view(), m_shield);
    // layoutPanels returns early until the shield exists, so it can only run here once the shield
    // is made.
    layoutPanels();
}

void SideDrawerController::setCenterViewController(ViewController* controller)
{
    if (controller == m_center)
        return;
    ViewController* old = m_center;
    // Appearance transitions are sent to the old and new centre only while this controller has
    // appeared.
    const bool onScreen = appearState() == AppearState::Appeared;
    if (old) {
        if (onScreen)
            old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded())
            old->view()->removeFromSuperview();
        if (onScreen)
            old->endAppearanceTransition();
        old->removeFromParentViewController();
        ViewController::releaseLater(old);
    }
    m_center = controller;
    if (!controller)
        return;
    // Only the first non-null centre is kept; because m_firstCenter is a QPointer it becomes null
    // if that controller is destroyed, and the next centre set then takes its place.
    if (!m_firstCenter)
        m_firstCenter = controller;
    addChildViewController(controller);
    if (isViewLoaded()) {
        view()->insertSubviewBelow(controller->view(), m_shield);
        layoutPanels();
        if (onScreen) {
            controller->beginAppearanceTransition(true, false);
            controller->endAppearanceTransition();
        }
    }
}

void SideDrawerController::setLeftViewController(ViewController* controller)
{
    attachSide(m_left, controller);
}

void SideDrawerController::setRightViewController(ViewController* controller)
{
    attachSide(m_right, controller);
}

// Takes a reference to m_left or m_right so both setters share one path; unlike the centre, a side
// gets no appearance transition here, since slide sends one when the side opens or closes.
void SideDrawerController::attachSide(ViewController*& slot, ViewController* controller)
{
    if (controller == slot)
        return;
    if (slot) {
        if (slot->isViewLoaded())
            slot->view()->removeFromSuperview();
        slot->removeFromParentViewController();
        ViewController::releaseLater(slot);
    }
    slot = controller;
    if (!controller)
        return;
    addChildViewController(controller);
    if (isViewLoaded()) {
        view()->insertSubview(controller->view(), 0);
        layoutPanels();
    }
}

void SideDrawerController::setLeftSize(qreal size)
{
    // Not checked against the bounds: a size wider than the view gives a drawer width of 0 through
    // the max in leftDrawerWidth.
    m_leftSize = size;
    layoutPanels();
}

void SideDrawerController::setRightSize(qreal size)
{
    m_rightSize = size;
    layoutPanels();
}

qreal SideDrawerController::boundsWidth() const
{
    // view() is not const, hence the cast; the isViewLoaded check keeps this from loading the
    // view, so drawer widths are 0 until it is loaded.
    return isViewLoaded() ? const_cast<SideDrawerController*>(this)->view()->bounds().width() : 0;
}

qreal SideDrawerController::leftDrawerWidth() const
{
    // For example, bounds 375 wide and a left size of 60 give a drawer of 315, leaving 60 of the
    // centre in view.
    return std::max<qreal>(0, boundsWidth() - m_leftSize);
}

qreal SideDrawerController::rightDrawerWidth() const
{
    return std::max<qreal>(0, boundsWidth() - m_rightSize);
}

void SideDrawerController::setCenterHiddenInteraction(CenterHiddenInteraction mode)
{
    m_hiddenInteraction = mode;
    layoutPanels();
}

QRectF SideDrawerController::centerFrame(bool open) const
{
    const QRectF all = const_cast<SideDrawerController*>(this)->view()->bounds();
    if (!open)
        return all;
    // With bounds 375 wide, an open left side with size 60 moves the centre to x = 315, and an
    // open right side with size 44 moves it to x = -331, leaving 44 of it at the left edge.
    return m_openSide == Side::Left ? all.translated(leftDrawerWidth(), 0) : all.translated(-rightDrawerWidth(), 0);
}

void SideDrawerController::layoutPanels()
{
    if (!isViewLoaded() || !m_shield)
        return;
    const QRectF all = view()->bounds();
    if (m_left && m_left->isViewLoaded())
        m_left->view()->setFrame(QRectF(0, 0, leftDrawerWidth(), all.height()));
    if (m_right && m_right->isViewLoaded())
        m_right->view()->setFrame(QRectF(all.width() - rightDrawerWidth(), 0, rightDrawerWidth(), all.height()));
    // The sides lie under the centre, which covers them whole while they are closed: only the
    // open one is shown (painting a hidden side, a full screen of pictures and rows, was a good
    // part of every paint of the centre). A slide or a pan shows the side it uncovers itself.
    if (!m_sliding) {
        // During a slide or pan the sides' visibility is left to slide and handlePan, which unhide
        // the side being uncovered.
        for (const Side side : {Side::Left, Side::Right}) {
            ViewController* controller = sideController(side);
            if (controller && controller->isViewLoaded())
                controller->view()->setHidden(!m_open || m_openSide != side);
        }
    }
    // The centre's frame is left alone while sliding, so a relayout in the middle of an animation
    // or a pan does not snap it back.
    if (m_center && m_center->isViewLoaded() && !m_sliding)
        m_center->view()->setFrame(centerFrame(m_open));
    // While open, the visible strip of the centre is covered unless it keeps full interaction.
    m_shield->setFrame(centerFrame(true));
    m_shield->setHidden(!m_open || m_hiddenInteraction == CenterHiddenInteraction::Full);
    view()->bringSubviewToFront(m_shield);
}

void SideDrawerController::openLeft(bool animated)
{
    // Does nothing while any side is open, the other side included; toggleLeft with the right side
    // open therefore only closes it.
    if (m_left && !m_open) {
        m_openSide = Side::Left;
        slide(true, animated);
    }
}

void SideDrawerController::openRight(bool animated)
{
    if (m_right && !m_open) {
        m_openSide = Side::Right;
        slide(true, animated);
    }
}

void SideDrawerController::close(bool animated)
{
    if (m_open)
        slide(false, animated);
}

void SideDrawerController::toggleLeft(bool animated)
{
    if (m_open)
        close(animated);
    else
        openLeft(animated);
}

void SideDrawerController::toggleRight(bool animated)
{
    if (m_open)
        close(animated);
    else
        openRight(animated);
}

void SideDrawerController::slide(bool open, bool animated)
{
    // Forces the view to load so centerFrame and the side views have something to work on.
    view();
    const bool onScreen = appearState() == AppearState::Appeared;
    // Held as QPointers so finish, which may run after the animation, sees null if this controller
    // or the side has been destroyed.
    QPointer<ViewController> side = sideController(m_openSide);
    if (onScreen && side)
        side->beginAppearanceTransition(open, animated);
    m_open = open;
    // The side is unhidden for closing as well as opening, so it shows while the centre moves over
    // it; finish's layoutPanels hides it again once closed.
    if (side)
        side->view()->setHidden(false);
    QPointer<SideDrawerController> self(this);
    auto finish = [self, side, onScreen](bool) {
        if (!self)
            return;
        self->m_sliding = false;
        if (onScreen && side)
            side->endAppearanceTransition();
        self->layoutPanels();
    };
    // With no centre nothing moves, so the state is settled at once.
    if (!m_center) {
        finish(true);
        return;
    }
    m_sliding = true;
    View* centerView = m_center->view();
    const QRectF target = centerFrame(open);
    View::animate(animated ? kSlideDuration : 0, [&] { centerView->setFrame(target); }, finish);
    // Without animation, sliding is cleared and the layout redone here rather than waiting on the
    // completion.
    if (!animated) {
        m_sliding = false;
        layoutPanels();
    }
}

void SideDrawerController::handlePan(GestureRecognizer* recognizer)
{
    auto* pan = static_cast<PanGestureRecognizer*>(recognizer);
    if (!m_center)
        return;
    View* centerView = m_center->view();
    // The centre moves right to uncover the left side and left to uncover the right side.
    const qreal maxX = m_left ? leftDrawerWidth() : 0;
    const qreal minX = m_right ? -rightDrawerWidth() : 0;
    switch (pan->state()) {
    case GestureRecognizer::State::Began:
        // Starts from the current frame, so a pan begun with a side open continues from where the
        // centre already is.
        m_panStartX = centerView->frame().x();
        m_sliding = true;
        [[fallthrough]];
    case GestureRecognizer::State::Changed: {
        // The side away from which the centre is moving is hidden, so only the uncovered one shows
        // under it.
        const qreal x = std::clamp<qreal>(m_panStartX + pan->translationInView(view()).x(), minX, maxX);
        if (m_left)
            m_left->view()->setHidden(x < 0);
        if (m_right)
            m_right->view()->setHidden(x > 0);
        centerView->setFrame(centerFrame(false).translated(x, 0));
        break;
    }
    default: {
        m_sliding = false;
        const qreal x = centerView->frame().x();
        const qreal velocity = pan->velocityInView(view()).x();
        // The side is chosen by where the centre sits; exactly at 0 the sign of the velocity
        // decides.
        const Side side = x < 0 || (x == 0 && velocity < 0) ? Side::Right : Side::Left;
        const qreal width = side == Side::Left ? maxX : -minX;
        const qreal reach = std::abs(x);
        const bool towardSide = side == Side::Left ? velocity > 0 : velocity < 0;
        // A flick faster than 500 decides by direction alone; otherwise the side opens when past
        // half its width, e.g. x = 200 of 315 opens the left side, while the same x with velocity
        // -600 closes it.
        const bool open = width > 0 && (std::abs(velocity) > 500 ? towardSide : reach > width / 2);
        if (open != m_open || (open && side != m_openSide)) {
            if (m_open && open) {
                // Swept across from one side to the other: the other side is open now.
                m_openSide = side;
                View::animate(kSlideDuration, [&] { centerView->setFrame(centerFrame(true)); });
                layoutPanels();
                break;
            }
            if (open)
                m_openSide = side;
            slide(open, true);
        } else {
            // Nothing changes: the centre animates back to its resting frame and layoutPanels
            // restores the visibility the pan altered.
            QPointer<SideDrawerController> self(this);
            View::animate(kSlideDuration, [&] { centerView->setFrame(centerFrame(m_open)); }, [self](bool) {
                if (self)
                    self->layoutPanels();
            });
        }
        break;
    }
    }
}

bool SideDrawerController::gestureRecognizerShouldBegin(GestureRecognizer* recognizer)
{
    // Only the pan is gated; the shield's tap is always allowed.
    if (recognizer != m_pan)
        return true;
    if (!m_left && !m_right)
        return false;
    // With a side open a pan may start anywhere to close it, whatever the pan mode.
    if (m_open)
        return true;
    if (m_panMode == PanMode::None)
        return false;
    const QPointF point = recognizer->locationInView(view());
    if (m_panMode == PanMode::NavigationBar) {
        auto* nav = qobject_cast<NavigationController*>(m_center);
        // In navigation bar mode the centre must be a NavigationController whose bar shows, and
        // the touch must be at or above the bar's bottom edge.
        return nav && !nav->isNavigationBarHidden() && point.y() <= nav->navigationBar()->frame().bottom();
    }
    return true;
}

bool SideDrawerController::gestureRecognizerShouldReceiveTouch(GestureRecognizer* recognizer, View*)
{
    // With the drawer closed and pan mode None the pan is not even given the touch.
    if (recognizer == m_pan)
        return m_open || m_panMode != PanMode::None;
    return true;
}

QList<ViewController*> SideDrawerController::childrenForAppearance() const
{
    QList<ViewController*> shown;
    if (m_center)
        shown.append(m_center);
    // The side counts for appearance only while it is open.
    if (ViewController* side = sideController(m_openSide); side && m_open)
        shown.append(side);
    return shown;
}

bool SideDrawerController::prefersStatusBarHidden() const
{
    // Status bar and rotation preferences follow the centre, with fixed defaults when there is
    // none.
    return m_center ? m_center->prefersStatusBarHidden() : false;
}

StatusBarStyle SideDrawerController::preferredStatusBarStyle() const
{
    return m_center ? m_center->preferredStatusBarStyle() : StatusBarStyle::Default;
}

unsigned SideDrawerController::supportedInterfaceOrientations() const
{
    return m_center ? m_center->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

bool SideDrawerController::shouldAutorotate() const
{
    return m_center ? m_center->shouldAutorotate() : true;
}
