/*
 * Gives every module page its shared behaviour. This covers the home bar item and picture (the
 * "icon_homepage" image tinted black), 1-point lines a page can add under its bars, portrait-only
 * rotation, and the status bar look applied on each appearance. It also provides a one-step back.
 */
#include "engine/screens/CXModViewController.h"

#include "engine/screens/CXImageUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenTypes.h"
#include "platform/ui/View.h"

namespace {

constexpr qreal kTopBarLineTop = 64;
constexpr qreal kLineHeight = 1;
constexpr auto kHomeImage = "icon_homepage";

} // namespace

const QColor CXModViewController::kLineColor = QColor(141, 177, 219);
const QColor CXModViewController::kBarTint = QColor(Qt::black);

QPixmap CXModViewController::homePicture()
{
    const QImage picture = cx_imageNamed(QString::fromLatin1(kHomeImage));
    // A missing picture gives a null pixmap, which homeBarButtonItem turns into a text item.
    return picture.isNull() ? QPixmap() : QPixmap::fromImage(cx_imageWithTint(picture, kBarTint));
}

BarButtonItem* CXModViewController::homeBarButtonItem(std::function<void()> action)
{
    const QPixmap picture = homePicture();
    // Without a picture the item shows the text "Home", so it is never empty.
    if (picture.isNull())
        return new BarButtonItem(QStringLiteral("Home"), std::move(action));
    return new BarButtonItem(picture, std::move(action));
}

CXModViewController::CXModViewController(QObject* parent)
    : ViewController(parent)
{
}

void CXModViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The status bar is app-wide, so it is set on every appearance: the previous page may have
    // left it hidden or in another style.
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
    // Spans the view's width at the time of the call; FlexibleWidth keeps it spanning when the
    // view resizes later.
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
    // Without a navigation stack nothing happens.
    if (NavigationController* nav = navigationController())
        nav->popViewController(true);
}
