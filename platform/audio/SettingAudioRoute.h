#pragma once

#include "platform/audio/AudioRoute.h"

// The route as the configuration describes it, for machines whose sound server cannot tell
// whether the headphone jack is in use.
class SettingAudioRoute final : public AudioRoute {
    Q_OBJECT

public:
    explicit SettingAudioRoute(QObject* parent = nullptr);

    [[nodiscard]] AudioPortList currentOutputs() const override;
};
