#pragma once

#include "panels/devices/BaseSubDeviceView.h"

// The key panel of robot sweepers (device type 12): the direction pad with "pause" in its centre
// and "charge" in its top left corner (the other corners hidden), then every other key row of the
// remote, "_r" alternates included, each as a key of its own; the content ends with that grid.
class SweeperViewController final : public BaseSubDeviceView {
    Q_OBJECT

public:
    static constexpr auto kClassName = "SweeperViewController";

    explicit SweeperViewController(QObject* parent = nullptr);

    [[nodiscard]] static PanelDescription panelDescription();
};
