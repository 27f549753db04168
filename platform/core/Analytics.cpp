/*
 * Records analytics in memory and appends each event as a timestamped, tab-separated line to a log
 * file in the documents folder. start() only notes whether a key was given and the report policy.
 * One mutex guards all state, so calls may come from any thread. Event ids are listed on their
 * own, apart from the full record of event and end lines.
 */
#include "platform/core/Analytics.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Scheduler.h"
#include "platform/core/WholeFile.h"

#include <QDir>

namespace {

// To the second, with a literal T between date and time and no time zone.
constexpr auto kTimeFormat = "yyyy-MM-ddTHH:mm:ss";

// Tabs and line breaks of a label would break the one-line-per-event form.
QString flatten(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

Analytics& Analytics::instance()
{
    return *seam().get();
}

corvex::Seam<Analytics>& Analytics::seam()
{
    static corvex::Seam<Analytics> seam([] { return std::make_shared<Analytics>(); });
    return seam;
}

void Analytics::start(const QString& appKey, int reportPolicy, const QString&)
{
    std::lock_guard lock(m_mutex);
    // An empty key leaves it not started; the third argument is ignored.
    m_started = !appKey.isEmpty();
    m_reportPolicy = reportPolicy;
}

void Analytics::setAppVersion(const QString& version)
{
    std::lock_guard lock(m_mutex);
    m_appVersion = version;
}

void Analytics::event(const QString& eventId, const QString& label)
{
    {
        std::lock_guard lock(m_mutex);
        // Only ids are listed here; endEvent() lines reach the record and the log but not this
        // list.
        m_events.append(eventId);
    }
    write("event", eventId, label);
}

QStringList Analytics::events() const
{
    std::lock_guard lock(m_mutex);
    return m_events.lines();
}

void Analytics::endEvent(const QString& eventId, const QString& label)
{
    write("end", eventId, label);
}

bool Analytics::started() const
{
    std::lock_guard lock(m_mutex);
    return m_started;
}

int Analytics::reportPolicy() const
{
    std::lock_guard lock(m_mutex);
    return m_reportPolicy;
}

QString Analytics::appVersion() const
{
    std::lock_guard lock(m_mutex);
    return m_appVersion;
}

QStringList Analytics::recorded() const
{
    std::lock_guard lock(m_mutex);
    return m_recorded.lines();
}

QString Analytics::logPath() const
{
    return QDir(AppInfo::instance().documentsPath()).filePath(QString::fromLatin1(kLogFileName));
}

void Analytics::write(const char* kind, const QString& eventId, const QString& label)
{
    // Flattened so that each line has exactly three fields after the time: kind, id and label.
    const QString entry = QString::fromLatin1(kind) + QLatin1Char('\t') + flatten(eventId) + QLatin1Char('\t')
                          + flatten(label);
    // The file append also runs under the lock, so lines from different threads never interleave
    // and reach the log in record order.
    std::lock_guard lock(m_mutex);
    m_recorded.append(entry);
    // Taken from the scheduler's clock rather than read from the system directly.
    const QString time = Scheduler::instance().currentDateTime().toString(QString::fromLatin1(kTimeFormat));
    // A line the disk cannot take is left out of the log; the events stay counted in memory.
    [[maybe_unused]] const auto appended = WholeFile::append(logPath(), (time + QLatin1Char('\t') + entry + QLatin1Char('\n')).toUtf8());
}
