#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"

#include <QString>

class View;

// The base of the remote-control screens (device panels, device type, brand and add-remote
// screens): no top bar of its own, portrait either way up, and a one-call alert that reports
// its buttons to the screen.
class CXBaseViewController : public ViewController, public AlertViewDelegate {
    Q_OBJECT

public:
    // The blue-grey of the separator lines.
    static const QColor kLineColor;

    explicit CXBaseViewController(QObject* parent = nullptr);

    // Applies the screen's status bar answers each time it comes on screen.
    void viewWillAppear(bool animated) override;
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;
    [[nodiscard]] bool shouldAutorotate() const override;

    // The remote screens have no custom top bar: nothing happens.
    virtual void needTopView() {}
    // A line under a 64-point top bar (right under the navigation bar when the screen is shown
    // below one), and a line at the very top (pages under a navigation bar).
    void needLineView();
    void needNavigationBarBottomLineView();
    // Goes back one screen when inside a navigation stack.
    void baseBack();

    // Shows an alert with at most one other button and the screen as its delegate.
    AlertView* showAlertViewWithTitle(const QString& title, const QString& message, const QString& cancelButtonTitle,
                                      const QString& otherButtonTitle = QString());
    // Override to hear the alert's buttons (0 the cancel button, 1 the other one).
    void alertViewClickedButtonAtIndex(AlertView* alert, int index) override;

    // The line both base screens add: 1 point high, full width, at `top`.
    static View* addLineView(View* parent, qreal top);
};
