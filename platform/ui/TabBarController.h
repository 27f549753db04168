#pragma once

#include "platform/ui/ViewController.h"

#include <QList>

class NavigationController;
class TabBar;
class TabBarController;

// Hears the user choose a tab, and may refuse it, and hears the end of a reordering.
class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController* /*tabs*/, ViewController* /*controller*/)
    {
        return true;
    }
    virtual void didSelectViewController(TabBarController* /*tabs*/, ViewController* /*controller*/)
    {
    }
    // The user closed the edit screen of the "More" list; pages in their new order.
    virtual void didEndCustomizingViewControllers(TabBarController* /*tabs*/, const QList<ViewController*>& /*pages*/, bool /*changed*/)
    {
    }
};

// Pages side by side behind a row of tabs; one page shows at a time. The bar can be hidden.
// With more pages than the bar holds (five), the bar shows the first four and "More", whose
// navigation stack lists the rest; a row of the list shows its page, and the list's edit screen
// lets the user reorder the customizable pages.
class TabBarController : public ViewController {
    Q_OBJECT

public:
    explicit TabBarController(QObject* parent = nullptr);

    void setViewControllers(const QList<ViewController*>& controllers, bool animated = false);
    [[nodiscard]] QList<ViewController*> viewControllers() const { return m_pages; }
    [[nodiscard]] int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    [[nodiscard]] ViewController* selectedViewController() const;
    void setSelectedViewController(ViewController* controller);
    static constexpr int kMaxBarItems = 5;
    static constexpr auto kMoreTitle = "更多";

    // Pages the user may reorder on the edit screen of the "More" list.
    [[nodiscard]] QList<ViewController*> customizableViewControllers() const { return m_customizable; }
    void setCustomizableViewControllers(const QList<ViewController*>& controllers) { m_customizable = controllers; }

    // The stack of the "More" list, made on first use; shown as the selected page while the list
    // is on screen.
    [[nodiscard]] NavigationController* moreNavigationController();
    [[nodiscard]] bool hasMoreList() const { return m_pages.size() > kMaxBarItems; }
    [[nodiscard]] bool isMoreListShown() const { return m_moreShown; }
    // What a touch on the "More" tab does: the list comes on screen.
    void selectMoreList();
    // The edit screen of the "More" list.
    void beginCustomizing();
    // The edit screen closed with the pages in this order: they take it, and the delegate hears
    // whether it differs from the old one.
    void endCustomizing(const QList<ViewController*>& order);

    [[nodiscard]] TabBar* tabBar();
    [[nodiscard]] bool isTabBarHidden() const { return m_barHidden; }
    void setTabBarHidden(bool hidden);

    void setDelegate(TabBarControllerDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] TabBarControllerDelegate* delegate() const { return m_delegate; }

    // A page's tab item changed.
    void tabItemsChanged();
    void layoutPages();

    void loadView() override;
    void viewDidLayoutSubviews() override { layoutPages(); }
    [[nodiscard]] QList<ViewController*> childrenForAppearance() const override;
    [[nodiscard]] bool prefersStatusBarHidden() const override;
    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override;
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;
    [[nodiscard]] bool shouldAutorotate() const override;

private:
    void userSelected(int barIndex);
    void show(int index);
    void display(ViewController* next);
    [[nodiscard]] int barIndexOfSelection() const;
    [[nodiscard]] bool barShown() const;

    QList<ViewController*> m_pages;
    QList<ViewController*> m_customizable;
    TabBar* m_bar = nullptr;
    TabBarControllerDelegate* m_delegate = nullptr;
    NavigationController* m_moreNav = nullptr;
    ViewController* m_shown = nullptr;
    int m_selected = -1;
    bool m_moreShown = false;
    bool m_barHidden = false;
};
