// The data folder on a real desktop, as another user of the machine would look at it: the app
// keeps it closed. A start on a folder an earlier version left open (folders 0755, files 0644)
// closes it, and what the run itself makes is closed too.
#include "tests/desktop/DesktopRoads.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace roads {

namespace {

mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : mode_t(0);
}

bool setMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Every entry of the folder (itself too) that group or others may use; links are not entries of
// their own (what they lead to is looked at where it is).
QStringList openToOthers(const QString& root)
{
    QStringList found;
    if ((modeOf(root) & (S_IRWXG | S_IRWXO)) != 0)
        found << root;
    QDirIterator entries(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const mode_t mode = modeOf(path);
        if (!S_ISLNK(mode) && (mode & (S_IRWXG | S_IRWXO)) != 0)
            found << QStringLiteral("%1 %2").arg(path).arg(mode & 07777, 0, 8);
    }
    return found;
}

} // namespace

TEST_F(DesktopRoads, TheDataFolderAndWhatTheAppMakesInItAreClosedToOtherUsers)
{
    const QString root = laterStartDataRoot(QStringLiteral("private"));
    ASSERT_FALSE(root.isEmpty());
    // As an earlier version left it: the folders and a cached picture open to everyone.
    const QString caches = root + QStringLiteral("/Library/Caches");
    ASSERT_TRUE(QDir().mkpath(caches));
    {
        QFile picture(caches + QStringLiteral("/left-open.png"));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write("png");
    }
    ASSERT_TRUE(setMode(root, 0755) && setMode(root + QStringLiteral("/Library"), 0755) && setMode(caches, 0755)
                && setMode(caches + QStringLiteral("/left-open.png"), 0644));

    DesktopApp& app = startApp(root, QStringLiteral("private"));
    ASSERT_NO_FATAL_FAILURE(settleTheHome(app));
    ASSERT_NO_FATAL_FAILURE(sendPowerOfTheTv(app, root));
    const QStringList found = openToOthers(root);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    EXPECT_EQ(modeOf(root) & 07777, mode_t(0700));
    EXPECT_EQ(modeOf(caches + QStringLiteral("/left-open.png")) & 07777, mode_t(0600));
    app.sendSignal(SIGTERM);
    EXPECT_EQ(app.waitForExit(kExitMs), 0) << app.output().toStdString();
}

} // namespace roads
