#pragma once

#include <memory>

class RDConnection;
class RDDriverProtocol;

// Picks the driver class for a connection's accessory kind.
class RDDriverFactory final {
public:
    RDDriverFactory() = delete;

    // A new driver for the connection's remote type: 1 direct-drive, 2 FSK; null otherwise.
    [[nodiscard]] static std::shared_ptr<RDDriverProtocol> createDriver(const RDConnection& connection);
};
