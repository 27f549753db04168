#include "panels/home/CustomTabBarController.h"

#include "engine/CXModelConfigModel.h"
#include "engine/RemoteDevice.h"
#include "engine/screens/CXModViewController.h"
#include "panels/devices/BaseSubDeviceView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenTypes.h"
#include "platform/ui/SystemColors.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

#include <memory>

namespace {

// The platform's default bar tint.
const QColor kPlatformTint = SystemColors::tint();

// The root page of a tab (every tab is a navigation stack).
ViewController* rootOf(ViewController* page)
{
    if (auto* stack = qobject_cast<NavigationController*>(page))
        return stack->viewControllers().value(0);
    return page;
}

} // namespace

CustomTabBarController::CustomTabBarController(QObject* parent) : TabBarController(parent)
{
    setDelegate(this);
}

TabBarController* CustomTabBarController::make()
{
    return new CustomTabBarController();
}

void CustomTabBarController::viewDidLoad()
{
    TabBarController::viewDidLoad();
    auto* background = new ImageView(ImageView::imageNamed(QString::fromLatin1(kBackgroundImage)));
    background->setName(QStringLiteral("backgroundView"));
    background->setContentMode(ContentMode::ScaleToFill);
    // The ground fills the container at any width (at the picture's own 375 x 667 points, a
    // wider screen showed the keys past it white on white).
    background->setFrame(view()->bounds());
    Layout::setAutoresizingMask(background, AutoresizingMask::FlexibleSize);
    view()->addSubview(background);
    view()->sendSubviewToBack(background);
    view()->setBackgroundColor(Qt::transparent);
    navigationItem()->setLeftBarButtonItem(makeHomeItem(QColor()));
}

BarButtonItem* CustomTabBarController::makeHomeItem(const QColor& color)
{
    QPixmap homeImage = ImageView::imageNamed(QString::fromLatin1(kHomeImage));
    if (homeImage.isNull()) {
        auto* item = new BarButtonItem(QStringLiteral("Home"), [this] { home(); });
        item->setTintColor(color);
        return item;
    }
    // The picture is drawn white for the remote's dark ground; other bars get it in their colour.
    if (color.isValid()) {
        QPainter painter(&homeImage);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(homeImage.rect(), color);
    }
    return new BarButtonItem(homeImage, [this] { home(); });
}

void CustomTabBarController::viewWillAppear(bool animated)
{
    TabBarController::viewWillAppear(animated);
    if (NavigationController* holder = navigationController())
        holder->setNavigationBarHidden(true, true);
}

void CustomTabBarController::viewWillDisappear(bool animated)
{
    TabBarController::viewWillDisappear(animated);
    NavigationController* holder = navigationController();
    if (!holder)
        return;
    const QList<ViewController*> stack = holder->viewControllers();
    // A screen pushed over the container leaves the holding bar as it is.
    if (stack.size() >= 2 && stack.at(stack.size() - 2) == this)
        return;
    if (!stack.contains(this))
        holder->navigationBar()->setOverlayColor(Qt::white);
}

void CustomTabBarController::home()
{
    if (NavigationController* holder = navigationController())
        holder->popViewController(true);
}

bool CustomTabBarController::shouldSelectViewController(TabBarController* tabs, ViewController* controller)
{
    // The "More" list keeps the platform's plain look: black title, default tint, no overlay.
    if (controller && tabs && tabs->hasMoreList() && controller == tabs->moreNavigationController()) {
        NavigationBar* bar = tabs->moreNavigationController()->navigationBar();
        bar->setTitleColor(Qt::black);
        bar->setTintColor(kPlatformTint);
        bar->resetOverlay();
        Application::shared().setStatusBarStyle(StatusBarStyle::Default);
        // The list leaves the remote as the other pages do: by a home item on the left of its
        // bar (which Escape and the mouse's back button press too).
        ViewController* list = tabs->moreNavigationController()->viewControllers().value(0);
        if (list && !list->navigationItem()->leftBarButtonItem())
            list->navigationItem()->setLeftBarButtonItem(makeHomeItem(kPlatformTint));
    }
    return true;
}

unsigned CustomTabBarController::supportedInterfaceOrientations() const
{
    if (isMoreListShown())
        return InterfaceOrientationMask::Portrait;
    return TabBarController::supportedInterfaceOrientations();
}

void CustomTabBarController::didSelectViewController(TabBarController*, ViewController*)
{
    // The pages keep their title views and right items: a navigation item owns what it shows,
    // so sharing them with the container's hidden item would let one delete the other's view.
}

void CustomTabBarController::didEndCustomizingViewControllers(TabBarController*, const QList<ViewController*>& pages,
                                                              bool changed)
{
    if (!changed)
        return;
    // The new order is already applied: the panel may stand anywhere in it.
    std::shared_ptr<RemoteDevice> device;
    for (ViewController* page : pages) {
        if (auto* panel = qobject_cast<BaseSubDeviceView*>(rootOf(page))) {
            device = panel->device();
            break;
        }
    }
    if (!device)
        return;
    for (int i = 0; i < pages.size(); ++i) {
        auto* module = qobject_cast<CXModViewController*>(rootOf(pages.at(i)));
        if (!module)
            continue;
        const auto row = CXModelConfigModel::modelWithModelId(module->modId(), device->localDevice_id());
        if (row)
            row->setModOrder(i - 1);
    }
    // A failed save keeps the new order in memory only.
    (void)device->save();
}
