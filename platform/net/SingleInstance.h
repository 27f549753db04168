#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

// One running app per data folder: the first start listens on a local socket named after its
// data root; a later start with something to hand over (an opened URL, a push) sends it to the
// running one and exits.
class SingleInstance final {
public:
    using Receiver = std::function<void(const QByteArray& message)>;

    explicit SingleInstance(const QString& dataRoot);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    [[nodiscard]] QString serverName() const { return m_name; }
    // True when a running instance took the message.
    [[nodiscard]] bool handOver(const QByteArray& message, int timeoutMs = 2000) const;
    // Starts listening (a stale socket of a crashed run is removed first); messages reach the
    // receiver on the main thread. False when the socket cannot be made.
    bool listen(Receiver receiver);

private:
    QString m_name;
    std::unique_ptr<QLocalServer> m_server;
    Receiver m_receiver;
};
