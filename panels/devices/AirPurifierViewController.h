#pragma once

#include "panels/devices/BaseSubDeviceView.h"

// The key panel of air purifiers (device type 15): plain power and timer keys, a row of four
// function keys (fan speed, sleep, sterilize, anion), then the remote's other keys.
class AirPurifierViewController final : public BaseSubDeviceView {
    Q_OBJECT

public:
    static constexpr auto kClassName = "AirPurifierViewController";

    explicit AirPurifierViewController(QObject* parent = nullptr);

    [[nodiscard]] static PanelDescription panelDescription();

protected:
    void buildKeyArea(View* area) override;
};
