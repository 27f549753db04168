#pragma once

#include "engine/AccessoryKind.h"

#include <QVariant>

#include <functional>
#include <memory>

class RDDriverProtocol;

// One way of reaching an IR accessory, of one accessory kind, with the driver that sends
// through it.
class RDConnection {
public:
    using ConnectCompletion = std::function<void(bool success, const QVariant& value)>;

    virtual ~RDConnection() = default;

    [[nodiscard]] virtual bool available() const = 0;
    // Made on first use and kept for the connection's life.
    [[nodiscard]] virtual std::shared_ptr<RDDriverProtocol> driver() = 0;
    [[nodiscard]] virtual bool isScanning() const = 0;
    [[nodiscard]] virtual bool isConnected() const = 0;
    [[nodiscard]] virtual AccessoryKind accessoryKind() const = 0;
    virtual void setAccessoryKind(AccessoryKind kind) = 0;

    virtual void connect(ConnectCompletion completion) { }
    virtual void resetDriver() { }
    virtual void stopScan() { }
};
