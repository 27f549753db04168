#pragma once

#include "platform/core/Seam.h"

#include <functional>
#include <mutex>
#include <optional>

// What the app decided once for this launch: whether it is the first launch. A process is one
// launch; tests install a fresh state for each test (and one more for "the next launch").
class LaunchState final {
public:
    LaunchState() = default;

    // The first answer of ask() for this launch; later calls give it again.
    [[nodiscard]] bool firstLaunch(const std::function<bool()>& ask);

    [[nodiscard]] static LaunchState& current();
    [[nodiscard]] static corvex::Seam<LaunchState>& seam();

private:
    std::mutex m_mutex;
    std::optional<bool> m_firstLaunch;
};
