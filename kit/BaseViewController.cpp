/*
 * Implements the app's base page. Each appearance pushes the page's status bar answers to the
 * application, and the orientation answers follow the configuration's upside-down switch. The
 * need* methods add top-bar pieces to the root view on demand. needTopView creates the top view,
 * title label and back button and keeps pointers to them, and the back button leads to baseBack.
 * The destructor removes the page from the default notification centre.
 */
#include "kit/BaseViewController.h"

#include "helpers/AppConfigure.h"
#include "kit/CXBaseViewController.h"
#include "kit/ScreenMetrics.h"
#include "kit/TopBarLine.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

BaseViewController::BaseViewController(QObject* parent)
    : ViewController(parent)
{
}

BaseViewController::~BaseViewController()
{
    // Unregisters this page from the notifications it observes before it goes.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void BaseViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The answers are applied without animation on every appearance, so coming back to this page
    // restores its status bar after another page changed it.
    Application::shared().setStatusBarHidden(prefersStatusBarHidden(), StatusBarAnimation::None);
    Application::shared().setStatusBarStyle(preferredStatusBarStyle(), false);
}

unsigned BaseViewController::supportedInterfaceOrientations() const
{
    if (AppConfigure::screenPortraitUpsideDown())
        return InterfaceOrientationMask::PortraitUpsideDown;
    return InterfaceOrientationMask::Portrait | InterfaceOrientationMask::PortraitUpsideDown;
}

bool BaseViewController::shouldAutorotate() const
{
    return AppConfigure::screenPortraitUpsideDown();
}

void BaseViewController::needTopView()
{
    View* root = view();
    // Each piece takes the root view's width at this moment; this code does not resize them later.
    const qreal width = root->bounds().width();
    m_baseTopView = new View(QRectF(0, 0, width, kTopViewHeight));
    m_baseTopView->setName(QStringLiteral("baseTopView"));
    m_baseTopView->setBackgroundColor(Qt::white);
    root->addSubview(m_baseTopView);

    // The title lies on the page itself, under the status bar; later titles do not reach it.
    m_baseTitleLabel = new Label(QRectF(0, kTitleTop, width, kTitleHeight));
    m_baseTitleLabel->setName(QStringLiteral("baseTitleLabel"));
    m_baseTitleLabel->setTextAlignment(Qt::AlignHCenter);
    m_baseTitleLabel->setText(title());
    root->addSubview(m_baseTitleLabel);

    m_baseBackButton = new Button();
    m_baseBackButton->setName(QStringLiteral("baseBackButton"));
    m_baseBackButton->setImage(ImageView::imageNamed(QStringLiteral("icon_back")));
    // sizeToFit sizes the button to its image first, so its height can centre it on the title. For
    // a 24-point-high icon, the top is the title's centre y minus 12.
    m_baseBackButton->sizeToFit();
    const QSizeF size = m_baseBackButton->frame().size();
    m_baseBackButton->setFrame(QRectF(kBackButtonLeading, m_baseTitleLabel->frame().center().y() - size.height() / 2,
                                      size.width(), size.height()));
    // A guarded pointer: a tap after the page is destroyed does nothing instead of calling into a
    // freed page.
    QPointer<BaseViewController> self(this);
    m_baseBackButton->addTarget(ControlEvent::TouchUpInside, [self](Control*) {
        if (self)
            self->baseBack();
    });
    root->addSubview(m_baseBackButton);
}

void BaseViewController::needLineView()
{
    // The line is not kept here; TopBarLine is given the root view and the top bar's height.
    new TopBarLine(view(), ScreenMetrics::kTopBarHeight);
}

void BaseViewController::needNavigationBarBottomLineView()
{
    // Uses the remote screens' helper, so both bases draw the same 1-point line at the very top.
    CXBaseViewController::addLineView(view(), 0);
}

void BaseViewController::baseBack()
{
    // Without a navigation controller nothing happens; the pop is animated.
    if (NavigationController* nav = navigationController())
        nav->popViewController(true);
}
