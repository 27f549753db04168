#pragma once

#include "panels/home/RCTitleView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class ImageView;
class View;

class ViewController;

// The two buttons at the foot of the accessory steps, with round ends: the shop page's outlined
// in white ("shopButton"), the next step's filled with the flow's blue ("nextButton").
enum class FootButton { Shop, Next };

// What the accessory, device type and brand steps of the add-remote flow (and the test screen)
// share: the white bar over the step's dark background (tint white, a white overlay at 10 %, no
// hairline), the back arrow that pops the step, the help button on the right that opens the
// step's help page in the in-app browser, the title view with the step's title, and the
// accessory dot kept current while the step is visible. Each step owns one and calls it from
// its own appearance callbacks.
class WizardStepConventions final : public QObject {
    Q_OBJECT

public:
    static constexpr auto kBackImage = "btn_back_arrow";
    static constexpr auto kHelpPathFormat = "/help/all/ios/1002/%1.html";
    static constexpr auto kFeedbackPage = "feedback";
    static constexpr auto kConnectNotification = "NotificationDeviceDidConnect";
    static constexpr auto kDisconnectNotification = "NotificationConnectDeviceDidDisConnect";

    // helpPage: the page number of the step's help ("" for a step without one).
    WizardStepConventions(ViewController* step, QString helpPage);

    // The address of a help page on the content server ("10300", "feedback").
    [[nodiscard]] static QString helpPageUrl(const QString& page);
    // Only web pages are opened: an address that is not http(s) with a host is refused.
    [[nodiscard]] static bool isWebAddress(const QString& text);
    // Pushes the address in the in-app browser on the step's stack; false when refused.
    bool pushBrowser(const QString& url) const;
    // A foot button with its title, `height` high; the step adds its action and places it.
    [[nodiscard]] static Button* footButton(FootButton kind, const QString& title, qreal height);

    // Once, when the step's view has loaded: bar buttons and the title view with its title.
    void install(const QString& title);
    // Each time the step is about to appear: the bar's look.
    void willAppear() const;
    // Each time it appeared: the dot from the accessory, and the two notifications observed.
    void didAppear();
    // Each time it disappeared: observing stops.
    void didDisappear();
    // True when the step is no longer among its navigation controller's screens (popped, not
    // merely covered).
    [[nodiscard]] bool hasLeftStack() const;

    void updateConnectState(bool connected) const;
    // What the step does on each notification besides the dot.
    void setOnConnect(std::function<void()> action) { m_onConnect = std::move(action); }
    void setOnDisconnect(std::function<void()> action) { m_onDisconnect = std::move(action); }

    [[nodiscard]] RCTitleView* titleView() const { return m_titleView; }
    [[nodiscard]] Button* helpButton() const { return m_helpButton; }
    void helpAction() const;

private:
    QPointer<ViewController> m_step;
    QString m_helpPage;
    QPointer<RCTitleView> m_titleView;
    QPointer<Button> m_helpButton;
    QPointer<NavigationController> m_navigation; // the stack the step was last seen in
    std::function<void()> m_onConnect;
    std::function<void()> m_onDisconnect;
};
