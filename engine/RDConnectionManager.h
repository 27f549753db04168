#pragma once

#include "engine/AccessoryKind.h"
#include "engine/ChooserMode.h"
#include "engine/RDDriverProtocol.h"
#include "platform/core/Seam.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class AccessoryChooser;
class AudioRoute;
class RDConnection;

// The one place through which the app sends IR codes. It watches the audio route (something in
// the headphone jack brings up the accessory chooser in pick mode, anything else drops both
// accessory kinds' connections), keeps one connection per accessory kind and one of them
// current, and sends through the current connection's driver one send at a time: a command
// that arrives while another is being sent is dropped without an answer.
//
// Main thread only. A send's completion runs on the main thread before the next send is
// accepted.
class RDConnectionManager final : public QObject {
    Q_OBJECT

public:
    static constexpr auto kDisconnectNotification = "NotificationConnectDeviceDidDisConnect";

    RDConnectionManager();
    ~RDConnectionManager() override;

    // The installed manager; one is made on first use when none is installed.
    [[nodiscard]] static RDConnectionManager& sharedManager();
    [[nodiscard]] static corvex::Seam<RDConnectionManager>& seam();

    // Watches the shared audio route and checks it once now.
    void setup();
    void handleRouteChange();
    // The route check: updates plugIn, the chooser and the connections from the route's outputs.
    void checkDeviceOutputPort(const AudioRoute& route);

    // Makes the kind's connection current (keeping an existing one, with its driver) and connects it.
    void addConnectionWithDriver(AccessoryKind kind);
    [[nodiscard]] std::shared_ptr<RDConnection> connectionOfDriver(AccessoryKind kind) const;
    // Drops the kind's connection, ending a send it has under way as failed.
    void removeConnectionWithType(AccessoryKind kind);
    [[nodiscard]] bool isConnected() const;
    [[nodiscard]] std::shared_ptr<RDConnection> connection() const { return m_connection; }
    [[nodiscard]] const std::vector<std::shared_ptr<RDConnection>>& connectionList() const { return m_connectionList; }
    [[nodiscard]] bool plugIn() const { return m_plugIn; }
    [[nodiscard]] bool isSending() const { return m_busy.load(); }

    // completion may be empty: a send without accessory then asks for the chooser instead.
    void sendCMD(const QString& cmd, RDSendCompletion completion = {});
    void sendMultiCMD(const QStringList& cmds, RDSendCompletion completion = {});
    void sendMultiCMD(const QStringList& cmds, double specIntervel, RDSendCompletion completion = {});

    // The chooser, made on first use from the registered factory; null without one.
    [[nodiscard]] AccessoryChooser* soundDevices();
    // Whether the chooser is on screen, waiting for the user's answer (makes none).
    [[nodiscard]] bool isChooserShown() const;
    // Shows the chooser (pick mode while a headphone output is present, else mode); a chooser
    // already on screen only changes its mode.
    void showDeviceSelector(ChooserMode mode);
    void removeDeviceSelector();

private:
    // Admits one send; false (and the command dropped) when the accessory is missing or busy.
    bool acceptSend(const RDSendCompletion& completion);
    [[nodiscard]] RDSendCompletion releasingCompletion(RDSendCompletion completion);
    void release(quint64 token);

    bool m_plugIn = false;
    std::shared_ptr<RDConnection> m_connection;
    std::atomic<bool> m_busy{false};
    std::atomic<quint64> m_sendToken{0};
    std::vector<std::shared_ptr<RDConnection>> m_connectionList;
    std::shared_ptr<AudioRoute> m_session;
    QMetaObject::Connection m_routeWatch;
    std::unique_ptr<AccessoryChooser> m_soundDevices;
};
