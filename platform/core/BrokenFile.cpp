/*
 * Moves a file the app could not read out of the way under a fresh timestamped name that does not
 * replace an existing file or link. It returns that new name, or an empty string if the rename
 * failed.
 */
#include "platform/core/BrokenFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

QString BrokenFile::moveAside(const QString& path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".broken-") + stamp;
    // A link counts as taken too: the rename would replace it.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = path + QStringLiteral(".broken-%1-%2").arg(stamp).arg(n);
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0)
        return {};
    return target;
}
