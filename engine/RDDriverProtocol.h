#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The end of a send: whether every code was played, and a message for the user ("发送完毕",
// "遥控失败", "发送失败" ...). Called once per send.
using RDSendCompletion = std::function<void(bool success, const QString& message)>;

// What the connection manager asks of a driver. Every operation is optional; one a driver does
// not offer reports a failed send, so a caller never waits for an answer that cannot come.
class RDDriverProtocol {
public:
    virtual ~RDDriverProtocol() = default;

    virtual void startLearn() { }
    virtual void stopLearn() { }
    virtual void sendCMD(const QString& cmd, RDSendCompletion completion);
    // A batch with the configured gap between its codes.
    virtual void sendMultiCMD(const QStringList& cmds, RDSendCompletion completion);
    // A batch with its own gap in milliseconds, kept for the later batches of this driver.
    virtual void sendMultiCMD(const QStringList& cmds, double specIntervel, RDSendCompletion completion);
    // Ends the send in progress, if any, as failed ("发送失败"); used when the accessory goes away.
    virtual void cancelSend() { }
    [[nodiscard]] virtual bool isSending() const { return false; }
};
