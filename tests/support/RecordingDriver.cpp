/*
 * Implements a driver that records every send and either answers it at once or, while held, parks
 * its completion until hold(false) ends it as sent or cancelSend ends it as failed.
 * CommandRecorder installs scoped factories that give the connection manager this one driver for
 * any kind and a chooser that only counts how often it is presented. It then sets the manager's
 * connection for one accessory kind to match the requested Acts. Busy is made by holding the
 * driver and sending one command of its own, whose record is then removed.
 */
#include "tests/support/RecordingDriver.h"

#include "engine/AccessoryChooser.h"
#include "engine/RDConnectionManager.h"
#include "tests/support/TestSupport.h"

namespace corvex::test {

namespace {

const auto kSent = QStringLiteral("发送完毕");
constexpr AccessoryKind kRecordedKind = AccessoryKind::Fsk;
const auto kHeldCode = QStringLiteral("held");

// Counts how often the manager puts it up; never stays on screen, so every request counts.
class CountingChooser final : public AccessoryChooser {
public:
    explicit CountingChooser(std::shared_ptr<int> shown) : m_shown(std::move(shown)) { }
    void setMode(ChooserMode mode) override { m_mode = mode; }
    [[nodiscard]] ChooserMode mode() const override { return m_mode; }
    [[nodiscard]] bool isShown() const override { return false; }
    // The counter is shared with CommandRecorder, so counts outlive each chooser the factory
    // makes.
    void present() override { ++*m_shown; }
    void removeView() override { }

private:
    std::shared_ptr<int> m_shown;
    ChooserMode m_mode = ChooserMode::Help;
};

} // namespace

void RecordingDriver::sendCMD(const QString& cmd, RDSendCompletion completion)
{
    arrive(Record{{cmd}, Kind::Single, std::nullopt}, std::move(completion));
}

void RecordingDriver::sendMultiCMD(const QStringList& cmds, RDSendCompletion completion)
{
    arrive(Record{cmds, Kind::Batch, std::nullopt}, std::move(completion));
}

void RecordingDriver::sendMultiCMD(const QStringList& cmds, double specIntervel, RDSendCompletion completion)
{
    arrive(Record{cmds, Kind::Batch, specIntervel}, std::move(completion));
}

void RecordingDriver::arrive(Record record, RDSendCompletion completion)
{
    m_records.push_back(std::move(record));
    if (m_holding) {
        m_held.push_back(std::move(completion));
        return;
    }
    if (completion)
        completion(true, kSent);
}

void RecordingDriver::cancelSend()
{
    // The parked completions are moved out before any runs, so a completion that sends again is
    // parked in the emptied list, not the one being walked.
    std::vector<RDSendCompletion> held = std::move(m_held);
    m_held.clear();
    for (const RDSendCompletion& completion : held) {
        if (completion)
            completion(false, QStringLiteral("发送失败"));
    }
}

void RecordingDriver::hold(bool held)
{
    // Released completions run after holding is already off, so any send they start is answered at
    // once.
    m_holding = held;
    if (held)
        return;
    std::vector<RDSendCompletion> released = std::move(m_held);
    m_held.clear();
    for (const RDSendCompletion& completion : released) {
        if (completion)
            completion(true, kSent);
    }
}

CommandRecorder::CommandRecorder(Acts acts)
    : m_drivers(std::make_shared<RDDriverFactory>([driver = m_driver](AccessoryKind) { return driver; }))
    , m_chooser(std::make_shared<AccessoryChooserFactory>(
          [shown = m_chooserShown] { return std::make_unique<CountingChooser>(shown); }))
{
    setActs(acts);
}

CommandRecorder::~CommandRecorder()
{
    // Disconnecting also releases any send still held by Busy.
    setActs(Acts::NotConnected);
}

void CommandRecorder::setActs(Acts acts)
{
    RDConnectionManager& manager = RDConnectionManager::sharedManager();
    // A send held by an earlier Busy is answered as sent before the connection changes.
    m_driver->hold(false);
    if (acts == Acts::NotConnected) {
        manager.removeConnectionWithType(kRecordedKind);
    } else if (m_acts == Acts::NotConnected || !manager.isConnected()) {
        manager.addConnectionWithDriver(kRecordedKind);
    }
    if (acts == Acts::Busy) {
        // A send that never ends keeps the manager busy; it is not one the test made.
        m_driver->hold(true);
        manager.sendCMD(kHeldCode, [](bool, const QString&) { });
        // Drops the held command's record so that records() and codes() show only the test's
        // sends.
        m_driver->forgetLast();
    }
    m_acts = acts;
}

QStringList CommandRecorder::codes() const
{
    QStringList result;
    for (const RecordingDriver::Record& record : records())
        result << record.code();
    return result;
}

int CommandRecorder::chooserRequests() const
{
    // advance(0) lets queued work run before the count is read.
    advance(0);
    return *m_chooserShown;
}

QStringList reachingTheDriver(const QStringList& handedOver)
{
    QStringList reaching;
    for (const QString& code : handedOver) {
        // For example, {"a", "", "b"} gives {"a", "b"}.
        if (!code.isEmpty())
            reaching << code;
    }
    return reaching;
}

void CommandRecorder::clear()
{
    m_driver->clear();
    *m_chooserShown = 0;
}

} // namespace corvex::test
