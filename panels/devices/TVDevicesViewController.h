#pragma once

#include "panels/devices/BaseSubDeviceView.h"

// The key panel of TV remotes (device type 2): power, input and home on top, the channel and volume
// rockers with mute and exit, the direction pad with menu and back, a round twelve-key pad ("信息"
// sends "info"), then the remote's other keys. Everything, its groups too, is the panel
// description.
class TVDevicesViewController final : public BaseSubDeviceView {
    Q_OBJECT

public:
    static constexpr auto kClassName = "TVDevicesViewController";

    explicit TVDevicesViewController(QObject* parent = nullptr);

    [[nodiscard]] static PanelDescription panelDescription();
};
