// The data folder is its user's alone: what the app makes, and what an earlier run left open.
#include "platform/core/AppInfo.h"
#include "platform/core/PrivateDataFolder.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// lstat reports a link's own mode rather than its target's. Masking with 07777 keeps the
// permission, setuid, setgid and sticky bits and drops the file-type bits. A failed stat is only
// reported, and the zeroed struct then gives mode 0.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

// The chmod after writing sets the exact mode asked for, whatever the process umask is. A failed
// ASSERT returns only from this helper, not from the calling test.
void writeFile(const QString& path, mode_t mode)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("held");
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// mkpath creates any missing parents under the current umask, but chmod sets only the last folder.
// That is why the test below sets the modes of intermediate folders itself.
void makeFolder(const QString& path, mode_t mode)
{
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

} // namespace

// AppTest supplies dataRoot(), which is where every tree in these tests is built.
class PrivateDataFolderTest : public corvex::test::AppTest {};

// As an earlier version left it: folders 0755, files 0644 (one 0666), a link to a file outside.
TEST_F(PrivateDataFolderTest, WhatAnEarlierRunLeftOpenIsClosedAndLinksAreNotFollowed)
{
    const QString root = dataRoot() + QStringLiteral("/app");
    // The link target lives in a temporary folder outside the tree, so following the link would
    // change a file the call must not touch. The folder is removed when the test ends.
    const QTemporaryDir outsideFolder;
    const QString outside = outsideFolder.filePath(QStringLiteral("shared.txt"));
    writeFile(outside, 0644);
    makeFolder(root, 0755);
    // pictures gets 0755 from makeFolder. Library and Caches are created by mkpath, so the next
    // two chmod calls give them known modes.
    makeFolder(root + QStringLiteral("/Library/Caches/pictures"), 0755);
    ::chmod(QFile::encodeName(root + QStringLiteral("/Library")).constData(), 0755);
    ::chmod(QFile::encodeName(root + QStringLiteral("/Library/Caches")).constData(), 0775);
    makeFolder(root + QStringLiteral("/tmp"), 0777);
    writeFile(root + QStringLiteral("/Library/vendor-identifier"), 0644);
    writeFile(root + QStringLiteral("/Library/Caches/pictures/a.png"), 0666);
    writeFile(root + QStringLiteral("/Documents.json"), 0600);
    ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("/Library/outside")));

    // Seven entries are counted: five folders not at 0700 (root, Library, Caches, pictures, tmp)
    // and two files not at 0600 (vendor-identifier, a.png). Documents.json is already 0600 and the
    // link is not followed, so neither is counted.
    EXPECT_EQ(PrivateDataFolder::closeToOthers(root), 7);

    for (const char* folder : {"", "/Library", "/Library/Caches", "/Library/Caches/pictures", "/tmp"})
        EXPECT_EQ(modeOf(root + QLatin1String(folder)), mode_t(0700)) << folder;
    for (const char* file : {"/Library/vendor-identifier", "/Library/Caches/pictures/a.png", "/Documents.json"})
        EXPECT_EQ(modeOf(root + QLatin1String(file)), mode_t(0600)) << file;
    EXPECT_EQ(modeOf(outside), mode_t(0644)) << "the file a link leads to outside was changed";
    // Once the tree is closed, a second pass finds nothing to change and returns zero.
    EXPECT_EQ(PrivateDataFolder::closeToOthers(root), 0) << "a closed folder was changed again";
}

// A data folder given as a link (--data-root <link>): the folder it names is closed whole, the
// link inside it still leads outside untouched.
TEST_F(PrivateDataFolderTest, AFolderGivenThroughALinkIsClosedButLinksInsideAreNot)
{
    const QString real = dataRoot() + QStringLiteral("/real");
    const QString link = dataRoot() + QStringLiteral("/given");
    const QTemporaryDir outsideFolder;
    const QString outside = outsideFolder.filePath(QStringLiteral("shared.txt"));
    writeFile(outside, 0644);
    makeFolder(real + QStringLiteral("/Library"), 0755);
    ::chmod(QFile::encodeName(real).constData(), 0755);
    writeFile(real + QStringLiteral("/Library/vendor-identifier"), 0644);
    ASSERT_TRUE(QFile::link(outside, real + QStringLiteral("/Library/outside")));
    ASSERT_TRUE(QFile::link(real, link));

    // Three entries are counted: real (0755), Library (0755) and vendor-identifier (0644). The
    // link given as the root is resolved to the folder it names, while the link inside it is left
    // alone.
    EXPECT_EQ(PrivateDataFolder::closeToOthers(link), 3);

    EXPECT_EQ(modeOf(real), mode_t(0700));
    EXPECT_EQ(modeOf(real + QStringLiteral("/Library")), mode_t(0700));
    EXPECT_EQ(modeOf(real + QStringLiteral("/Library/vendor-identifier")), mode_t(0600));
    EXPECT_EQ(modeOf(outside), mode_t(0644)) << "the file a link inside leads to was changed";
}

// From the start on, what the app makes (a folder, a file, a file written whole through a
// temporary one, the device identifier) is private without each writer saying so.
TEST_F(PrivateDataFolderTest, WhatTheAppMakesAfterTheStartIsPrivate)
{
    // The returned previous umask is put back further down, before any assertion, so an
    // early-returning ASSERT cannot leave the mask changed for later tests.
    const mode_t before = mode_t(PrivateDataFolder::makeNewFilesPrivate());
    const QString root = dataRoot() + QStringLiteral("/fresh");
    // The return value is ignored; the test checks only the modes of what is made after this call.
    PrivateDataFolder::closeToOthers(root);
    const QString folder = root + QStringLiteral("/Library/Caches");
    const bool made = QDir().mkpath(folder);
    QFile plain(root + QStringLiteral("/plain"));
    const bool opened = plain.open(QIODevice::WriteOnly);
    plain.close();
    QSaveFile whole(root + QStringLiteral("/whole"));
    // QSaveFile writes to a temporary file and renames it on commit, so the final mode is the
    // temporary file's mode. The && chain stops at the first step that fails.
    const bool saved = whole.open(QIODevice::WriteOnly) && whole.write("x") == 1 && whole.commit();
    // The data root must be set before the identifier is asked for, so that the identifier file
    // lands under root/Library where the last check looks for it.
    AppInfo::instance().setDataRoot(root);
    const QString identifier = AppInfo::instance().identifierForVendor();
    ::umask(before);

    // The file operations are checked only after the umask is restored.
    ASSERT_TRUE(made && opened && saved);
    EXPECT_FALSE(identifier.isEmpty());
    EXPECT_EQ(modeOf(root), mode_t(0700));
    EXPECT_EQ(modeOf(folder), mode_t(0700));
    EXPECT_EQ(modeOf(root + QStringLiteral("/plain")), mode_t(0600));
    EXPECT_EQ(modeOf(root + QStringLiteral("/whole")), mode_t(0600));
    EXPECT_EQ(modeOf(root + QStringLiteral("/Library/vendor-identifier")), mode_t(0600));
}

// Whatever the mask, the device identifier is written for its owner alone.
TEST_F(PrivateDataFolderTest, TheDeviceIdentifierIsPrivateUnderAnOpenMask)
{
    // A 022 mask would leave new files at 0644. Expecting 0600 therefore requires
    // identifierForVendor to set the file's mode itself.
    const mode_t before = ::umask(022);
    const QString identifier = AppInfo::instance().identifierForVendor();
    ::umask(before);
    EXPECT_FALSE(identifier.isEmpty());
    EXPECT_EQ(modeOf(AppInfo::instance().dataRoot() + QStringLiteral("/Library/vendor-identifier")), mode_t(0600));
}
