#pragma once

#include "platform/ui/TabBarController.h"

#include <QList>

class BarButtonItem;
class QColor;

// The tabs of one opened remote: its key panel first, its module pages, and the settings tab of
// set-top boxes last; the facade fills it, the container builds no page. It draws the remote
// background behind the pages, hides the holding navigation bar while shown, answers status bar
// and orientation questions with the selected page, and stores a new page order the user makes
// as each module row's order (index - 1, so the first module page after the panel gets 0).
class CustomTabBarController final : public TabBarController, public TabBarControllerDelegate {
    Q_OBJECT

public:
    static constexpr auto kBackgroundImage = "rDBg@3x.png";
    static constexpr auto kHomeImage = "icon_homepage";

    explicit CustomTabBarController(QObject* parent = nullptr);

    // The maker handed to the facade.
    [[nodiscard]] static TabBarController* make();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Pops the container from the stack that holds it.
    void home();

    // TabBarControllerDelegate.
    bool shouldSelectViewController(TabBarController* tabs, ViewController* controller) override;
    void didSelectViewController(TabBarController* tabs, ViewController* controller) override;
    // The user closed the reorder screen: with changed, each module page stores its new place.
    void didEndCustomizingViewControllers(TabBarController* tabs, const QList<ViewController*>& pages, bool changed) override;

    // Portrait only while the "More" list shows; otherwise the selected page decides.
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;

private:
    // The bar item that leaves the remote for the home (the container's, and the "More" list's),
    // its picture in the colour given (an invalid colour: as drawn, white).
    [[nodiscard]] BarButtonItem* makeHomeItem(const QColor& color);
};
