#pragma once

#include "panels/devices/BaseSubDeviceView.h"

// The key panel of audio equipment (device type 13): power, input ("avinput") and stop on top, the
// volume rocker between open/close ("switch") and mute, the direction pad with menu and back,
// previous, play/pause (one toggling key, always enabled) and next, then the remote's other keys.
// "rew" and "ff" are main keys without a button, so they show nowhere. Everything, its groups too,
// is the panel description.
class SoundDeviceViewController final : public BaseSubDeviceView {
    Q_OBJECT

public:
    static constexpr auto kClassName = "SoundDeviceViewController";

    explicit SoundDeviceViewController(QObject* parent = nullptr);

    [[nodiscard]] static PanelDescription panelDescription();
};
