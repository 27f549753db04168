#pragma once

#include "panels/devices/BaseSubDeviceView.h"

// The key panel of projectors (device type 5): a power key alternating "power" and "poweroff" (the
// state lives in memory only and starts off at every opening), input and home on top, the focus and
// volume rockers with mute and brightness, the direction pad with menu and back, then the remote's
// other keys. Everything, its groups too, is the panel description.
class ProjectorViewController final : public BaseSubDeviceView {
    Q_OBJECT

public:
    static constexpr auto kClassName = "ProjectorViewController";

    explicit ProjectorViewController(QObject* parent = nullptr);

    [[nodiscard]] static PanelDescription panelDescription();
};
