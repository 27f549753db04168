#pragma once

#include "panels/devices/BaseSubDeviceView.h"

// The key panel of fans (device type 6): a power key that alternates "power" and "poweroff" by an
// in-memory flag (off each time the panel is made), the fan-speed key, a row of three function
// keys (oscillation, mode, timer), then the remote's other keys.
class FanDeviceViewController final : public BaseSubDeviceView {
    Q_OBJECT

public:
    static constexpr auto kClassName = "FanDeviceViewController";

    explicit FanDeviceViewController(QObject* parent = nullptr);

    [[nodiscard]] static PanelDescription panelDescription();

protected:
    void buildKeyArea(View* area) override;
};
