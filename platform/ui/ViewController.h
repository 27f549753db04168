#pragma once

#include "platform/ui/ScreenTypes.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>

class NavigationController;
class NavigationItem;
class SideDrawerController;
class TabBarController;
class View;

// A tab's title and pictures (and badge) in a tab container.
struct TabBarItem {
    QString title;
    QPixmap image;
    QPixmap selectedImage;
    QString badgeValue;
    int tag = 0;
};

// One screen: it makes its root view on first use, hears when it comes on screen and leaves it
// (in the container's order), carries a navigation item, presents other screens over itself
// and answers the status bar and orientation questions. Ownership follows QObject parents: a
// container or window owns what it shows; a screen taken out of every container is deleted at
// the next turn of the event loop unless someone gave it a parent meanwhile.
class ViewController : public QObject {
    Q_OBJECT

public:
    enum class AppearState { Disappeared, Appearing, Appeared, Disappearing };

    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    // The root view, made by loadView and followed by viewDidLoad on first use.
    View* view();
    [[nodiscard]] bool isViewLoaded() const { return !m_view.isNull(); }
    void setView(View* view);

    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void didReceiveMemoryWarning() {}

    [[nodiscard]] QString title() const { return m_title; }
    virtual void setTitle(const QString& title);
    [[nodiscard]] NavigationItem* navigationItem();
    [[nodiscard]] TabBarItem& tabBarItem() { return m_tabBarItem; }
    [[nodiscard]] const TabBarItem& tabBarItem() const { return m_tabBarItem; }
    void setTabBarItem(const TabBarItem& item);

    // Containment.
    [[nodiscard]] ViewController* parentViewController() const;
    [[nodiscard]] QList<ViewController*> childViewControllers() const { return m_children; }
    void addChildViewController(ViewController* child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* /*parent*/) {}
    virtual void didMoveToParentViewController(ViewController* /*parent*/) {}
    [[nodiscard]] NavigationController* navigationController() const;
    [[nodiscard]] TabBarController* tabBarController() const;
    [[nodiscard]] SideDrawerController* sideDrawerController() const;

    // Presenting another screen over this one (over the whole window).
    void presentViewController(ViewController* controller, bool animated, std::function<void()> completion = {});
    void dismissViewController(bool animated, std::function<void()> completion = {});
    // The screen presented over this one; for a screen inside containers, the one presented by
    // the nearest container that presents (a child's presentations are made by its root).
    [[nodiscard]] ViewController* presentedViewController() const;
    [[nodiscard]] ViewController* presentingViewController() const;
    [[nodiscard]] ModalPresentationStyle modalPresentationStyle() const { return m_presentationStyle; }

    // Status bar and orientation answers (recorded; a desktop does not rotate).
    [[nodiscard]] virtual bool prefersStatusBarHidden() const { return false; }
    [[nodiscard]] virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    [[nodiscard]] virtual unsigned supportedInterfaceOrientations() const;
    [[nodiscard]] virtual bool shouldAutorotate() const { return true; }
    [[nodiscard]] virtual InterfaceOrientation preferredInterfaceOrientationForPresentation() const;
    // Applies the status bar answers of the window's visible screen.
    void setNeedsStatusBarAppearanceUpdate();

    [[nodiscard]] bool isEditing() const { return m_editing; }
    virtual void setEditing(bool editing, bool animated);
    [[nodiscard]] bool hidesBottomBarWhenPushed() const { return m_hidesBottomBar; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBar = hides; }
    // By default a screen in a navigation stack starts below the bar; true lays it under the bar.
    [[nodiscard]] bool extendsUnderTopBar() const { return m_underTopBar; }
    void setExtendsUnderTopBar(bool under) { m_underTopBar = under; }

    // Appearance: containers call these around showing and hiding a screen; each call reaches
    // the screen's own callbacks once, then the children it shows.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    [[nodiscard]] AppearState appearState() const { return m_appearState; }
    [[nodiscard]] bool isVisible() const { return m_appearState == AppearState::Appeared; }
    // The children shown with this screen (a container: its visible child).
    [[nodiscard]] virtual QList<ViewController*> childrenForAppearance() const;

    // Deletes `controller` at the next turn of the event loop unless it has a parent by then.
    static void releaseLater(ViewController* controller);

private:
    friend class Window;
    void setPresenting(ViewController* presenting) { m_presenting = presenting; }
    void setPresented(ViewController* presented) { m_presented = presented; }

    QPointer<View> m_view;
    QString m_title;
    NavigationItem* m_navigationItem = nullptr;
    TabBarItem m_tabBarItem;
    QList<ViewController*> m_children;
    QPointer<ViewController> m_parentController;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    ModalPresentationStyle m_presentationStyle = ModalPresentationStyle::FullScreen;
    AppearState m_appearState = AppearState::Disappeared;
    bool m_lastAnimated = false;
    bool m_loading = false;
    bool m_editing = false;
    bool m_hidesBottomBar = false;
    bool m_underTopBar = false;
};
