/*
 * Keeps a journal of JSON objects at one path, one compact object per line. read() splits the
 * whole file on line ends, keeps the object lines, counts other unreadable lines, and flags any
 * bytes after the final line end as cut short. append() adds one line through WholeFile::append,
 * starting it on a fresh line if the file does not end in a line end. With an empty path, read
 * returns an empty replay and append returns false.
 */
#include "server/AccountJournal.h"

#include "platform/core/WholeFile.h"
#include "server/ServerLog.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <utility>

AccountJournal::AccountJournal(QString path)
    : m_path(std::move(path))
{
}

AccountJournal::Replay AccountJournal::read() const
{
    Replay replay;
    QFile file(m_path);
    if (m_path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return replay;
    const QByteArray all = file.readAll();
    const QList<QByteArray> lines = all.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        // A file ending in a line end splits into a final empty element, so a non-empty last
        // element is bytes without a line end: "x\ny" ends in "y". That last element is flagged as
        // cut short even when it parses.
        const bool last = i == lines.size() - 1;
        if (line.isEmpty())
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (document.isObject() && !last) {
            replay.entries.append(document.object());
        } else if (last) {
            // Bytes after the last line end: a write cut short.
            replay.cutShort = true;
        } else {
            ++replay.unreadable;
        }
    }
    return replay;
}

bool AccountJournal::append(const QJsonObject& entry) const
{
    if (m_path.isEmpty())
        return false;
    QByteArray line = QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n';
    // After a line cut short, the new one starts on a line of its own.
    if (QFile tail(m_path); tail.open(QIODevice::ReadOnly) && tail.size() > 0 && tail.seek(tail.size() - 1) && tail.read(1) != "\n")
        line.prepend('\n');
    const WholeFile::Result result = WholeFile::append(m_path, line);
    if (!result.written())
        qCWarning(lcServer).noquote() << "The account journal" << m_path << "cannot take a line:" << result.error;
    return result.written();
}

qint64 AccountJournal::size() const
{
    return QFileInfo(m_path).size();
}

bool AccountJournal::remove() const
{
    // A journal that does not exist counts as removed.
    return !QFileInfo::exists(m_path) || QFile::remove(m_path);
}
