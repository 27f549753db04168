#pragma once

#include "panels/devices/BaseSubDeviceView.h"

// The key panel of DVD players (device type 3): the player's power and the TV power and TV input
// keys bound from a TV remote on top, the volume rocker between open/close ("switch") and mute, the
// direction pad with menu, back and home ("boot"), the play controls (stop, play and pause as three
// keys, then previous, rewind, fast forward and next), a round pad with a lone "0" in its last row,
// then the remote's other keys. Everything, its groups too, is the panel description.
class DVDDeviceViewController final : public BaseSubDeviceView {
    Q_OBJECT

public:
    static constexpr auto kClassName = "DVDDeviceViewController";

    explicit DVDDeviceViewController(QObject* parent = nullptr);

    [[nodiscard]] static PanelDescription panelDescription();
};
