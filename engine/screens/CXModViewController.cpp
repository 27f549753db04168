#include "engine/screens/CXModViewController.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenTypes.h"
#include "platform/ui/View.h"

namespace {

constexpr qreal kTopBarLineTop = 64;
constexpr qreal kLineHeight = 1;

} // namespace

const QColor CXModViewController::kLineColor = QColor(141, 177, 219);

CXModViewController::CXModViewController(QObject* parent)
    : ViewController(parent)
{
}

void CXModViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    Application::shared().setStatusBarHidden(prefersStatusBarHidden(), StatusBarAnimation::None);
    Application::shared().setStatusBarStyle(preferredStatusBarStyle());
}

unsigned CXModViewController::supportedInterfaceOrientations() const
{
    return InterfaceOrientationMask::Portrait | InterfaceOrientationMask::PortraitUpsideDown;
}

View* CXModViewController::addLine(qreal top)
{
    View* parent = view();
    auto* line = new View(QRectF(0, top, parent->bounds().width(), kLineHeight));
    line->setName(QStringLiteral("lineView"));
    line->setBackgroundColor(kLineColor);
    Layout::setAutoresizingMask(line, AutoresizingMask::FlexibleWidth);
    parent->addSubview(line);
    return line;
}

View* CXModViewController::needLineView()
{
    return addLine(kTopBarLineTop);
}

View* CXModViewController::needNavigationBarBottomLineView()
{
    return addLine(0);
}

void CXModViewController::baseBack()
{
    if (NavigationController* nav = navigationController())
        nav->popViewController(true);
}
