#pragma once

#include "engine/RDAudioDriver.h"

// The driver of the FSK accessory: the same sends without the wake-up code, each code
// encoded as two alternating tones, and the output volume set to the level this accessory
// needs before every code.
class RDFSKAudioDriver final : public RDAudioDriver {
public:
    static constexpr float kOutputVolume = 0.875f;

    [[nodiscard]] static std::shared_ptr<RDFSKAudioDriver> create();

protected:
    RDFSKAudioDriver() = default;

    [[nodiscard]] bool usesWakeUp() const override { return false; }
    [[nodiscard]] QByteArray imageForCode(const QString& cmd) const override;
    void sendCMDWithInterval(double delay) override;
};
