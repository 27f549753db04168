#include "tests/desktop/StandInProcess.h"

#include "tests/desktop/DesktopPaths.h"
#include "tests/support/ProgressWait.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace {

constexpr int kPollMs = 50;
// A start that is still using processor time is waited for: on a loaded machine the stand-in
// (its samples read, under libfaketime) can take longer than any fixed bound.
constexpr int kStallMs = 15000;
constexpr int kCapMs = 120000;
constexpr int kCpuStepMs = 20;

} // namespace

StandInProcess::StandInProcess(QString logPath)
    : m_logPath(std::move(logPath))
{
}

StandInProcess::~StandInProcess()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000))
            m_process->kill();
        m_process->waitForFinished(2000);
    }
}

bool StandInProcess::start(const QProcessEnvironment& added)
{
    // An old log could still hold a listening line from a former run, which would be taken as this
    // start's address.
    QFile::remove(m_logPath);
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& key : added.keys())
        environment.insert(key, added.value(key));
    m_process->setProcessEnvironment(environment);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(m_logPath);
    // Port 0 leaves the choice of port to the server, so the only way to learn it is the listening
    // line it writes to the log.
    m_process->start(QString::fromUtf8(kServerBinary), {QStringLiteral("--port"), QStringLiteral("0")});
    if (!m_process->waitForStarted(kStallMs))
        return false;
    static const QRegularExpression listening(QStringLiteral("listening on (http://\\S+)"));
    ProgressWait starting(kStallMs, kCapMs, {processSign(m_process->processId(), kCpuStepMs), fileSign(m_logPath)});
    // Ends once the server exits, once neither its processor time nor the log has moved for
    // kStallMs, or at kCapMs.
    while (starting.goesOn() && m_process->state() == QProcess::Running) {
        QFile log(m_logPath);
        if (log.open(QIODevice::ReadOnly)) {
            const QRegularExpressionMatch match = listening.match(QString::fromUtf8(log.readAll()));
            if (match.hasMatch()) {
                m_baseUrl = match.captured(1);
                return true;
            }
        }
        QThread::msleep(kPollMs);
    }
    return false;
}

QStringList StandInProcess::requestLines() const
{
    QFile log(m_logPath);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool StandInProcess::waitForRequest(const QString& part, ProgressWait wait) const
{
    // The log is read before the wait is asked, so a line already there is found even when the
    // wait has run out.
    do {
        const QStringList lines = requestLines();
        if (std::any_of(lines.cbegin(), lines.cend(), [&](const QString& line) { return line.contains(part); }))
            return true;
        QThread::msleep(kPollMs);
    } while (wait.goesOn());
    return false;
}
