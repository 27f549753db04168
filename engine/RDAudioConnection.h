#pragma once

#include "engine/RDConnection.h"

// The connection to an accessory in the headphone jack. Connected once the user said which
// kind is plugged in; a connection that is no longer wanted is dropped rather than reset.
class RDAudioConnection : public RDConnection {
public:
    RDAudioConnection() = default;

    [[nodiscard]] bool available() const override { return true; }
    [[nodiscard]] std::shared_ptr<RDDriverProtocol> driver() override;
    [[nodiscard]] bool isScanning() const override { return true; }
    [[nodiscard]] bool isConnected() const override { return m_isConnected; }
    [[nodiscard]] AccessoryKind accessoryKind() const override { return m_kind; }
    void setAccessoryKind(AccessoryKind kind) override { m_kind = kind; }

    void connect(ConnectCompletion completion) override;

private:
    bool m_isConnected = false;
    std::shared_ptr<RDDriverProtocol> m_driver;
    AccessoryKind m_kind = AccessoryKind::DirectDrive;
};
