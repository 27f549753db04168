#pragma once

#include <functional>
#include <memory>

#include <QVariant>

class RDDriverProtocol;

// One way of reaching an IR accessory, of one accessory kind (its remote type: 1 direct-drive,
// 2 FSK), with the driver that sends through it.
class RDConnection {
public:
    using ConnectCompletion = std::function<void(bool success, const QVariant& value)>;

    virtual ~RDConnection() = default;

    [[nodiscard]] virtual bool available() const = 0;
    // Made on first use and kept for the connection's life; null for an unknown remote type.
    [[nodiscard]] virtual std::shared_ptr<RDDriverProtocol> driver() = 0;
    [[nodiscard]] virtual bool isScanning() const = 0;
    [[nodiscard]] virtual bool isConnected() const = 0;
    [[nodiscard]] virtual unsigned remoteType() const = 0;
    virtual void setRemoteType(unsigned remoteType) = 0;

    virtual void connect(ConnectCompletion completion) { }
    virtual void resetDriver() { }
    virtual void stopScan() { }
};
