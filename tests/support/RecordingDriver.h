#pragma once

#include "engine/AccessoryChooserFactory.h"
#include "engine/RDDriverFactory.h"
#include "engine/RDDriverProtocol.h"
#include "platform/core/Scoped.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace corvex::test {

// A driver under the connection manager that records every send the manager lets through and
// answers it at once as a finished send does ("发送完毕"); no audio is made. While held, a send
// is recorded and left unanswered, so the manager stays busy.
class RecordingDriver final : public RDDriverProtocol {
public:
    enum class Kind { Single, Batch };
    struct Record {
        QStringList codes;
        Kind kind = Kind::Single;
        std::optional<double> gap; // a batch's own gap in milliseconds
        [[nodiscard]] QString code() const { return codes.value(0); }
    };

    void sendCMD(const QString& cmd, RDSendCompletion completion) override;
    void sendMultiCMD(const QStringList& cmds, RDSendCompletion completion) override;
    void sendMultiCMD(const QStringList& cmds, double specIntervel, RDSendCompletion completion) override;
    void cancelSend() override;
    [[nodiscard]] bool isSending() const override { return !m_held.empty(); }

    [[nodiscard]] const std::vector<Record>& records() const { return m_records; }
    void clear() { m_records.clear(); }
    void forgetLast()
    {
        if (!m_records.empty())
            m_records.pop_back();
    }
    // Held: the sends that arrive stay unanswered until released (then they end as sent).
    void hold(bool held);

private:
    void arrive(Record record, RDSendCompletion completion);

    std::vector<Record> m_records;
    bool m_holding = false;
    std::vector<RDSendCompletion> m_held;
};

// Puts a recording driver under the connection manager in use for its lifetime, and sets the
// accessory up as the test says, so that the manager's own rules (admission, the answers it
// gives) stay in the road:
//  - Connected: an accessory is plugged and chosen, every send the manager admits reaches the
//    driver and hears "发送完毕";
//  - NotConnected: no accessory; the manager answers "请插入岚拓控键", or, for a send without
//    completion, puts up the accessory chooser (counted here);
//  - Busy: an accessory whose send never ends; the manager drops every command unanswered.
// At its end the recorder's accessory goes away again.
class CommandRecorder final {
public:
    enum class Acts { Connected, NotConnected, Busy };

    explicit CommandRecorder(Acts acts = Acts::Connected);
    ~CommandRecorder();
    CommandRecorder(const CommandRecorder&) = delete;
    CommandRecorder& operator=(const CommandRecorder&) = delete;

    void setActs(Acts acts);
    [[nodiscard]] Acts acts() const { return m_acts; }

    // What reached the driver, in order.
    [[nodiscard]] const std::vector<RecordingDriver::Record>& records() const { return m_driver->records(); }
    // The first code of every send that reached the driver (a null code shows as an empty string).
    [[nodiscard]] QStringList codes() const;
    // How often the manager put the accessory chooser up (runs the manager's pending work first).
    [[nodiscard]] int chooserRequests() const;
    void clear();

private:
    Acts m_acts = Acts::NotConnected;
    std::shared_ptr<RecordingDriver> m_driver = std::make_shared<RecordingDriver>();
    std::shared_ptr<int> m_chooserShown = std::make_shared<int>(0);
    corvex::Scoped<RDDriverFactory> m_drivers;
    corvex::Scoped<AccessoryChooserFactory> m_chooser;
};

// The codes of these hand-overs that reach the driver: the manager answers a missing code itself.
[[nodiscard]] QStringList reachingTheDriver(const QStringList& handedOver);

} // namespace corvex::test
