#pragma once

#include "platform/core/Seam.h"

#include <atomic>

// The output volume of the app's own sound (0 to 1). The phone sets the system volume; on the
// desktop the app only owns its own stream, so this is the level every player starts at.
class OutputVolume final {
public:
    [[nodiscard]] static OutputVolume& instance();
    [[nodiscard]] static corvex::Seam<OutputVolume>& seam();

    OutputVolume() = default;

    [[nodiscard]] float volume() const { return m_volume.load(); }
    // Clamped to 0..1. Safe from any thread.
    void setVolume(float volume);

private:
    std::atomic<float> m_volume{1.0f};
};
