#pragma once

#include <QList>

#include "platform/ui/ViewController.h"

class TabBar;
class TabBarController;

// Hears the user choose a tab, and may refuse it.
class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController* tabs, ViewController* controller)
    {
        Q_UNUSED(tabs);
        Q_UNUSED(controller);
        return true;
    }
    virtual void didSelectViewController(TabBarController* tabs, ViewController* controller)
    {
        Q_UNUSED(tabs);
        Q_UNUSED(controller);
    }
};

// Pages side by side behind a row of tabs; one page shows at a time. The bar can be hidden.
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
    // Pages the user may reorder (the reordering itself comes with the "More" list).
    [[nodiscard]] QList<ViewController*> customizableViewControllers() const { return m_customizable; }
    void setCustomizableViewControllers(const QList<ViewController*>& controllers) { m_customizable = controllers; }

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
    void userSelected(int index);
    void show(int index);
    [[nodiscard]] bool barShown() const;

    QList<ViewController*> m_pages;
    QList<ViewController*> m_customizable;
    TabBar* m_bar = nullptr;
    TabBarControllerDelegate* m_delegate = nullptr;
    int m_selected = -1;
    bool m_barHidden = false;
};
