/*
 * Records every command handed to it and answers at once according to its Acts state, keeping the
 * records and a chooser-request count until clear(). ScopedCommandRecorder saves the connection
 * manager's current sink, installs a fresh recorder, and puts the saved sink back on destruction.
 */
#include "tests/support/RecordingCommandSink.h"

#include "engine/RDConnectionManager.h"

namespace corvex::test {

namespace {

const auto kSent = QStringLiteral("发送完毕");
const auto kNoAccessory = QStringLiteral("请插入岚拓控键");

} // namespace

void RecordingCommandSink::handle(const RDCommand& command, RDSendCompletion completion)
{
    // Each record starts as Sent; the NotConnected and Busy branches overwrite the outcome before
    // storing it.
    Record record{command.codes, command.kind, bool(completion), Outcome::Sent, command.gap};
    switch (m_acts) {
    case Acts::Connected:
        m_records.push_back(record);
        if (completion)
            completion(true, kSent);
        break;
    case Acts::NotConnected:
        record.outcome = Outcome::Refused;
        m_records.push_back(record);
        if (completion)
            completion(false, kNoAccessory);
        else
            ++m_chooserRequests;
        break;
    case Acts::Busy:
        record.outcome = Outcome::Dropped;
        m_records.push_back(record);
        break;
    }
}

QStringList RecordingCommandSink::codes() const
{
    QStringList result;
    for (const Record& record : m_records)
        result << record.code();
    return result;
}

void RecordingCommandSink::clear()
{
    m_records.clear();
    m_chooserRequests = 0;
}

// The previous sink is read here, before the body replaces it, so the destructor can restore it.
ScopedCommandRecorder::ScopedCommandRecorder(RecordingCommandSink::Acts acts)
    : m_previous(RDConnectionManager::commandSink())
    , m_recorder(std::make_shared<RecordingCommandSink>(acts))
{
    RDConnectionManager::setCommandSink(m_recorder);
}

ScopedCommandRecorder::~ScopedCommandRecorder()
{
    RDConnectionManager::setCommandSink(m_previous);
}

} // namespace corvex::test
