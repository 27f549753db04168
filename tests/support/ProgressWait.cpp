/*
 * Waits are judged by fingerprints read from outside. goesOn reads each sign and restarts the
 * stall timer whenever one differs from its last reading, while the cap timer runs from
 * construction. The process signs read the stat file of each process under /proc for its parent
 * and processor ticks, grow the descendant set from those parents, and fingerprint it as
 * "count/steps". The file sign uses size and last change time.
 */
#include "tests/support/ProgressWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace {

// Fields of /proc/<pid>/stat after the command's closing parenthesis (the state is field 3).
constexpr int kParentField = 4;
// The user and kernel clock ticks of the process, summed into the processor time compared between
// reads.
constexpr int kUserTimeField = 14;
constexpr int kSystemTimeField = 15;

struct ProcessTimes {
    qint64 parent = 0;
    qint64 ticks = 0;
};

// Maps each numeric entry of the folder to its parent and ticks. An entry that vanishes or can't
// be opened mid-scan is skipped, so an ending process just drops out. The folder is /proc, or a
// process's task folder for its threads.
QHash<qint64, ProcessTimes> readProcesses(const QString& folder = QStringLiteral("/proc"))
{
    QHash<qint64, ProcessTimes> all;
    const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("%1/%2/stat").arg(folder).arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // A command may contain spaces or parentheses, so fields are split only after its last
        // closing parenthesis.
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0)
            continue;
        // Field 3 is the first after the command.
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        // Field n sits at index n - 3 (the parent, field 4, at index 1); a field past the end
        // reads as 0.
        const auto field = [&fields](int number) { return number - 3 < fields.size() ? fields.at(number - 3).toLongLong() : 0; };
        all.insert(pid, ProcessTimes{field(kParentField), field(kUserTimeField) + field(kSystemTimeField)});
    }
    return all;
}

// The process and its descendants: a child's parent is already among them once the list is
// walked often enough (a descendant chain is short).
QList<qint64> processTree(const QHash<qint64, ProcessTimes>& all, qint64 pid)
{
    // Each pass adds processes whose parent is already in the tree and stops after a pass adds
    // none, so a chain d levels deep takes at most d + 1 passes.
    QList<qint64> tree{pid};
    bool grew = true;
    while (grew) {
        grew = false;
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            if (!tree.contains(it.key()) && tree.contains(it->parent)) {
                tree << it.key();
                grew = true;
            }
        }
    }
    return tree;
}

} // namespace

ProgressWait::ProgressWait(int stallMs, int capMs, QList<Sign> signs)
    : m_stallMs(stallMs)
    , m_capMs(capMs)
    , m_signs(std::move(signs))
{
    // The first readings are the baseline: only a change after construction counts as progress.
    for (const Sign& sign : std::as_const(m_signs))
        m_last << sign();
    m_started.start();
    m_sinceProgress.start();
}

bool ProgressWait::goesOn()
{
    for (qsizetype i = 0; i < m_signs.size(); ++i) {
        QByteArray now = m_signs.at(i)();
        if (now != m_last.at(i)) {
            m_last[i] = std::move(now);
            m_sinceProgress.restart();
        }
    }
    // Both limits are strict: with stallMs 10000 the first call at least 10000 ms after the last
    // change returns false.
    return m_sinceProgress.elapsed() < m_stallMs && m_started.elapsed() < m_capMs;
}

QString ProgressWait::why() const
{
    // The cap is checked first, so a wait past both limits is reported as past its cap.
    if (m_started.elapsed() >= m_capMs)
        return QStringLiteral("still not there %1 ms after the start, though the app kept busy").arg(m_started.elapsed());
    return QStringLiteral("nothing moved for %1 ms, %2 ms after the start").arg(m_sinceProgress.elapsed()).arg(m_started.elapsed());
}

ProgressWait::Sign processSign(qint64 pid, int cpuStepMs)
{
    const qint64 ticksPerSecond = sysconf(_SC_CLK_TCK);
    return [pid, cpuStepMs, ticksPerSecond]() -> QByteArray {
        const QHash<qint64, ProcessTimes> all = readProcesses();
        // An ended process gives a fixed fingerprint, which counts as one change and then stalls.
        if (!all.contains(pid))
            return QByteArrayLiteral("ended");
        const QList<qint64> tree = processTree(all, pid);
        // The processor time of the process itself: helpers such as the web engine's keep
        // busy on their own while the app waits for nothing, but their start counts.
        const qint64 ticks = all.value(pid).ticks;
        // Ticks become whole steps: 250 ticks at 100 per second are 2500 ms, with a 500 ms step 5
        // steps, so less than a step of new processor time leaves the fingerprint unchanged. A
        // step under 1 ms is taken as 1.
        const qint64 steps = ticks * 1000 / ticksPerSecond / std::max(1, cpuStepMs);
        return QByteArray::number(tree.size()) + '/' + QByteArray::number(steps);
    };
}

ProgressWait::Sign helpersSign(int cpuStepMs)
{
    const qint64 ticksPerSecond = sysconf(_SC_CLK_TCK);
    const qint64 self = ::getpid();
    // The thread that builds the sign is the one left out, so the test must build it on the thread
    // that polls.
    const qint64 caller = ::gettid();
    return [self, caller, cpuStepMs, ticksPerSecond]() -> QByteArray {
        qint64 ticks = 0;
        // Each thread's entry in the task folder has a stat file of the same form, so the same
        // reader sums their ticks.
        const QHash<qint64, ProcessTimes> threads = readProcesses(QStringLiteral("/proc/%1/task").arg(self));
        for (auto it = threads.cbegin(); it != threads.cend(); ++it) {
            if (it.key() != caller)
                ticks += it->ticks;
        }
        const QHash<qint64, ProcessTimes> all = readProcesses();
        const QList<qint64> tree = processTree(all, self);
        for (const qint64 pid : tree) {
            if (pid != self)
                ticks += all.value(pid).ticks;
        }
        const qint64 steps = ticks * 1000 / ticksPerSecond / std::max(1, cpuStepMs);
        return QByteArray::number(tree.size()) + '/' + QByteArray::number(steps);
    };
}

ProgressWait::Sign fileSign(const QString& path)
{
    return [path]() -> QByteArray {
        const QFileInfo info(path);
        // A missing file gives an empty fingerprint, so its appearing counts as progress.
        if (!info.exists())
            return {};
        return QByteArray::number(info.size()) + '/' + QByteArray::number(info.lastModified().toMSecsSinceEpoch());
    };
}
