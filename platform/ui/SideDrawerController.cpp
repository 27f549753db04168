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
    m_shield = new View();
    m_shield->setName(QStringLiteral("drawerShield"));
    m_shield->setHidden(true);
    view()->addSubview(m_shield);
    m_pan = new PanGestureRecognizer([this](GestureRecognizer* g) { handlePan(g); });
    m_pan->setDelegate(this);
    view()->addGestureRecognizer(m_pan);
    m_tap = new TapGestureRecognizer([this](GestureRecognizer*) {
        if (m_open)
            close(true);
    });
    m_shield->addGestureRecognizer(m_tap);
    if (m_left)
        view()->insertSubview(m_left->view(), 0);
    if (m_center)
        view()->insertSubviewBelow(m_center->view(), m_shield);
    layoutPanels();
}

void SideDrawerController::setCenterViewController(ViewController* controller)
{
    if (controller == m_center)
        return;
    ViewController* old = m_center;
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
    if (controller == m_left)
        return;
    if (m_left) {
        if (m_left->isViewLoaded())
            m_left->view()->removeFromSuperview();
        m_left->removeFromParentViewController();
        ViewController::releaseLater(m_left);
    }
    m_left = controller;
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
    m_leftSize = size;
    layoutPanels();
}

qreal SideDrawerController::leftDrawerWidth() const
{
    const qreal width = isViewLoaded() ? const_cast<SideDrawerController*>(this)->view()->bounds().width() : 0;
    return std::max<qreal>(0, width - m_leftSize);
}

void SideDrawerController::setCenterHiddenInteraction(CenterHiddenInteraction mode)
{
    m_hiddenInteraction = mode;
    layoutPanels();
}

QRectF SideDrawerController::centerFrame(bool open) const
{
    const QRectF all = const_cast<SideDrawerController*>(this)->view()->bounds();
    return open ? all.translated(leftDrawerWidth(), 0) : all;
}

void SideDrawerController::layoutPanels()
{
    if (!isViewLoaded() || !m_shield)
        return;
    const QRectF all = view()->bounds();
    if (m_left && m_left->isViewLoaded())
        m_left->view()->setFrame(QRectF(0, 0, leftDrawerWidth(), all.height()));
    if (m_center && m_center->isViewLoaded() && !m_sliding)
        m_center->view()->setFrame(centerFrame(m_open));
    // While open, the visible strip of the centre is covered unless it keeps full interaction.
    m_shield->setFrame(centerFrame(true));
    m_shield->setHidden(!m_open || m_hiddenInteraction == CenterHiddenInteraction::Full);
    view()->bringSubviewToFront(m_shield);
}

void SideDrawerController::openLeft(bool animated)
{
    if (m_left && !m_open)
        slide(true, animated);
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

void SideDrawerController::slide(bool open, bool animated)
{
    view();
    const bool onScreen = appearState() == AppearState::Appeared;
    if (onScreen && m_left)
        m_left->beginAppearanceTransition(open, animated);
    m_open = open;
    if (m_left)
        m_left->view()->setHidden(false);
    QPointer<SideDrawerController> self(this);
    auto finish = [self, onScreen](bool) {
        if (!self)
            return;
        self->m_sliding = false;
        if (onScreen && self->m_left)
            self->m_left->endAppearanceTransition();
        self->layoutPanels();
    };
    if (!m_center) {
        finish(true);
        return;
    }
    m_sliding = true;
    View* centerView = m_center->view();
    const QRectF target = centerFrame(open);
    View::animate(animated ? kSlideDuration : 0, [&] { centerView->setFrame(target); }, finish);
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
    const qreal width = leftDrawerWidth();
    switch (pan->state()) {
    case GestureRecognizer::State::Began:
        m_panStartX = centerView->frame().x();
        m_sliding = true;
        if (m_left)
            m_left->view()->setHidden(false);
        [[fallthrough]];
    case GestureRecognizer::State::Changed: {
        const qreal x = std::clamp<qreal>(m_panStartX + pan->translationInView(view()).x(), 0, width);
        centerView->setFrame(centerFrame(false).translated(x, 0));
        break;
    }
    default: {
        m_sliding = false;
        const qreal x = centerView->frame().x();
        const qreal velocity = pan->velocityInView(view()).x();
        const bool open = std::abs(velocity) > 500 ? velocity > 0 : x > width / 2;
        if (open != m_open)
            slide(open, true);
        else
            View::animate(kSlideDuration, [&] { centerView->setFrame(centerFrame(m_open)); });
        break;
    }
    }
}

bool SideDrawerController::gestureRecognizerShouldBegin(GestureRecognizer* recognizer)
{
    if (recognizer != m_pan)
        return true;
    if (!m_left)
        return false;
    if (m_open)
        return true;
    if (m_panMode == PanMode::None)
        return false;
    const QPointF point = recognizer->locationInView(view());
    if (m_panMode == PanMode::NavigationBar) {
        auto* nav = qobject_cast<NavigationController*>(m_center);
        return nav && !nav->isNavigationBarHidden() && point.y() <= nav->navigationBar()->frame().bottom();
    }
    return true;
}

bool SideDrawerController::gestureRecognizerShouldReceiveTouch(GestureRecognizer* recognizer, View*)
{
    if (recognizer == m_pan)
        return m_open || m_panMode != PanMode::None;
    return true;
}

QList<ViewController*> SideDrawerController::childrenForAppearance() const
{
    QList<ViewController*> shown;
    if (m_center)
        shown.append(m_center);
    if (m_left && m_open)
        shown.append(m_left);
    return shown;
}

bool SideDrawerController::prefersStatusBarHidden() const
{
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
