#pragma once

#include "panels/devices/PanelDescription.h"

#include <QObject>
#include <QPointer>
#include <QString>

class BaseSubDeviceView;
class Button;
class DeviceBindingView;
class View;

// The TV power and TV input keys of a box panel (set-top box, internet box, DVD), whose codes are
// copied from one of the user's TV remotes: "power" into "avtvpower" and "signal" into
// "avtvsource" of the box remote. A key with a code sends it through the panel (toggle flag
// included); a key without one shows the overlay that chooses the TV remote over the dimmed
// panel, or hides it when it shows (so do a tap on the dimmed panel, Escape and the mouse's back
// button). The keys stand outside
// the key table, so the binding rule never disables them.
class TvRemoteBinding final : public QObject {
    Q_OBJECT

public:
    static constexpr auto kPowerKey = "avtvpower";
    static constexpr auto kSourceKey = "avtvsource";
    static constexpr auto kSuccessMessage = "绑定成功";

    TvRemoteBinding(BaseSubDeviceView* panel, TvBindingKeys keys);
    // A hidden overlay has no parent view; it goes with the binding.
    ~TvRemoteBinding() override;

    // Decorates and wires the two buttons of the panel's key area.
    void setUp();
    void tvBindingKeyClick(Button* button);
    // The overlay, made on first use: W x 368 / 640 wide, that / (368 / 430) high, under the
    // anchor view and centred in the panel's view.
    [[nodiscard]] DeviceBindingView* bindingView();
    // The overlay while it shows in the panel's view, else null.
    [[nodiscard]] DeviceBindingView* shownBindingView() const;

    // The warning shown instead of the success message when the TV remote lacks a key.
    [[nodiscard]] static QString missingKeyWarning(bool powerMissing, bool sourceMissing);

private:
    void finishBinding(const QString& tvLocalId);
    void hideBindingView();

    QPointer<BaseSubDeviceView> m_panel;
    TvBindingKeys m_keys;
    QPointer<Button> m_powerButton;
    QPointer<Button> m_sourceButton;
    QPointer<DeviceBindingView> m_bindingView;
    QPointer<View> m_scrim; // the dim over the panel while the chooser shows
};
