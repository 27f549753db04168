#pragma once

#include "panels/devices/BaseSubDeviceView.h"

// The key panel of set-top, IPTV and satellite boxes (device types 1, 4 and 11): the box's power
// and the TV power and TV input keys bound from a TV remote on top, the channel and volume rockers
// with mute and home ("boot"), the direction pad with menu, exit and back, previous, play/pause
// (one toggling key) and next, a long twelve-key pad with "*" and "#", then the remote's other
// keys. Everything, its groups too, is the panel description.
class AVDeviceViewController final : public BaseSubDeviceView {
    Q_OBJECT

public:
    static constexpr auto kClassName = "AVDeviceViewController";

    explicit AVDeviceViewController(QObject* parent = nullptr);

    [[nodiscard]] static PanelDescription panelDescription();
};
