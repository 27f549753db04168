#pragma once

#include "platform/core/Seam.h"

#include <atomic>

// The phone's short vibration. A desktop has nothing to shake, so it only counts, which lets
// tests see how often the app asked for it.
class Vibration final {
public:
    [[nodiscard]] static Vibration& instance();
    [[nodiscard]] static corvex::Seam<Vibration>& seam();

    Vibration() = default;

    void vibrate() { ++m_count; }
    [[nodiscard]] int count() const { return m_count.load(); }

private:
    std::atomic<int> m_count{0};
};
