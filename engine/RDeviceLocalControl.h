#pragma once

#include "platform/core/Seam.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class RemoteDevice;

// Sends keys of one remote by key name: it finds the key's IR code among the remote's stored
// codes and hands it to the connection manager. The shared instance holds the current remote
// (the one opened last); the facade makes a fresh control for every key it sends, so a fresh
// control always looks the plain key up first.
class RDeviceLocalControl final {
public:
    // A remote's local id to use when the control has none (read only; nothing writes it).
    static constexpr auto kAVDeviceKey = "AVDeviceKey";

    RDeviceLocalControl() = default;
    explicit RDeviceLocalControl(std::shared_ptr<RemoteDevice> device);

    // The installed control of the remote on screen; one without remote until installed.
    [[nodiscard]] static RDeviceLocalControl& sharedManager();
    [[nodiscard]] static corvex::Seam<RDeviceLocalControl>& seam();

    [[nodiscard]] std::shared_ptr<RemoteDevice> device() const { return m_device; }
    void setDevice(std::shared_ptr<RemoteDevice> device) { m_device = std::move(device); }
    [[nodiscard]] bool isOddNumTap() const { return m_isOddNumTap.load(); }
    void setIsOddNumTap(bool odd) { m_isOddNumTap.store(odd); }

    // The remote's local id; without one, the id stored under "AVDeviceKey".
    [[nodiscard]] QString localRDeviceId() const;
    // The key's stored code for this press (the "_r" alternate first on odd presses); null when
    // the remote has none.
    [[nodiscard]] QString remoteDatasForkey(const QString& key) const;
    [[nodiscard]] bool validateRemoteDatasForkey(const QString& key) const;

    // Sends the key's code (the connection manager decides what a missing code or accessory
    // does), then flips the odd-press flag.
    void sendSingleCMDWithKey(const QString& key);
    // Sends the number's decimal digits and then "ok" as one batch; digits without a code are
    // skipped. The completion is not used by the send.
    void changeChannel(unsigned number, const std::function<void()>& completion = {});
    // The batch changeChannel sends, without sending it.
    [[nodiscard]] QStringList channelCodes(unsigned number) const;

private:
    std::atomic<bool> m_isOddNumTap{false};
    std::shared_ptr<RemoteDevice> m_device;
};
