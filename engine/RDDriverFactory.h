#pragma once

#include <memory>

#include "engine/AccessoryKind.h"

class RDDriverProtocol;

// Picks the driver class for an accessory kind.
class RDDriverFactory final {
public:
    RDDriverFactory() = delete;

    // A new driver for the kind; null for a value outside the enumeration.
    [[nodiscard]] static std::shared_ptr<RDDriverProtocol> createDriver(AccessoryKind kind);
};
