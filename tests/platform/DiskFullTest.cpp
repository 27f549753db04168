// A disk with no room left: a small file system of its own, in a child process with its own
// mounts (the test runs as root; elsewhere it reports itself skipped).
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/store/ManagedObjectContext.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The entity has two string attributes; body is the one given 8000-character values to overflow
// the small disk.
class Entry final : public ManagedObject {
public:
    static EntityDescriptionPtr entityDescription()
    {
        // The description sits in a function-local static, so every call returns the same one, at
        // version 1.
        static const auto entity = EntityDescription::make<Entry>(QStringLiteral("Entry"), 1,
                                                                  {{QStringLiteral("title"), AttributeType::String},
                                                                   {QStringLiteral("body"), AttributeType::String}});
        return entity;
    }
};

// The child exits with this code when it cannot get its own mount, and the parent turns exactly
// this code into std::nullopt.
constexpr int kSkipped = 77;
// 512 * 1024 = 524288 bytes, passed to tmpfs as its size= option.
constexpr qint64 kDiskBytes = 512 * 1024;

class DiskFullTest : public corvex::test::AppTest {
protected:
    QString disk() const { return dataRoot() + QStringLiteral("/small-disk"); }

    // Runs the work in a child process on a small disk mounted at disk() (with the mount flags:
    // MS_RDONLY for read-only media); the lines it observed, or none when this machine does not
    // let the test mount one.
    std::optional<QStringList> onASmallDisk(const std::function<QStringList()>& work, unsigned long flags = 0)
    {
        // The mount point has to exist before the child can mount over it.
        EXPECT_TRUE(QDir().mkpath(disk()));
        const QString observations = dataRoot() + QStringLiteral("/observations.txt");
        // The work runs in a forked child, so its mount namespace and its tmpfs never reach the
        // test process, which only waits for it.
        const pid_t child = fork();
        if (child == 0) {
            const QByteArray target = QFile::encodeName(disk());
            const QByteArray options = "size=" + QByteArray::number(kDiskBytes);
            // unshare gives the child its own mount namespace. Remounting "/" as recursive-private
            // keeps the tmpfs from propagating back. Any failure, such as lacking privilege, ends
            // the child with kSkipped.
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || mount("tmpfs", target.constData(), "tmpfs", flags, options.constData()) != 0)
                _exit(kSkipped);
            // The child's memory is not shared with the parent, so its lines come back through a
            // file under dataRoot(), outside the tmpfs, where the parent can read them.
            const QStringList lines = work();
            QFile out(observations);
            if (!out.open(QIODevice::WriteOnly))
                _exit(2);
            out.write(lines.join(QLatin1Char('\n')).toUtf8());
            out.close();
            // _exit ends the forked copy right here, so it never returns into the test framework
            // or runs its teardown a second time.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // Only kSkipped means skipped. Any other failing status is reported, and whatever file
        // exists is still read.
        if (WIFEXITED(status) && WEXITSTATUS(status) == kSkipped)
            return std::nullopt;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with " << status;
        QFile in(observations);
        // With no file, the caller gets an empty list, which fails its size or equality checks.
        if (!in.open(QIODevice::ReadOnly))
            return QStringList();
        // Splitting on '\n' undoes the child's join.
        return QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    }

    // Takes every byte still free on the disk.
    void fill() const
    {
        QFile filler(disk() + QStringLiteral("/filler"));
        // Unbuffered makes each write reach the file system at once, so a write comes back short
        // as soon as space runs out.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'f');
        // The loop stops at the first write shorter than 4096 bytes, which happens when the disk
        // has no room left.
        while (filler.write(block) == block.size()) {
        }
        filler.close();
    }
};

TEST_F(DiskFullTest, ASaveIsRefusedWholeAndToldAsAFullDisk)
{
    const auto lines = onASmallDisk([this] {
        QStringList seen;
        int told = 0;
        NotificationCenter::defaultCenter().addObserver(nullptr, QLatin1String(PersistentStoreCoordinator::kDiskFullNotification),
                                                        [&told](const Notification&) { ++told; });
        const QString path = disk() + QStringLiteral("/store.sqlite");
        // open builds a fresh coordinator on the same path. The second call reads what is on disk
        // without the first context's state.
        auto open = [&path] {
            auto coordinator = std::make_shared<PersistentStoreCoordinator>(std::make_shared<ObjectModel>(QList{Entry::entityDescription()}));
            coordinator->addSQLiteStore(path);
            return coordinator;
        };
        auto coordinator = open();
        ManagedObjectContext context(coordinator);
        context.insert<Entry>()->setString(QStringLiteral("title"), QStringLiteral("kept"));
        // arg has no bool overload, so the bool prints through the integer one as 1 or 0.
        seen << QStringLiteral("first save %1").arg(context.save());
        // The disk is filled only after "kept" is saved, so that row is already on disk.
        fill();
        // 40 entries with 8000-character bodies come to at least 320000 characters, far beyond the
        // space left.
        for (int i = 0; i < 40; ++i) {
            auto entry = context.insert<Entry>();
            entry->setString(QStringLiteral("title"), QStringLiteral("big"));
            entry->setString(QStringLiteral("body"), QString(8000, QLatin1Char('x')));
        }
        QString error;
        seen << QStringLiteral("second save %1").arg(context.save(&error));
        seen << QStringLiteral("error %1").arg(error);
        seen << QStringLiteral("disk full %1 read-only %2").arg(coordinator->isDiskFull()).arg(coordinator->isReadOnly());
        seen << QStringLiteral("told %1").arg(told);
        // A store that still holds only "kept" shows the failed save wrote none of its 40 entries.
        ManagedObjectContext other(open());
        QStringList titles;
        for (const auto& entry : other.fetch<Entry>())
            titles << entry->stringValue(QStringLiteral("title"));
        seen << QStringLiteral("stored %1").arg(titles.join(QLatin1Char(',')));
        return seen;
    });
    if (!lines)
        GTEST_SKIP() << "no small file system can be mounted here";
    // The six lines are: first save, second save, error, disk-full and read-only flags,
    // notification count, and stored titles.
    ASSERT_EQ(lines->size(), 6) << lines->join(u'|').toStdString();
    EXPECT_EQ(lines->at(0), QStringLiteral("first save 1"));
    EXPECT_EQ(lines->at(1), QStringLiteral("second save 0"));
    EXPECT_TRUE(lines->at(2).contains(QStringLiteral("disk is full"))) << lines->at(2).toStdString();
    EXPECT_EQ(lines->at(3), QStringLiteral("disk full 1 read-only 0"));
    EXPECT_EQ(lines->at(4), QStringLiteral("told 1"));
    EXPECT_EQ(lines->at(5), QStringLiteral("stored kept"));
}

TEST_F(DiskFullTest, APreferencesWriteKeepsTheOldFileAndIsToldAsAFullDisk)
{
    const auto lines = onASmallDisk([this] {
        QStringList seen;
        int told = 0;
        NotificationCenter::defaultCenter().addObserver(nullptr, QString::fromLatin1(UserDefaults::kDiskFullNotification),
                                                        [&told](const Notification&) { ++told; });
        const QString path = disk() + QStringLiteral("/prefs.defaults");
        {
            UserDefaults defaults(path);
            // The value comes first and the key second: "before" is stored under "UserToken".
            defaults.setString(QStringLiteral("before"), QStringLiteral("UserToken"));
            seen << QStringLiteral("first write %1").arg(defaults.synchronize());
            fill();
            // A 20000-character value cannot fit on the filled disk.
            defaults.setString(QString(20000, QLatin1Char('t')), QStringLiteral("UserToken"));
            seen << QStringLiteral("second write %1").arg(defaults.synchronize());
            seen << QStringLiteral("told %1").arg(told);
            // A second UserDefaults on the same path reads the file itself, showing the old value
            // survived the failed write.
            seen << QStringLiteral("on disk %1").arg(UserDefaults(path).stringForKey(QStringLiteral("UserToken")));
            QFile::remove(disk() + QStringLiteral("/filler")); // its destructor's write may land
        }
        // Once defaults leaves scope after the filler is gone, reading back 20000 characters shows
        // that the pending value reached the disk.
        seen << QStringLiteral("read back %1").arg(UserDefaults(path).stringForKey(QStringLiteral("UserToken")).size());
        return seen;
    });
    if (!lines)
        GTEST_SKIP() << "no small file system can be mounted here";
    // Exactly one disk-full notification is expected, for the second write alone.
    EXPECT_EQ(*lines, (QStringList{QStringLiteral("first write 1"), QStringLiteral("second write 0"), QStringLiteral("told 1"),
                                   QStringLiteral("on disk before"), QStringLiteral("read back 20000")}));
}

// Read-only media: every write of the preferences fails, and is told as such, not as a full disk.
TEST_F(DiskFullTest, PreferencesOnReadOnlyMediaAreToldAsNotWrittenNotAsAFullDisk)
{
    const auto lines = onASmallDisk(
        [this] {
            QStringList seen;
            int toldFull = 0;
            QStringList told;
            NotificationCenter& center = NotificationCenter::defaultCenter();
            center.addObserver(nullptr, QString::fromLatin1(UserDefaults::kDiskFullNotification),
                               [&toldFull](const Notification&) { ++toldFull; });
            // A write-failed notification carries the failing file's path as its object, which is
            // collected here.
            center.addObserver(nullptr, QString::fromLatin1(UserDefaults::kWriteFailedNotification),
                               [&told](const Notification& n) { told << n.object.toString(); });
            // Preferences does not exist on the fresh tmpfs, and mounting it MS_RDONLY means it
            // cannot be created either.
            const QString path = disk() + QStringLiteral("/Preferences/prefs.defaults");
            UserDefaults defaults(path);
            defaults.setString(QStringLiteral("token"), QStringLiteral("UserToken"));
            seen << QStringLiteral("write %1").arg(defaults.synchronize());
            seen << QStringLiteral("told %1 full %2").arg(told.join(QLatin1Char(','))).arg(toldFull);
            // pending 1 means the change is still held in memory after the write fails.
            seen << QStringLiteral("pending %1").arg(defaults.hasPendingChanges());
            return seen;
        },
        MS_RDONLY);
    if (!lines)
        GTEST_SKIP() << "no read-only file system can be mounted here";
    // The path reported must be the full one under disk(), and the disk-full count must stay 0.
    EXPECT_EQ(*lines, (QStringList{QStringLiteral("write 0"),
                                   QStringLiteral("told %1/Preferences/prefs.defaults full 0").arg(disk()),
                                   QStringLiteral("pending 1")}));
}

} // namespace
