#include "platform/ui/TabBarController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/View.h"

TabBarController::TabBarController(QObject* parent)
    : ViewController(parent)
{
}

void TabBarController::loadView()
{
    ViewController::loadView();
    m_bar = new TabBar();
    m_bar->setName(QStringLiteral("tabBar"));
    m_bar->setOnSelect([this](int index) { userSelected(index); });
    view()->addSubview(m_bar);
    tabItemsChanged();
    if (ViewController* page = selectedViewController())
        view()->insertSubviewBelow(page->view(), m_bar);
    layoutPages();
}

TabBar* TabBarController::tabBar()
{
    view();
    return m_bar;
}

void TabBarController::setViewControllers(const QList<ViewController*>& controllers, bool)
{
    ViewController* old = selectedViewController();
    const bool onScreen = appearState() == AppearState::Appeared;
    for (ViewController* page : m_pages) {
        if (!controllers.contains(page)) {
            if (page->isViewLoaded())
                page->view()->removeFromSuperview();
            page->removeFromParentViewController();
            ViewController::releaseLater(page);
        }
    }
    m_pages.clear();
    for (ViewController* page : controllers) {
        if (page && !m_pages.contains(page)) {
            addChildViewController(page);
            m_pages.append(page);
        }
    }
    int index = old ? m_pages.indexOf(old) : -1;
    if (index < 0)
        index = m_pages.isEmpty() ? -1 : 0;
    if (onScreen && old && index >= 0 && m_pages.at(index) != old) {
        old->beginAppearanceTransition(false, false);
        old->endAppearanceTransition();
    }
    m_selected = -1;
    if (index >= 0)
        show(index);
    tabItemsChanged();
}

ViewController* TabBarController::selectedViewController() const
{
    return m_selected >= 0 && m_selected < m_pages.size() ? m_pages.at(m_selected) : nullptr;
}

void TabBarController::setSelectedIndex(int index)
{
    if (index < 0 || index >= m_pages.size() || index == m_selected)
        return;
    show(index);
}

void TabBarController::setSelectedViewController(ViewController* controller)
{
    setSelectedIndex(m_pages.indexOf(controller));
}

void TabBarController::userSelected(int index)
{
    if (index < 0 || index >= m_pages.size())
        return;
    ViewController* page = m_pages.at(index);
    if (m_delegate && !m_delegate->shouldSelectViewController(this, page))
        return;
    if (index == m_selected) {
        // A second touch on the current tab goes back to the root of its stack.
        if (auto* nav = qobject_cast<NavigationController*>(page))
            nav->popToRootViewController(true);
    } else {
        show(index);
    }
    if (m_delegate)
        m_delegate->didSelectViewController(this, page);
}

void TabBarController::show(int index)
{
    ViewController* old = selectedViewController();
    ViewController* page = m_pages.at(index);
    const bool onScreen = appearState() == AppearState::Appeared || appearState() == AppearState::Appearing;
    if (old == page) {
        m_selected = index;
        return;
    }
    if (onScreen && old)
        old->beginAppearanceTransition(false, false);
    m_selected = index;
    if (isViewLoaded()) {
        view()->insertSubviewBelow(page->view(), m_bar);
        layoutPages();
    }
    if (onScreen)
        page->beginAppearanceTransition(true, false);
    if (old && old->isViewLoaded() && old != page)
        old->view()->removeFromSuperview();
    if (onScreen && old)
        old->endAppearanceTransition();
    if (onScreen)
        page->endAppearanceTransition();
    if (m_bar)
        m_bar->setSelectedIndex(m_selected);
}

void TabBarController::setTabBarHidden(bool hidden)
{
    m_barHidden = hidden;
    layoutPages();
}

bool TabBarController::barShown() const
{
    if (m_barHidden)
        return false;
    // A pushed screen that hides the bottom bar hides the tabs while it is on top.
    if (auto* nav = qobject_cast<NavigationController*>(selectedViewController())) {
        const auto stack = nav->viewControllers();
        for (int i = 1; i < stack.size(); ++i) {
            if (stack.at(i)->hidesBottomBarWhenPushed())
                return false;
        }
    }
    return true;
}

void TabBarController::tabItemsChanged()
{
    if (!m_bar)
        return;
    QList<TabBarItem> items;
    for (ViewController* page : m_pages)
        items.append(page->tabBarItem());
    m_bar->setItems(items);
    m_bar->setSelectedIndex(m_selected);
}

void TabBarController::layoutPages()
{
    if (!isViewLoaded() || !m_bar)
        return;
    const QRectF all = view()->bounds();
    const bool shown = barShown();
    m_bar->setHidden(!shown);
    m_bar->setFrame(QRectF(0, all.height() - TabBar::kHeight, all.width(), TabBar::kHeight));
    if (ViewController* page = selectedViewController(); page && page->isViewLoaded())
        page->view()->setFrame(shown ? QRectF(0, 0, all.width(), all.height() - TabBar::kHeight) : all);
    view()->bringSubviewToFront(m_bar);
}

QList<ViewController*> TabBarController::childrenForAppearance() const
{
    ViewController* page = selectedViewController();
    return page ? QList<ViewController*>{page} : QList<ViewController*>{};
}

bool TabBarController::prefersStatusBarHidden() const
{
    ViewController* page = selectedViewController();
    return page ? page->prefersStatusBarHidden() : false;
}

StatusBarStyle TabBarController::preferredStatusBarStyle() const
{
    ViewController* page = selectedViewController();
    return page ? page->preferredStatusBarStyle() : StatusBarStyle::Default;
}

unsigned TabBarController::supportedInterfaceOrientations() const
{
    ViewController* page = selectedViewController();
    return page ? page->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

bool TabBarController::shouldAutorotate() const
{
    ViewController* page = selectedViewController();
    return page ? page->shouldAutorotate() : true;
}
