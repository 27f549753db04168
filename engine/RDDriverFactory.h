#pragma once

#include "engine/AccessoryKind.h"
#include "platform/core/Seam.h"

#include <functional>
#include <memory>

class RDDriverProtocol;

// Picks the driver class for an accessory kind. The factory in use is read through its seam:
// the app's own makes the audio drivers; a test scopes one with a maker of its own
// (corvex::Scoped<RDDriverFactory>) to put a recording driver under the connection manager.
class RDDriverFactory final {
public:
    using Maker = std::function<std::shared_ptr<RDDriverProtocol>(AccessoryKind kind)>;

    RDDriverFactory() = default;
    explicit RDDriverFactory(Maker maker);

    [[nodiscard]] static corvex::Seam<RDDriverFactory>& seam();

    // A new driver for the kind from the factory in use: its maker's, or the kind's audio driver;
    // null for a value outside the enumeration.
    [[nodiscard]] static std::shared_ptr<RDDriverProtocol> createDriver(AccessoryKind kind);

private:
    Maker m_maker;
};
