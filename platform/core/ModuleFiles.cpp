/*
 * Builds the ordered list of files a module loaded at run time is tried from.
 */
#include "platform/core/ModuleFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

QStringList ModuleFiles::candidates(const char* fileName, const char* pathVariable)
{
    const QString named = qEnvironmentVariable(pathVariable);
    // A set, non-empty variable wins outright: its one path is tried and no other.
    if (!named.isEmpty())
        return {named};
    const QDir here(QCoreApplication::applicationDirPath());
    const QString file = QString::fromLatin1(fileName);
    return {here.filePath(file), here.filePath(QStringLiteral("../") + file),
            here.filePath(QStringLiteral("../lib/corvex/") + file)};
}
