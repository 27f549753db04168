/*
 * Exercises UserDefaults, a key-value store kept in one file: round trips across instances,
 * damaged or unreadable files, change notifications, file permissions, delayed writes through the
 * Scheduler, changes from another thread, a kill after a due write, unwritable folders and linked
 * files. Time is moved with advance rather than waited out, so a write scheduled kWriteDelay after
 * a change runs inside advance. Values are readable at once from the instance that set them; only
 * a new instance on the same path shows what reached the disk.
 */
#include "platform/core/NotificationCenter.h"
#include "platform/core/Scheduler.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using corvex::test::advance;

class UserDefaultsTest : public corvex::test::AppTest {
protected:
    // The one file under the fixture's data root that the tests share; instances opened on it one
    // after another see each other's writes.
    QString path() const { return dataRoot() + "/prefs.defaults"; }
};

TEST_F(UserDefaultsTest, ValuesWrittenByOneInstanceAreReadBackByANewOne)
{
    {
        // Scoped so this instance is gone before the second one reads the file.
        UserDefaults d(path());
        d.setBool(true, "IsVibrateEnbable");
        d.setInteger(1200, "RCIntervalKey");
        d.setFloat(1.5f, "SystemTimeKey");
        d.setString("中文", "ProviderInfoKey");
        // Three bytes including a zero byte and 0xff; the explicit length keeps the zero, so the
        // store must hold raw bytes rather than a C string.
        d.setData(QByteArray("\x00\x01\xff", 3), "UserKey");
        d.setObject(QVariantList{1, "two"}, "list");
        d.setObject(QVariantMap{{"provider", "歌华"}, {"area_id", 12}}, "dict");
        EXPECT_TRUE(d.synchronize());
    }
    // A fresh instance knows only what the file holds.
    UserDefaults again(path());
    EXPECT_TRUE(again.boolForKey("IsVibrateEnbable"));
    EXPECT_EQ(again.integerForKey("RCIntervalKey"), 1200);
    EXPECT_FLOAT_EQ(again.floatForKey("SystemTimeKey"), 1.5f);
    EXPECT_EQ(again.stringForKey("ProviderInfoKey"), QString("中文"));
    EXPECT_EQ(again.dataForKey("UserKey"), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(again.arrayForKey("list"), (QVariantList{1, "two"}));
    // Nested map values come back with their text intact.
    EXPECT_EQ(again.dictionaryForKey("dict").value("provider").toString(), QString("歌华"));
}

// A file that cannot be read whole is kept, out of the way of the next write, and the values
// start empty; the new values are written beside it.
struct DamageCase {
    const char* name;
    // Changes the file at the given path after a valid one was written.
    std::function<void(const QString& path)> damage;
};

class DamagedDefaults : public UserDefaultsTest, public ::testing::WithParamInterface<DamageCase> {};

void cutTo(const QString& path, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.resize(size));
}

TEST_P(DamagedDefaults, AreMovedAsideKeptAndNotWrittenOver)
{
    {
        // First writes a valid file with a token and a map, then lets this instance go before the
        // file is damaged.
        UserDefaults d(path());
        d.setString(QStringLiteral("a-login-token"), QStringLiteral("UserToken"));
        d.setObject(QVariantMap{{QStringLiteral("provider"), QStringLiteral("歌华")}}, QStringLiteral("ProviderInfoKey"));
        ASSERT_TRUE(d.synchronize());
    }
    GetParam().damage(path());
    QByteArray damaged;
    // In the folder case isFile is false, so damaged stays empty and the folder branch below is
    // used; otherwise the damaged bytes are kept to compare with the copy moved aside.
    if (QFile file(path()); QFileInfo(path()).isFile() && file.open(QIODevice::ReadOnly))
        damaged = file.readAll();

    UserDefaults d(path());
    // Values start empty, so the token written before the damage is gone.
    EXPECT_FALSE(d.contains(QStringLiteral("UserToken")));
    const QString aside = d.movedAsidePath();
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_NE(aside, path());
    // The moved-aside name must be the original path plus ".broken-", so it never collides with
    // the file the next write creates.
    EXPECT_TRUE(aside.startsWith(path() + QStringLiteral(".broken-"))) << aside.toStdString();
    d.setBool(true, QStringLiteral("IsVibrateEnbable"));
    // This write lands at path while the moved-aside copy stays untouched.
    ASSERT_TRUE(d.synchronize());

    // A damaged file is kept byte for byte; the folder is kept as a folder.
    if (QFileInfo(aside).isFile()) {
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damaged);
    } else {
        EXPECT_TRUE(QFileInfo(aside).isDir());
    }
    UserDefaults again(path());
    // The rewritten file reads cleanly, so a later instance moves nothing aside.
    EXPECT_TRUE(again.movedAsidePath().isEmpty());
    EXPECT_TRUE(again.boolForKey(QStringLiteral("IsVibrateEnbable")));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedDefaults,
    ::testing::Values(DamageCase{"CutToHalf", [](const QString& path) { cutTo(path, QFileInfo(path).size() / 2); }},
                      DamageCase{"TenBytes", [](const QString& path) { cutTo(path, 10); }},
                      DamageCase{"Emptied", [](const QString& path) { cutTo(path, 0); }},
                      DamageCase{"GarbageAfterItsEnd",
                                 [](const QString& path) {
                                     QFile file(path);
                                     ASSERT_TRUE(file.open(QIODevice::Append));
                                     // Bytes after a complete file's end, so the file is valid up
                                     // to that point but not whole.
                                     file.write("\x01\x02garbage");
                                 }},
                      DamageCase{"NoReadableFile",
                                 [](const QString& path) {
                                     // Root reads any file whatever its mode: a folder in its place
                                     // is what nobody can read as one.
                                     ASSERT_TRUE(QFile::remove(path));
                                     // mkpath makes a directory at the exact file path.
                                     ASSERT_TRUE(QDir().mkpath(path));
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserDefaultsTest, AReadableFileIsNotMovedAside)
{
    {
        // No synchronize here: the second instance can read the value only if it reached the file
        // when this one was destroyed.
        UserDefaults d(path());
        d.setBool(true, QStringLiteral("IsVibrateEnbable"));
    }
    UserDefaults again(path());
    EXPECT_TRUE(again.movedAsidePath().isEmpty());
    EXPECT_TRUE(again.boolForKey(QStringLiteral("IsVibrateEnbable")));
    // A readable file leaves no ".broken-" copy in the data root.
    EXPECT_TRUE(QDir(dataRoot()).entryList({QStringLiteral("*.broken-*")}).isEmpty());
}

TEST_F(UserDefaultsTest, EveryChangeIsAnnouncedWithItsKeyAndTheSameValueAgainIsNot)
{
    UserDefaults d(path());
    QStringList announced;
    // A null sender means every posting is observed; each notification's object carries the
    // changed key.
    NotificationCenter::defaultCenter().addObserver(nullptr, QString::fromLatin1(UserDefaults::kDidChangeNotification),
                                                    [&announced](const Notification& n) { announced << n.object.toString(); });
    d.setObject(QVariantMap{{"ARPowerKey", "1"}}, "LocalDeviceIdKey7");
    // The same map again is no change, so nothing is announced.
    d.setObject(QVariantMap{{"ARPowerKey", "1"}}, "LocalDeviceIdKey7");
    d.setObject(QVariantMap{{"ARPowerKey", "0"}}, "LocalDeviceIdKey7");
    d.setBool(true, "IsVibrateEnbable");
    // Removing a key that was never set announces nothing.
    d.removeObjectForKey("Missing");
    d.removeObjectForKey("IsVibrateEnbable");
    // Four announcements: the first map, the changed map, the set bool, and its removal.
    EXPECT_EQ(announced, (QStringList{"LocalDeviceIdKey7", "LocalDeviceIdKey7", "IsVibrateEnbable", "IsVibrateEnbable"}));
}

TEST_F(UserDefaultsTest, FileIsReadableByItsOwnerOnly)
{
    UserDefaults d(path());
    d.setString("token", "UserKey");
    ASSERT_TRUE(d.synchronize());
    const auto perms = QFileInfo(path()).permissions();
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    EXPECT_TRUE(perms & QFileDevice::WriteOwner);
    // No group or other bits, read or write, are set.
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

TEST_F(UserDefaultsTest, MissingValuesReadAsFalseZeroAndNothing)
{
    UserDefaults d(path());
    EXPECT_FALSE(d.boolForKey("absent"));
    EXPECT_EQ(d.integerForKey("absent"), 0);
    EXPECT_EQ(d.floatForKey("absent"), 0.0f);
    // A null string, not merely an empty one, marks the key as absent.
    EXPECT_TRUE(d.stringForKey("absent").isNull());
    EXPECT_TRUE(d.dictionaryForKey("absent").isEmpty());
}

TEST_F(UserDefaultsTest, RemoveAndWrongTypes)
{
    UserDefaults d(path());
    d.setString("x", "k");
    d.removeObjectForKey("k");
    EXPECT_FALSE(d.contains("k"));
    d.setObject(QVariantMap{{"a", 1}}, "map");
    // Typed getters do not turn a map into a string or an array; they return null and empty.
    EXPECT_TRUE(d.stringForKey("map").isNull());
    EXPECT_TRUE(d.arrayForKey("map").isEmpty());
    d.setString("3", "n");
    // A numeric string is converted: "3" reads as 3.
    EXPECT_EQ(d.integerForKey("n"), 3);
}

TEST_F(UserDefaultsTest, ChangesReachTheFileWithoutSynchronize)
{
    {
        UserDefaults d(path());
        d.setBool(true, "HasLaunchedOnce");
    }
    // A temporary instance reads the file the destroyed one left.
    EXPECT_TRUE(UserDefaults(path()).boolForKey("HasLaunchedOnce"));
}

TEST_F(UserDefaultsTest, CorruptFileStartsEmpty)
{
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A file that exists but is not in the store's format.
    f.write("not a defaults file");
    f.close();
    UserDefaults d(path());
    // Parsing fails and the store starts with no keys rather than failing.
    EXPECT_TRUE(d.allKeys().isEmpty());
}

TEST_F(UserDefaultsTest, StandardDefaultsLiveInTheDataRoot)
{
    auto& d = UserDefaults::standardUserDefaults();
    EXPECT_TRUE(d.filePath().startsWith(dataRoot()));
}

TEST_F(UserDefaultsTest, AChangeIsReadAtOnceAndReachesTheFileWhenItsWriteIsDue)
{
    UserDefaults d(path());
    d.setBool(true, "IsVibrateEnbable");
    EXPECT_TRUE(d.boolForKey("IsVibrateEnbable"));
    EXPECT_TRUE(d.hasPendingChanges());
    // The file does not exist yet, so the change was not written at once.
    EXPECT_FALSE(QFileInfo::exists(path())); // the change itself did not wait for the disk

    // advance runs the write that was scheduled kWriteDelay after the change.
    advance(UserDefaults::kWriteDelay);
    EXPECT_FALSE(d.hasPendingChanges());
    // Read by a fresh instance while the first one lives on: no quit, no synchronize.
    EXPECT_TRUE(UserDefaults(path()).boolForKey("IsVibrateEnbable"));
}

TEST_F(UserDefaultsTest, ChangesMadeBeforeTheWriteShareIt)
{
    UserDefaults d(path());
    // Fifty changes each a hundredth of the delay apart span half the delay, so no write has
    // fallen due when the loop ends.
    for (int press = 0; press < 50; ++press) {
        d.setBool(press % 2 == 0, "IsOnlyOneVibrate");
        d.setInteger(press, "Presses");
        advance(UserDefaults::kWriteDelay / 100);
    }
    EXPECT_FALSE(QFileInfo::exists(path()));
    // One write then carries the last values: Presses is 49, and 49 % 2 == 1 set the bool to
    // false.
    advance(UserDefaults::kWriteDelay);
    UserDefaults again(path());
    EXPECT_EQ(again.integerForKey("Presses"), 49);
    EXPECT_FALSE(again.boolForKey("IsOnlyOneVibrate"));

    // Setting what is already there is no change.
    d.setInteger(49, "Presses");
    d.setBool(false, "IsOnlyOneVibrate");
    d.removeObjectForKey("NeverSet");
    // Equal values and removing an absent key leave nothing pending.
    EXPECT_FALSE(d.hasPendingChanges());
    // The same number in another type is a change.
    d.setDouble(49.0, "Presses");
    EXPECT_TRUE(d.hasPendingChanges());
}

TEST_F(UserDefaultsTest, ChangesFromAnotherThreadAreWrittenOnTheScheduler)
{
    UserDefaults d(path());
    // The change is made and joined on a worker thread; the write still happens only when the
    // scheduler is advanced here.
    std::thread worker([&d] { d.setString("from the queue", "Worker"); });
    worker.join();
    advance(UserDefaults::kWriteDelay);
    EXPECT_EQ(UserDefaults(path()).stringForKey("Worker"), QString("from the queue"));
}

TEST_F(UserDefaultsTest, SynchronizeWritesAtOnceAndThePendingWriteIsDropped)
{
    UserDefaults d(path());
    // Baseline of tasks queued before this test's change.
    const int tasksBefore = Scheduler::instance().pendingCount();
    d.setString("a", "k");
    // The change queues exactly one write task.
    EXPECT_EQ(Scheduler::instance().pendingCount(), tasksBefore + 1);
    ASSERT_TRUE(d.synchronize());
    EXPECT_FALSE(d.hasPendingChanges());
    EXPECT_EQ(UserDefaults(path()).stringForKey("k"), QString("a"));
    // synchronize wrote at once and removed the queued task, so the count is back to the baseline.
    EXPECT_EQ(Scheduler::instance().pendingCount(), tasksBefore);
}

// The process is killed (no quit, no destructor) right after the write fell due.
TEST_F(UserDefaultsTest, AValueSurvivesAKillOnceItsWriteIsDue)
{
    // The path is encoded before fork so the child can rebuild it.
    const QByteArray file = QFile::encodeName(path());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Never deleted, so no destructor can write; only the scheduled write can put the value on
        // disk.
        auto* d = new UserDefaults(QFile::decodeName(file));
        d->setBool(true, "IsOnlyOneVibrate");
        // Runs the due write inside the child before it is killed.
        Scheduler::instance().advance(UserDefaults::kWriteDelay);
        // SIGKILL ends the child with no cleanup; _exit runs only if raise returns.
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    pid_t done = 0;
    // Polls up to 1000 times, 10 ms apart, about ten seconds in all.
    for (int wait = 0; wait < 1000 && done == 0; ++wait) {
        done = waitpid(child, &status, WNOHANG);
        if (done == 0)
            usleep(10000);
    }
    if (done == 0) {
        // Kills and reaps a stuck child so that no process is left behind before failing.
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the child did not finish";
    }
    ASSERT_TRUE(WIFSIGNALED(status));
    // The child died by SIGKILL rather than exiting, so the value below came from the due write
    // alone.
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_TRUE(UserDefaults(path()).boolForKey("IsOnlyOneVibrate"));
}

// A preferences folder that may not be written, as root finds it too (root may write where the
// mode says no): a file in the folder's place, or a folder where no folder can be made.
struct UnwritableCase {
    const char* name;
    // Makes the preferences' folder unwritable; the preferences file's path.
    QString (*bar)(const QString& dataRoot);
};

class UnwritableDefaults : public UserDefaultsTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableDefaults, AFailedWriteIsToldAndTheValuesWaitForTheNext)
{
    // Blocks the folder and returns the file path to use inside it.
    const QString file = GetParam().bar(dataRoot());
    QStringList told;
    NotificationCenter::defaultCenter().addObserver(nullptr, QString::fromLatin1(UserDefaults::kWriteFailedNotification),
                                                    [&told](const Notification& n) { told << n.object.toString(); });
    int toldFull = 0;
    NotificationCenter::defaultCenter().addObserver(nullptr, QString::fromLatin1(UserDefaults::kDiskFullNotification),
                                                    [&toldFull](const Notification&) { ++toldFull; });
    {
        UserDefaults d(file);
        d.setString(QStringLiteral("token"), QStringLiteral("UserToken"));
        // The write fails and the changes stay pending.
        EXPECT_FALSE(d.synchronize());
        EXPECT_TRUE(d.hasPendingChanges());
        // The failure notice carries the file's path as its object.
        EXPECT_EQ(told, QStringList{file});
        // An unwritable folder must not be reported as a full disk.
        EXPECT_EQ(toldFull, 0) << "told as a full disk";
        // A change later tries again (and is told again: the app tells the user once).
        d.setBool(true, QStringLiteral("IsVibrateEnbable"));
        EXPECT_FALSE(d.synchronize());
        // The second failed write is told as well, making two notices.
        EXPECT_EQ(told.size(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnwritableDefaults,
    ::testing::Values(UnwritableCase{"AFileInTheFoldersPlace",
                                     [](const QString& root) {
                                         // Library exists, but Preferences below it is made a
                                         // file, so the file's folder can never be created.
                                         QDir().mkpath(root + QStringLiteral("/Library"));
                                         QFile placeholder(root + QStringLiteral("/Library/Preferences"));
                                         // Opening for writing creates an empty file in the
                                         // folder's place.
                                         EXPECT_TRUE(placeholder.open(QIODevice::WriteOnly));
                                         return root + QStringLiteral("/Library/Preferences/app.defaults");
                                     }},
                      UnwritableCase{"AFolderUnderAFile",
                                     [](const QString& root) {
                                         // Library itself is a file, so no Preferences folder can
                                         // be made under it.
                                         QFile placeholder(root + QStringLiteral("/Library"));
                                         EXPECT_TRUE(placeholder.open(QIODevice::WriteOnly));
                                         return root + QStringLiteral("/Library/Preferences/app.defaults");
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// A preferences file that is a link (to a synced folder, another disk) is written through the
// link: the file it leads to gets the values, and the link stays a link.
TEST_F(UserDefaultsTest, ALinkedFileIsWrittenThroughItsLink)
{
    const QString elsewhere = dataRoot() + QStringLiteral("/synced");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString target = elsewhere + QStringLiteral("/prefs.defaults");
    {
        // The target is written directly first, so a value is there to read through the links.
        UserDefaults d(target);
        d.setString(QStringLiteral("before"), QStringLiteral("UserToken"));
        ASSERT_TRUE(d.synchronize());
    }
    // Two links on the way, the first relative.
    const QString middle = dataRoot() + QStringLiteral("/middle.defaults");
    // middle is an absolute link to the target.
    ASSERT_TRUE(QFile::link(target, middle));
    // The link at path holds the relative name "middle.defaults", resolved against the data root
    // where both links live.
    ASSERT_EQ(::symlink("middle.defaults", QFile::encodeName(path()).constData()), 0);
    {
        UserDefaults d(path());
        // Reading follows both links to the target's value.
        EXPECT_EQ(d.stringForKey(QStringLiteral("UserToken")), QStringLiteral("before"));
        d.setString(QStringLiteral("after"), QStringLiteral("UserToken"));
        ASSERT_TRUE(d.synchronize());
    }
    EXPECT_TRUE(QFileInfo(path()).isSymLink()) << "the link became a file of its own";
    EXPECT_TRUE(QFileInfo(middle).isSymLink());
    // The target file received the new value through the links.
    EXPECT_EQ(UserDefaults(target).stringForKey(QStringLiteral("UserToken")), QStringLiteral("after"));
    EXPECT_EQ(UserDefaults(path()).stringForKey(QStringLiteral("UserToken")), QStringLiteral("after"));
    // Hidden files are included so that any leftover ".defaults-" temporary file is found.
    EXPECT_EQ(QDir(dataRoot()).entryList(QStringList{QStringLiteral(".defaults-*")}, QDir::Files | QDir::Hidden),
              QStringList()) << "a temporary file was left beside the link";
}
