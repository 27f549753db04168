#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "engine/RDCommandSink.h"

namespace corvex::test {

// Stands in for the accessory and its drivers behind the connection manager: it records every
// command handed over (the codes, single or batch, and whether the caller gave a completion)
// and answers at once, the way the manager would in the state it is told to act:
//  - Connected: the completion hears success ("发送完毕");
//  - NotConnected: the completion hears "请插入岚拓控键", or, without one, the chooser is counted
//    as asked for;
//  - Busy: the command is dropped and the completion never called.
// No audio is made in any state.
class RecordingCommandSink final : public RDCommandSink {
public:
    enum class Acts { Connected, NotConnected, Busy };
    enum class Outcome { Sent, Refused, Dropped };

    struct Record {
        QStringList codes;
        RDCommand::Kind kind = RDCommand::Kind::Single;
        bool hasCompletion = false;
        Outcome outcome = Outcome::Sent;
        std::optional<double> gap; // a batch's own gap in milliseconds
        [[nodiscard]] QString code() const { return codes.value(0); }
    };

    explicit RecordingCommandSink(Acts acts = Acts::Connected) : m_acts(acts) { }

    void setActs(Acts acts) { m_acts = acts; }
    [[nodiscard]] Acts acts() const { return m_acts; }

    [[nodiscard]] bool isConnected() const override { return m_acts != Acts::NotConnected; }
    void handle(const RDCommand& command, RDSendCompletion completion) override;

    [[nodiscard]] const std::vector<Record>& records() const { return m_records; }
    // The first code of every hand-over, in order (a nil code shows as an empty string).
    [[nodiscard]] QStringList codes() const;
    [[nodiscard]] int chooserRequests() const { return m_chooserRequests; }
    void clear();

private:
    Acts m_acts;
    std::vector<Record> m_records;
    int m_chooserRequests = 0;
};

// Installs a fresh recorder as the connection manager's sink for its lifetime and puts the
// sink that was there before back when it goes.
class ScopedCommandRecorder final {
public:
    explicit ScopedCommandRecorder(RecordingCommandSink::Acts acts = RecordingCommandSink::Acts::Connected);
    ~ScopedCommandRecorder();

    ScopedCommandRecorder(const ScopedCommandRecorder&) = delete;
    ScopedCommandRecorder& operator=(const ScopedCommandRecorder&) = delete;

    [[nodiscard]] RecordingCommandSink& recorder() const { return *m_recorder; }
    RecordingCommandSink* operator->() const { return m_recorder.get(); }

private:
    std::shared_ptr<RDCommandSink> m_previous;
    std::shared_ptr<RecordingCommandSink> m_recorder;
};

} // namespace corvex::test
