/*
 * Keeps child pages and shows one at a time above a TabBar. When there are more pages than the
 * five bar slots, it can show the "More" navigation stack instead. m_selected indexes m_pages, and
 * m_moreShown says the More stack is showing. m_shown is the controller whose view is actually in
 * the hierarchy. show and selectMoreList set the selection, and display swaps m_shown, sending
 * appearance calls only while this controller is on screen. tabItemsChanged rebuilds the bar's
 * items, barIndexOfSelection maps the selection to a slot, and layoutPages sizes page and bar.
 */
#include "platform/ui/TabBarController.h"

#include "platform/core/StringTable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/MoreEditController.h"
#include "platform/ui/MoreListController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/View.h"

namespace {

constexpr auto kMoreImage = "icon_more";

} // namespace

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
    // tabItemsChanged returns early without m_bar, so the bar's items are filled from here on.
    tabItemsChanged();
    if (ViewController* page = selectedViewController()) {
        m_shown = page;
        // Pages go below the bar so it stays on top.
        view()->insertSubviewBelow(page->view(), m_bar);
    }
    layoutPages();
}

TabBar* TabBarController::tabBar()
{
    view();
    return m_bar;
}

void TabBarController::setViewControllers(const QList<ViewController*>& controllers, bool)
{
    // The previously selected page stays selected if it is still among the new pages.
    ViewController* oldPage = m_selected >= 0 && m_selected < m_pages.size() ? m_pages.at(m_selected) : nullptr;
    const bool onScreen = appearState() == AppearState::Appeared;
    for (ViewController* page : m_pages) {
        // Pages missing from the new list leave the hierarchy and their parent, and are released
        // later.
        if (!controllers.contains(page)) {
            if (page->isViewLoaded())
                page->view()->removeFromSuperview();
            page->removeFromParentViewController();
            ViewController::releaseLater(page);
        }
    }
    m_pages.clear();
    // Nulls and duplicates are skipped, so m_pages can be shorter than the list given.
    for (ViewController* page : controllers) {
        if (page && !m_pages.contains(page)) {
            addChildViewController(page);
            m_pages.append(page);
        }
    }
    // With [A, B, C] and B selected, new [C, B] gives index 1. Without B it gives 0, and with no
    // pages -1.
    int index = oldPage ? m_pages.indexOf(oldPage) : -1;
    if (index < 0)
        index = m_pages.isEmpty() ? -1 : 0;
    // A reorder made on the "More" list leaves the list on screen.
    if (m_moreShown && hasMoreList()) {
        // While the More list is on screen only the index moves; the list reloads in place and
        // stays shown.
        m_selected = index;
        if (auto* list = qobject_cast<MoreListController*>(m_moreNav->viewControllers().value(0)))
            list->reloadPages();
        tabItemsChanged();
        return;
    }
    if (m_shown && m_shown != m_moreNav && !m_pages.contains(m_shown))
        m_shown = nullptr; // released above; its view is already gone
    // On screen, the old page gets its disappear calls and leaves now. display then sees nothing
    // shown and only brings the new page in.
    if (onScreen && m_shown && index >= 0 && m_pages.at(index) != m_shown) {
        m_shown->beginAppearanceTransition(false, false);
        m_shown->endAppearanceTransition();
        if (m_shown->isViewLoaded())
            m_shown->view()->removeFromSuperview();
        m_shown = nullptr;
    }
    m_moreShown = false;
    // Reset so that with no pages the selection ends at -1.
    m_selected = -1;
    if (index >= 0)
        show(index);
    tabItemsChanged();
}

NavigationController* TabBarController::moreNavigationController()
{
    if (!m_moreNav) {
        // Made once, with its own tab item, and added as a child.
        m_moreNav = new NavigationController(new MoreListController(this));
        TabBarItem item;
        item.title = localizedString(QString::fromUtf8(kMoreTitle));
        item.image = ImageView::imageNamed(QString::fromLatin1(kMoreImage));
        m_moreNav->setTabBarItem(item);
        addChildViewController(m_moreNav);
    }
    return m_moreNav;
}

void TabBarController::selectMoreList()
{
    if (!hasMoreList())
        return;
    NavigationController* more = moreNavigationController();
    if (auto* list = qobject_cast<MoreListController*>(more->viewControllers().value(0)))
        list->reloadPages();
    m_moreShown = true;
    display(more);
    if (m_bar)
        m_bar->setSelectedIndex(barIndexOfSelection());
}

void TabBarController::beginCustomizing()
{
    if (!hasMoreList())
        return;
    // The edit screen is pushed on the More stack, so the list is brought up first.
    if (!m_moreShown)
        selectMoreList();
    moreNavigationController()->pushViewController(new MoreEditController(this), true);
}

void TabBarController::endCustomizing(const QList<ViewController*>& order)
{
    const bool changed = order != m_pages;
    if (changed)
        setViewControllers(order);
    // Pops the edit screen back to the list.
    if (m_moreNav)
        m_moreNav->popToRootViewController(true);
    if (m_delegate)
        m_delegate->didEndCustomizingViewControllers(this, order, changed);
}

int TabBarController::barIndexOfSelection() const
{
    // With seven pages, selecting index 5 lights slot 4 ("More") and index 2 lights slot 2.
    // Without a More list the index maps as is.
    if (hasMoreList() && (m_moreShown || m_selected >= kMaxBarItems - 1))
        return kMaxBarItems - 1;
    return m_selected;
}

ViewController* TabBarController::selectedViewController() const
{
    if (m_moreShown)
        return m_moreNav;
    return m_selected >= 0 && m_selected < m_pages.size() ? m_pages.at(m_selected) : nullptr;
}

void TabBarController::setSelectedIndex(int index)
{
    // Picking the current page is ignored unless the More list is showing; then it leaves the list
    // for that page.
    if (index < 0 || index >= m_pages.size() || (index == m_selected && !m_moreShown))
        return;
    show(index);
}

void TabBarController::setSelectedViewController(ViewController* controller)
{
    // An unknown controller gives -1, which is rejected above.
    setSelectedIndex(m_pages.indexOf(controller));
}

void TabBarController::userSelected(int barIndex)
{
    // Slot 4 means "More" only when a More list exists; otherwise it is page 4.
    if (hasMoreList() && barIndex == kMaxBarItems - 1) {
        NavigationController* more = moreNavigationController();
        if (m_delegate && !m_delegate->shouldSelectViewController(this, more))
            return;
        // A second touch on "More" returns its stack to the list.
        if (m_moreShown)
            more->popToRootViewController(true);
        else
            selectMoreList();
        if (m_delegate)
            m_delegate->didSelectViewController(this, more);
        return;
    }
    // Before the More slot, bar index equals page index.
    if (barIndex < 0 || barIndex >= m_pages.size())
        return;
    ViewController* page = m_pages.at(barIndex);
    if (m_delegate && !m_delegate->shouldSelectViewController(this, page))
        return;
    if (barIndex == m_selected && !m_moreShown) {
        // A second touch on the current tab goes back to the root of its stack.
        if (auto* nav = qobject_cast<NavigationController*>(page))
            nav->popToRootViewController(true);
    } else {
        show(barIndex);
    }
    if (m_delegate)
        m_delegate->didSelectViewController(this, page);
}

void TabBarController::show(int index)
{
    m_moreShown = false;
    m_selected = index;
    display(m_pages.at(index));
    if (m_bar)
        m_bar->setSelectedIndex(barIndexOfSelection());
}

void TabBarController::display(ViewController* page)
{
    ViewController* old = m_shown;
    // Appearing counts as on screen here, so a switch during appearance still gets its calls.
    const bool onScreen = appearState() == AppearState::Appeared || appearState() == AppearState::Appearing;
    if (old == page)
        return;
    // Order: old begins disappearing, new view goes in, new begins appearing, old view leaves,
    // then both end.
    if (onScreen && old)
        old->beginAppearanceTransition(false, false);
    m_shown = page;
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
    // Seven pages give the first four items plus the More item, five in all.
    const int shown = hasMoreList() ? kMaxBarItems - 1 : int(m_pages.size());
    for (int i = 0; i < shown; ++i)
        items.append(m_pages.at(i)->tabBarItem());
    if (hasMoreList())
        items.append(moreNavigationController()->tabBarItem());
    m_bar->setItems(items);
    m_bar->setSelectedIndex(barIndexOfSelection());
}

void TabBarController::layoutPages()
{
    if (!isViewLoaded() || !m_bar)
        return;
    const QRectF all = view()->bounds();
    const bool shown = barShown();
    m_bar->setHidden(!shown);
    // The bar's frame is set even while hidden, so showing it needs no further layout.
    m_bar->setFrame(QRectF(0, all.height() - TabBar::kHeight, all.width(), TabBar::kHeight));
    if (ViewController* page = selectedViewController(); page && page->isViewLoaded())
        page->view()->setFrame(shown ? QRectF(0, 0, all.width(), all.height() - TabBar::kHeight) : all);
    // Page views are inserted later, so the bar is raised again.
    view()->bringSubviewToFront(m_bar);
}

QList<ViewController*> TabBarController::childrenForAppearance() const
{
    ViewController* page = selectedViewController();
    // Appearance calls go only to the selected page, or the More stack while it shows.
    return page ? QList<ViewController*>{page} : QList<ViewController*>{};
}

bool TabBarController::prefersStatusBarHidden() const
{
    ViewController* page = selectedViewController();
    // The status bar and rotation follow the selected page, or defaults when there is none.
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
