/*
 * Implements the remote screens' base: status bar answers applied on each appearance, both
 * portrait orientations with autorotation always on, separator lines, going back, and a one-call
 * alert with the screen as its delegate. addLineView is static, so the other base draws the same
 * line with it.
 */
#include "kit/CXBaseViewController.h"

#include "kit/ScreenMetrics.h"
#include "kit/TopBarLine.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

namespace {

constexpr qreal kLineHeight = 1;

} // namespace

// Every line made by addLineView uses this colour.
const QColor CXBaseViewController::kLineColor = QColor(141, 177, 219);

CXBaseViewController::CXBaseViewController(QObject* parent)
    : ViewController(parent)
{
}

void CXBaseViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    Application::shared().setStatusBarHidden(prefersStatusBarHidden(), StatusBarAnimation::None);
    Application::shared().setStatusBarStyle(preferredStatusBarStyle(), false);
}

unsigned CXBaseViewController::supportedInterfaceOrientations() const
{
    // A fixed answer, unlike BaseViewController, which reads the configuration's switch.
    return InterfaceOrientationMask::Portrait | InterfaceOrientationMask::PortraitUpsideDown;
}

bool CXBaseViewController::shouldAutorotate() const
{
    return true;
}

View* CXBaseViewController::addLineView(View* parent, qreal top)
{
    // The line takes the parent's width at the time of the call.
    auto* line = new View(QRectF(0, top, parent->bounds().width(), kLineHeight));
    line->setName(QStringLiteral("lineView"));
    line->setBackgroundColor(kLineColor);
    parent->addSubview(line);
    return line;
}

void CXBaseViewController::needLineView()
{
    // Made and let go here; TopBarLine is given the root view and the top bar's height.
    new TopBarLine(view(), ScreenMetrics::kTopBarHeight);
}

void CXBaseViewController::needNavigationBarBottomLineView()
{
    addLineView(view(), 0);
}

void CXBaseViewController::baseBack()
{
    if (NavigationController* nav = navigationController())
        nav->popViewController(true);
}

AlertView* CXBaseViewController::showAlertViewWithTitle(const QString& title, const QString& message,
                                                        const QString& cancelButtonTitle, const QString& otherButtonTitle)
{
    QStringList others;
    // A null title adds no second button, but an empty non-null title still adds one.
    if (!otherButtonTitle.isNull())
        others << otherButtonTitle;
    // The screen becomes the delegate, so taps reach alertViewClickedButtonAtIndex; no pointer to
    // the alert is kept.
    auto* alert = new AlertView(title, message, this, cancelButtonTitle, others);
    alert->show();
    return alert;
}

// Taps are ignored unless a subclass overrides this.
void CXBaseViewController::alertViewClickedButtonAtIndex(AlertView*, int) {}
