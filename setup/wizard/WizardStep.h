#pragma once

#include "platform/ui/ViewController.h"
#include "setup/wizard/WizardStepConventions.h"

#include <QObject>
#include <QString>

#include <utility>

class Button;
class RCTitleView;

// Whether a step puts the flow's bar look on each time it is about to appear.
enum class StepBar {
    FlowLook,    // the white bar over the step's dark background
    OpenersLook, // the bar as the screen that opened the step left it
};

// A step of the add-remote flow on the screen base `Screen` (the app's page or the remote
// screens' base): it owns the step's conventions and runs them from its own appearance
// callbacks, so a step adds only what it does besides. While the step is visible the accessory's
// notifications reach deviceDidConnect / deviceDidDisConnect.
template <typename Screen>
class WizardStep : public Screen {
public:
    // The bar's help button and the title view with the dot, once the view has loaded.
    [[nodiscard]] Button* helpButton() const { return m_conventions->helpButton(); }
    [[nodiscard]] RCTitleView* titleView() const { return m_conventions->titleView(); }

    // Opens the step's help page (a step without one ignores it).
    void helpAction() { m_conventions->helpAction(); }
    void updateConnectState(bool connected) { m_conventions->updateConnectState(connected); }
    // The accessory was plugged in or out: the dot follows; a step may do more.
    virtual void deviceDidConnect() { updateConnectState(true); }
    virtual void deviceDidDisConnect() { updateConnectState(false); }

    // Every step stands on the dark backdrop, under a shown, light status bar.
    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }
    [[nodiscard]] bool prefersStatusBarHidden() const override { return false; }

    void viewWillAppear(bool animated) override
    {
        Screen::viewWillAppear(animated);
        if (m_bar == StepBar::FlowLook)
            m_conventions->willAppear();
    }
    void viewDidAppear(bool animated) override
    {
        Screen::viewDidAppear(animated);
        m_conventions->didAppear();
    }
    void viewDidDisappear(bool animated) override
    {
        Screen::viewDidDisappear(animated);
        m_conventions->didDisappear();
    }

protected:
    // helpPage: the number of the step's help page ("" for a step without one).
    WizardStep(QString helpPage, StepBar bar, QObject* parent)
        : Screen(parent)
        , m_conventions(new WizardStepConventions(this, std::move(helpPage)))
        , m_bar(bar)
    {
        m_conventions->setOnConnect([this] { deviceDidConnect(); });
        m_conventions->setOnDisconnect([this] { deviceDidDisConnect(); });
    }

    [[nodiscard]] WizardStepConventions& conventions() const { return *m_conventions; }

private:
    WizardStepConventions* m_conventions;
    StepBar m_bar;
};
