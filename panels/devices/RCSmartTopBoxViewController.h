#pragma once

#include "panels/devices/BaseSubDeviceView.h"

// The key panel of internet set-top boxes (device type 10), a reduced box panel: the box's power
// and the TV power and TV input keys bound from a TV remote on top, one volume rocker, the
// direction pad with home ("boot"), menu, mute and back at its corners, then the remote's other
// keys; no number pad, no channel rocker, no play controls. Everything, its groups too, is the
// panel description.
class RCSmartTopBoxViewController final : public BaseSubDeviceView {
    Q_OBJECT

public:
    static constexpr auto kClassName = "RCSmartTopBoxViewController";

    explicit RCSmartTopBoxViewController(QObject* parent = nullptr);

    [[nodiscard]] static PanelDescription panelDescription();
};
