#include "platform/net/SingleInstance.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <ostream>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using corvex::test::waitUntil;
using Claim = SingleInstance::Claim;
using namespace std::chrono_literals;

// The user another local user's processes run as in these tests.
constexpr uid_t kOtherUser = 65534;
constexpr auto kUrlMessage = R"({"url":"zappomaticus:?x=secret"})";

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

// Claims on a thread of its own while this thread runs the event loop, where a listening
// instance of the test answers.
Claim claimAside(SingleInstance& start, const QByteArray& message, std::chrono::milliseconds wait = 10s)
{
    std::atomic<bool> done{false};
    Claim result = Claim::Failed;
    std::thread thread([&] {
        result = start.claim(message, wait);
        done = true;
    });
    waitUntil([&] { return done.load(); }, 60000);
    thread.join();
    return result;
}

mode_t modeOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode;
}

uid_t ownerOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_uid;
}

sockaddr_un addressOf(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), std::min(sizeof address.sun_path - 1, size_t(native.size())));
    return address;
}

// A process of another user (as root: the user nobody; else this user) that listens on a local
// socket as the running app would: it answers "ok" to every message and reports through a pipe
// what it was sent. Only system calls after the fork.
class StrangerListener {
public:
    // Where the socket file comes from: the stranger makes it, or this process makes it (where
    // only this user may) and the stranger listens on it.
    enum class Binder { Stranger, ThisUser };

    StrangerListener(const QString& path, Binder binder)
        : m_path(path)
    {
        int ready[2];
        int report[2];
        if (::pipe(ready) != 0 || ::pipe(report) != 0)
            return;
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = addressOf(path);
        if (binder == Binder::ThisUser && ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(report[0]);
            if (runsAsRoot() && (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0))
                ::_exit(3);
            if (binder == Binder::Stranger && ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                ::_exit(4);
            if (::listen(socket, 8) != 0)
                ::_exit(5);
            (void)::write(ready[1], "r", 1);
            for (;;) {
                const int connection = ::accept(socket, nullptr, nullptr);
                if (connection < 0)
                    ::_exit(6);
                char buffer[4096];
                ssize_t count = 0;
                while ((count = ::read(connection, buffer, sizeof buffer)) > 0) {
                    (void)::write(report[1], buffer, size_t(count));
                    if (std::memchr(buffer, '\n', size_t(count)))
                        break;
                }
                (void)::write(connection, "ok\n", 3);
                ::close(connection);
            }
        }
        ::close(socket);
        ::close(ready[1]);
        ::close(report[1]);
        char byte = 0;
        m_listening = m_pid > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        m_report = report[0];
    }

    ~StrangerListener()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_report >= 0)
            ::close(m_report);
        ::unlink(QFile::encodeName(m_path).constData());
    }

    [[nodiscard]] bool isListening() const { return m_listening; }

    // What it was sent until now (the pipe is read without waiting).
    [[nodiscard]] QByteArray received()
    {
        QByteArray all;
        ::fcntl(m_report, F_SETFL, O_NONBLOCK);
        char buffer[4096];
        ssize_t count = 0;
        while ((count = ::read(m_report, buffer, sizeof buffer)) > 0)
            all.append(buffer, count);
        return all;
    }

private:
    QString m_path;
    pid_t m_pid = -1;
    int m_report = -1;
    bool m_listening = false;
};

class SingleInstanceTest : public corvex::test::AppTest {
protected:
    // Everything the listening instance was handed.
    QList<QByteArray> received;
    SingleInstance::Receiver receiver()
    {
        return [this](const QByteArray& message) { received << message; };
    }
};

TEST_F(SingleInstanceTest, TheFirstStartRunsAndALaterOneHandsItsMessageOver)
{
    SingleInstance running(dataRoot());
    ASSERT_EQ(running.claim("{}", 0ms), Claim::Running) << running.problem().toStdString();
    ASSERT_TRUE(running.listen(receiver())) << running.problem().toStdString();

    SingleInstance later(dataRoot());
    EXPECT_EQ(claimAside(later, kUrlMessage), Claim::HandedOver) << later.problem().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QList<QByteArray>{kUrlMessage});
}

// A later start given another runtime folder (another session of the same user, a test's own
// folder) still finds the running app: it reads the socket's path from the folder's lock file.
TEST_F(SingleInstanceTest, ALaterStartWithAnotherRuntimeFolderStillHandsOver)
{
    QTemporaryDir ownFolder;
    ASSERT_TRUE(ownFolder.isValid());
    SingleInstance running(dataRoot(), ownFolder.path());
    ASSERT_EQ(running.claim("{}", 0ms), Claim::Running);
    ASSERT_TRUE(running.listen(receiver()));

    SingleInstance later(dataRoot());
    ASSERT_NE(QFileInfo(later.serverName()).path(), ownFolder.path());
    EXPECT_EQ(claimAside(later, kUrlMessage), Claim::HandedOver) << later.problem().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QList<QByteArray>{kUrlMessage});
}

// Two starts at the same moment: the one that took the folder runs, and the other never does,
// whether it finds the first listening already, still starting, or gone.
TEST_F(SingleInstanceTest, ASecondStartNeverRunsWhileTheFirstHoldsTheFolder)
{
    SingleInstance first(dataRoot());
    ASSERT_EQ(first.claim("{}", 0ms), Claim::Running);

    SingleInstance second(dataRoot());
    EXPECT_EQ(second.claim(kUrlMessage, 0ms), Claim::Failed);
    EXPECT_FALSE(second.problem().isEmpty());
    EXPECT_FALSE(second.listen(receiver())) << "the second start took the socket over";
    ASSERT_TRUE(first.listen(receiver()));

    SingleInstance third(dataRoot());
    EXPECT_EQ(claimAside(third, kUrlMessage), Claim::HandedOver) << third.problem().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received.size(), 1);
}

TEST_F(SingleInstanceTest, AStartWaitsForTheOneThatIsStillStartingAndHandsOver)
{
    SingleInstance first(dataRoot());
    ASSERT_EQ(first.claim("{}", 0ms), Claim::Running);

    SingleInstance second(dataRoot());
    std::atomic<bool> started{false};
    std::atomic<bool> done{false};
    Claim result = Claim::Failed;
    std::thread thread([&] {
        started = true;
        result = second.claim(kUrlMessage, 20s);
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return started.load(); }));
    corvex::test::processEvents(100);
    EXPECT_FALSE(done.load()) << "the second start did not wait for the first to listen";
    ASSERT_TRUE(first.listen(receiver()));
    EXPECT_TRUE(waitUntil([&] { return done.load(); }, 30000));
    thread.join();
    EXPECT_EQ(result, Claim::HandedOver) << second.problem().toStdString();
    EXPECT_EQ(received, QList<QByteArray>{kUrlMessage});
}

TEST_F(SingleInstanceTest, AStartWaitingForOneThatEndsBeforeListeningRunsItself)
{
    auto first = std::make_unique<SingleInstance>(dataRoot());
    ASSERT_EQ(first->claim("{}", 0ms), Claim::Running);

    SingleInstance second(dataRoot());
    std::atomic<bool> done{false};
    Claim result = Claim::Failed;
    std::thread thread([&] {
        result = second.claim(kUrlMessage, 20s);
        done = true;
    });
    corvex::test::processEvents(100);
    EXPECT_FALSE(done.load());
    first.reset();
    EXPECT_TRUE(waitUntil([&] { return done.load(); }, 30000));
    thread.join();
    EXPECT_EQ(result, Claim::Running) << second.problem().toStdString();
    EXPECT_TRUE(second.listen(receiver())) << second.problem().toStdString();
}

// A message longer than the bound is refused on the sender's side, with a reason for the user,
// and never reaches the running app; one at the bound passes.
struct SizeCase {
    const char* name;
    qsizetype size;
    Claim expected;
};

class HandOverSizeTest : public SingleInstanceTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(HandOverSizeTest, OnlyMessagesWithinTheBoundAreHandedOver)
{
    SingleInstance running(dataRoot());
    ASSERT_EQ(running.claim("{}", 0ms), Claim::Running);
    ASSERT_TRUE(running.listen(receiver()));

    const QByteArray message(GetParam().size, 'u');
    SingleInstance later(dataRoot());
    const Claim claim = claimAside(later, message);
    EXPECT_EQ(claim, GetParam().expected) << later.problem().toStdString();
    if (GetParam().expected == Claim::Refused) {
        EXPECT_TRUE(later.problem().contains(QString::number(message.size()))) << later.problem().toStdString();
        corvex::test::processEvents(50);
        EXPECT_TRUE(received.isEmpty());
    } else {
        ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
        EXPECT_EQ(received.first().size(), message.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HandOverSizeTest,
                         ::testing::Values(SizeCase{"AtTheBound", SingleInstance::kMaxMessage, Claim::HandedOver},
                                           SizeCase{"OneByteOver", SingleInstance::kMaxMessage + 1, Claim::Refused},
                                           SizeCase{"FourHundredKilobytes", 400 * 1024, Claim::Refused}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sender that skips the check (another program) gets the running app's refusal, and the app
// keeps nothing of what it sent, even when it goes on writing long after the refusal was sent:
// the app must not close on bytes it has not read (that resets the connection and loses its
// answer).
struct OversizeCase {
    const char* name;
    qsizetype size;
};

class OversizeSenderTest : public SingleInstanceTest, public ::testing::WithParamInterface<OversizeCase> {};

TEST_P(OversizeSenderTest, TheRunningAppRefusesItsMessage)
{
    SingleInstance running(dataRoot());
    ASSERT_EQ(running.claim("{}", 0ms), Claim::Running);
    ASSERT_TRUE(running.listen(receiver()));

    // A few senders in turn: how far one gets before the app closes is down to timing.
    for (int sender = 1; sender <= 3; ++sender) {
        std::atomic<bool> done{false};
        std::atomic<qint64> written{0};
        QByteArray answer;
        QString error;
        std::thread thread([&] {
            QLocalSocket socket;
            QObject::connect(&socket, &QLocalSocket::bytesWritten, [&](qint64 bytes) { written += bytes; });
            socket.connectToServer(running.serverName());
            if (socket.waitForConnected(30000)) {
                socket.write(QByteArray(GetParam().size, 'u'));
                while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(30000)) {
                }
                while (!socket.canReadLine() && socket.waitForReadyRead(30000)) {
                }
                answer = socket.readLine().trimmed();
            }
            error = socket.errorString();
            done = true;
        });
        // However loaded the machine, the sender is waited for while its bytes keep leaving.
        qint64 seen = -1;
        while (!done.load() && written.load() != seen) {
            seen = written.load();
            waitUntil([&] { return done.load() || written.load() != seen; }, 15000);
        }
        EXPECT_TRUE(done.load()) << "sender " << sender << " stalled after " << seen << " bytes";
        thread.join();
        EXPECT_EQ(answer, QByteArray("too-large"))
            << "sender " << sender << ": " << error.toStdString() << " after " << written.load() << " bytes";
    }
    EXPECT_TRUE(received.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Senders, OversizeSenderTest,
                         ::testing::Values(OversizeCase{"TwiceTheBound", SingleInstance::kMaxMessage * 2},
                                           OversizeCase{"OnAndOnAfterTheRefusal", SingleInstance::kMaxMessage * 128}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only this user can make the socket: the user's runtime folder when nobody else may enter it,
// else a private folder of the data folder.
struct FolderCase {
    const char* name;
    // The runtime folder's mode; nothing: the variable is unset.
    std::optional<mode_t> runtimeMode;
    bool inRuntimeFolder;
};

class SocketFolderTest : public SingleInstanceTest, public ::testing::WithParamInterface<FolderCase> {
protected:
    void SetUp() override
    {
        SingleInstanceTest::SetUp();
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        m_savedTemporary = qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
        if (m_savedTemporary)
            qputenv("TMPDIR", *m_savedTemporary);
        else
            qunsetenv("TMPDIR");
        SingleInstanceTest::TearDown();
    }

private:
    QByteArray m_savedRuntime;
    std::optional<QByteArray> m_savedTemporary;
};

TEST_P(SocketFolderTest, TheSocketLivesWhereOnlyThisUserCanMakeIt)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    if (GetParam().runtimeMode) {
        ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), *GetParam().runtimeMode), 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    } else {
        qunsetenv("XDG_RUNTIME_DIR");
    }

    SingleInstance running(dataRoot());
    const QString folder = QFileInfo(running.serverName()).path();
    EXPECT_EQ(folder == runtime.path(), GetParam().inRuntimeFolder) << folder.toStdString();
    EXPECT_NE(folder, QDir::tempPath()) << "the socket is in the shared temporary folder";
    ASSERT_EQ(running.claim("{}", 0ms), Claim::Running);
    ASSERT_TRUE(running.listen(receiver())) << running.problem().toStdString();
    EXPECT_TRUE(QFileInfo::exists(running.serverName()));
    EXPECT_EQ(ownerOf(folder), ::geteuid());
    EXPECT_EQ(modeOf(folder) & (S_IRWXG | S_IRWXO), 0U) << "others may enter " << folder.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Folders, SocketFolderTest,
                         ::testing::Values(FolderCase{"PrivateRuntimeFolder", S_IRWXU, true},
                                           FolderCase{"RuntimeFolderOthersMayEnter", S_IRWXU | S_IRWXG | S_IRWXO, false},
                                           FolderCase{"NoRuntimeFolder", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A runtime folder deep enough that a socket in it would not fit a socket address (a test's
// own folder, a long home): the app still listens, in a private folder whose path fits, and a
// later start given the same folder hands over.
TEST_F(SocketFolderTest, ARuntimeFolderTooDeepForASocketStillTakesHandOvers)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString deep = QDir(base.path()).filePath(QString(120, QLatin1Char('r')));
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_EQ(::chmod(QFile::encodeName(deep).constData(), S_IRWXU), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(deep));

    SingleInstance running(dataRoot());
    EXPECT_LT(QFile::encodeName(running.serverName()).size(), qsizetype(sizeof(sockaddr_un::sun_path)))
        << running.serverName().toStdString();
    ASSERT_EQ(running.claim("{}", 0ms), Claim::Running);
    ASSERT_TRUE(running.listen(receiver())) << running.problem().toStdString();
    const QString folder = QFileInfo(running.serverName()).path();
    EXPECT_EQ(ownerOf(folder), ::geteuid());
    EXPECT_EQ(modeOf(folder) & (S_IRWXG | S_IRWXO), 0U) << "others may enter " << folder.toStdString();

    SingleInstance later(dataRoot());
    EXPECT_EQ(claimAside(later, kUrlMessage), Claim::HandedOver) << later.problem().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QList<QByteArray>{kUrlMessage});
}

// A running app that could not listen says so in the lock file: a later start ends at once with
// the reason instead of waiting its whole wait for a socket that never comes.
TEST_F(SingleInstanceTest, ALaterStartEndsAtOnceWithTheReasonWhenTheRunningAppCannotListen)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString notAFolder = QDir(base.path()).filePath(QStringLiteral("file"));
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SingleInstance running(dataRoot(), notAFolder);
    ASSERT_EQ(running.claim("{}", 0ms), Claim::Running);
    ASSERT_FALSE(running.listen(receiver()));

    SingleInstance later(dataRoot());
    const auto wait = 20s;
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(claimAside(later, kUrlMessage, wait), Claim::Failed);
    EXPECT_LT(std::chrono::steady_clock::now() - began, wait / 2) << "the later start waited for a socket that never comes";
    EXPECT_TRUE(later.problem().contains(notAFolder)) << later.problem().toStdString();
    EXPECT_TRUE(received.isEmpty());
}

// Another local user who listens first, where the socket used to be (the shared temporary
// folder) or at the socket's own path, is never handed anything: the start runs itself.
struct StrangerCase {
    const char* name;
    // The path the stranger listens on, for a start on dataRoot.
    QString (*path)(const SingleInstance& start);
    StrangerListener::Binder binder;
};

class StrangerListenerTest : public SingleInstanceTest, public ::testing::WithParamInterface<StrangerCase> {};

TEST_P(StrangerListenerTest, AStartNeverHandsOverToIt)
{
    if (!runsAsRoot() && GetParam().binder == StrangerListener::Binder::ThisUser)
        GTEST_SKIP() << "needs a second user: the tests run as root for it";
    SingleInstance start(dataRoot());
    StrangerListener stranger(GetParam().path(start), GetParam().binder);
    ASSERT_TRUE(stranger.isListening());

    EXPECT_EQ(claimAside(start, kUrlMessage), Claim::Running) << start.problem().toStdString();
    ASSERT_TRUE(start.listen(receiver())) << start.problem().toStdString();
    SingleInstance later(dataRoot());
    EXPECT_EQ(claimAside(later, kUrlMessage), Claim::HandedOver) << later.problem().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_TRUE(stranger.received().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Places, StrangerListenerTest,
    ::testing::Values(StrangerCase{"InTheSharedTemporaryFolder",
                                   [](const SingleInstance& start) {
                                       return QDir(QDir::tempPath()).filePath(QFileInfo(start.serverName()).fileName());
                                   },
                                   StrangerListener::Binder::Stranger},
                      StrangerCase{"AtTheSocketsPath", [](const SingleInstance& start) { return start.serverName(); },
                                   StrangerListener::Binder::ThisUser}),
    [](const auto& info) { return std::string(info.param.name); });

// While the folder is held, a listener of another user at the socket's path (a socket file of
// this user, but another user's process behind it) gets nothing: the start checks its peer.
TEST_F(SingleInstanceTest, AStartChecksTheListenerIsThisUsersBeforeHandingOver)
{
    if (!runsAsRoot())
        GTEST_SKIP() << "needs a second user: the tests run as root for it";
    SingleInstance holder(dataRoot());
    ASSERT_EQ(holder.claim("{}", 0ms), Claim::Running);
    ASSERT_TRUE(holder.listen(receiver()));
    // Another user's process now behind the socket's path.
    ASSERT_EQ(::unlink(QFile::encodeName(holder.serverName()).constData()), 0);
    StrangerListener stranger(holder.serverName(), StrangerListener::Binder::ThisUser);
    ASSERT_TRUE(stranger.isListening());

    SingleInstance later(dataRoot());
    EXPECT_EQ(claimAside(later, kUrlMessage, 500ms), Claim::Failed);
    EXPECT_TRUE(later.problem().contains(QStringLiteral("another user"))) << later.problem().toStdString();
    EXPECT_TRUE(stranger.received().isEmpty());
    EXPECT_TRUE(received.isEmpty());
}

// The running app checks its peer too: a process of another user that reaches the socket (here
// its folder and file opened to everyone) is not heard.
TEST_F(SingleInstanceTest, TheRunningAppHearsNoOtherUser)
{
    if (!runsAsRoot())
        GTEST_SKIP() << "needs a second user: the tests run as root for it";
    QTemporaryDir open;
    ASSERT_TRUE(open.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0700), 0);
    SingleInstance running(dataRoot(), open.path());
    ASSERT_EQ(running.claim("{}", 0ms), Claim::Running);
    ASSERT_TRUE(running.listen(receiver()));
    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(running.serverName()).constData(), 0777), 0);

    const sockaddr_un address = addressOf(running.serverName());
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
            ::_exit(3);
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            ::_exit(4);
        (void)::write(socket, kUrlMessage, std::strlen(kUrlMessage));
        (void)::write(socket, "\n", 1);
        char answer[8] = {};
        // 0: closed without an answer; 1: the app answered.
        ::_exit(::read(socket, answer, sizeof answer) > 0 ? 1 : 0);
    }
    ASSERT_GT(child, 0);
    int status = -1;
    EXPECT_TRUE(waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 20000));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3, 4: the stranger could not reach the socket; 1: the app answered it";
    corvex::test::processEvents(50);
    EXPECT_TRUE(received.isEmpty());
}

// The lock file's place taken by something that is no file. A folder (a sync tool, a restore
// gone wrong) is moved aside and the start runs; a link or another kind of file is damage the
// start names, with its path, rather than take it for another app that runs.
struct DamagedLockCase {
    const char* name;
    void (*damage)(const QString& lockPath);
    Claim expected;
};

class DamagedLockTest : public SingleInstanceTest, public ::testing::WithParamInterface<DamagedLockCase> {
protected:
    QString lockPath() const { return dataRoot() + QStringLiteral("/.instance.lock"); }
};

TEST_P(DamagedLockTest, ItIsNamedAndAFolderIsMovedAside)
{
    QDir().mkpath(dataRoot());
    GetParam().damage(lockPath());
    SingleInstance start(dataRoot());
    const Claim claim = start.claim(kUrlMessage, 0ms);
    EXPECT_EQ(claim, GetParam().expected) << start.problem().toStdString();
    if (claim == Claim::Running) {
        EXPECT_TRUE(QFileInfo(lockPath()).isFile());
        EXPECT_TRUE(start.notice().contains(lockPath())) << start.notice().toStdString();
        const QStringList aside = QDir(dataRoot()).entryList(QStringList{QStringLiteral(".instance.lock.broken-*")},
                                                             QDir::Dirs | QDir::Hidden);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(QFileInfo::exists(dataRoot() + QLatin1Char('/') + aside.first() + QStringLiteral("/kept")))
            << "what the folder held was not kept";
        // It holds the folder as any start does: a later one hands over to it.
        ASSERT_TRUE(start.listen(receiver()));
        SingleInstance later(dataRoot());
        EXPECT_EQ(claimAside(later, kUrlMessage), Claim::HandedOver) << later.problem().toStdString();
    } else {
        EXPECT_TRUE(start.problem().contains(lockPath())) << start.problem().toStdString();
        EXPECT_TRUE(start.problem().contains(QStringLiteral("damaged"))) << start.problem().toStdString();
        EXPECT_FALSE(start.problem().contains(QStringLiteral("runs"))) << start.problem().toStdString();
        EXPECT_TRUE(QFileInfo(lockPath()).isSymLink() || QFileInfo::exists(lockPath())) << "the damage was removed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    LockPaths, DamagedLockTest,
    ::testing::Values(DamagedLockCase{"AFolder",
                                      [](const QString& lock) {
                                          ASSERT_TRUE(QDir().mkpath(lock));
                                          QFile kept(lock + QStringLiteral("/kept"));
                                          ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
                                      },
                                      Claim::Running},
                      DamagedLockCase{"ALinkToAFile",
                                      [](const QString& lock) {
                                          QFile target(lock + QStringLiteral(".target"));
                                          ASSERT_TRUE(target.open(QIODevice::WriteOnly));
                                          ASSERT_TRUE(QFile::link(target.fileName(), lock));
                                      },
                                      Claim::Damaged},
                      DamagedLockCase{"ADanglingLink",
                                      [](const QString& lock) { ASSERT_TRUE(QFile::link(lock + QStringLiteral(".nowhere"), lock)); },
                                      Claim::Damaged},
                      DamagedLockCase{"APipe",
                                      [](const QString& lock) { ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0); },
                                      Claim::Damaged}),
    [](const auto& info) { return std::string(info.param.name); });

// A running app that ends while a later start hands over to it (a crash, a kill after it took
// the connection): the later start finds the lock free and runs itself. One that stays, but
// lets the connection go unanswered, is not waited for without end.
class EndingListener {
public:
    // Holds the data folder's lock in a child process that listens at socketPath; at the first
    // connection it reads the message and then ends (endsAfterReading) or only closes the
    // connection and keeps the lock.
    EndingListener(const QString& dataRoot, const QString& socketPath, bool endsAfterReading)
        : m_socketPath(socketPath)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        const QByteArray lockPath = QFile::encodeName(dataRoot + QStringLiteral("/.instance.lock"));
        const QByteArray note = "1\n" + QFile::encodeName(socketPath) + "\n\n";
        const sockaddr_un address = addressOf(socketPath);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0600);
            if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0)
                ::_exit(3);
            if (::ftruncate(lock, 0) != 0 || ::write(lock, note.constData(), size_t(note.size())) != note.size())
                ::_exit(4);
            const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(socket, 8) != 0)
                ::_exit(5);
            (void)::write(ready[1], "r", 1);
            for (;;) {
                const int connection = ::accept(socket, nullptr, nullptr);
                if (connection < 0)
                    ::_exit(6);
                char buffer[4096];
                ssize_t count = 0;
                while ((count = ::read(connection, buffer, sizeof buffer)) > 0 && !std::memchr(buffer, '\n', size_t(count))) {
                }
                if (endsAfterReading)
                    ::_exit(0); // the lock and the connection go with the process
                ::close(connection);
            }
        }
        ::close(ready[1]);
        char byte = 0;
        m_listening = m_pid > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }

    ~EndingListener()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::unlink(QFile::encodeName(m_socketPath).constData());
    }

    [[nodiscard]] bool isListening() const { return m_listening; }

private:
    QString m_socketPath;
    pid_t m_pid = -1;
    bool m_listening = false;
};

TEST_F(SingleInstanceTest, AStartWhoseRunningAppEndsWhileItHandsOverRunsItself)
{
    QDir().mkpath(dataRoot());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EndingListener running(dataRoot(), folder.filePath(QStringLiteral("s")), true);
    ASSERT_TRUE(running.isListening());

    SingleInstance later(dataRoot());
    EXPECT_EQ(claimAside(later, kUrlMessage, 10s), Claim::Running) << later.problem().toStdString();
    EXPECT_TRUE(later.listen(receiver())) << later.problem().toStdString();
}

TEST_F(SingleInstanceTest, ARunningAppThatLetsTheHandOverGoUnansweredIsNotWaitedForWithoutEnd)
{
    QDir().mkpath(dataRoot());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EndingListener running(dataRoot(), folder.filePath(QStringLiteral("s")), false);
    ASSERT_TRUE(running.isListening());

    SingleInstance later(dataRoot());
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(claimAside(later, kUrlMessage, 500ms), Claim::Failed);
    EXPECT_LT(std::chrono::steady_clock::now() - began, 20s);
    EXPECT_TRUE(later.problem().contains(QStringLiteral("did not answer"))) << later.problem().toStdString();
}

// Neither the runtime folder nor the data folder leaves room for the socket: it goes in the
// shared temporary folder, in a fresh folder nobody else can have made first. Another user's
// folder at the name a start of this user would once have taken ("corvex-<user id>") changes
// nothing: the app listens, and a later start hands over.
TEST_F(SocketFolderTest, TheTemporaryFolderFallbackIsAFreshPrivateFolder)
{
    QTemporaryDir sharedTemporary;
    ASSERT_TRUE(sharedTemporary.isValid());
    qputenv("TMPDIR", QFile::encodeName(sharedTemporary.path()));
    qunsetenv("XDG_RUNTIME_DIR");
    const QString taken = QDir(sharedTemporary.path()).filePath(QStringLiteral("corvex-%1").arg(::geteuid()));
    ASSERT_TRUE(QDir().mkdir(taken));
    if (runsAsRoot())
        ASSERT_EQ(::chown(QFile::encodeName(taken).constData(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(taken).constData(), 0777), 0);
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString deepRoot = QDir(base.path()).filePath(QString(120, QLatin1Char('d')));

    QString folder;
    {
        SingleInstance running(deepRoot);
        ASSERT_EQ(running.claim("{}", 0ms), Claim::Running);
        ASSERT_TRUE(running.listen(receiver())) << running.problem().toStdString();
        folder = QFileInfo(running.serverName()).path();
        EXPECT_EQ(QFileInfo(folder).path(), sharedTemporary.path());
        EXPECT_NE(folder, taken);
        EXPECT_EQ(ownerOf(folder), ::geteuid());
        EXPECT_EQ(modeOf(folder) & (S_IRWXG | S_IRWXO), 0U) << "others may enter " << folder.toStdString();

        SingleInstance later(deepRoot);
        EXPECT_EQ(claimAside(later, kUrlMessage), Claim::HandedOver) << later.problem().toStdString();
        ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
        EXPECT_EQ(received, QList<QByteArray>{kUrlMessage});
    }
    EXPECT_FALSE(QFileInfo::exists(folder)) << "the fresh folder outlived the app";
}

} // namespace

// Connections to the running app that send nothing (or never a whole line) would each hold a
// descriptor for good. Beyond the bound they are let go at once, the others once their time is
// up; a start that hands over afterwards is heard as before.
TEST_F(SingleInstanceTest, IdleConnectionsAreBoundedAndLetGoInTime)
{
    SingleInstance running(dataRoot());
    ASSERT_EQ(running.claim("{}", 0ms), Claim::Running);
    ASSERT_TRUE(running.listen(receiver()));
    constexpr int kIdle = 1000;
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int n = 0; n < kIdle; ++n) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(running.serverName());
    }
    // One that sends half a line, and more of it later, never a whole one.
    idle.front()->write("{\"url\":");
    const auto open = [&idle] {
        return int(std::count_if(idle.begin(), idle.end(),
                                 [](const auto& socket) { return socket->state() != QLocalSocket::UnconnectedState; }));
    };
    ASSERT_TRUE(waitUntil([&] { return open() <= SingleInstance::kMaxConnections; }, 60000))
        << open() << " idle connections stay open";
    corvex::test::advance(SingleInstance::kConnectionTime - 1.0);
    idle.front()->write("\"zappomaticus:x\"");
    corvex::test::processEvents(50);
    corvex::test::advance(1.5);
    ASSERT_TRUE(waitUntil([&] { return open() == 0; }, 60000)) << open() << " idle connections outlived their time";
    EXPECT_TRUE(received.isEmpty());

    SingleInstance later(dataRoot());
    EXPECT_EQ(claimAside(later, kUrlMessage), Claim::HandedOver) << later.problem().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QList<QByteArray>{kUrlMessage});
}

// A running app that can take no more (its QR codes wait in too great a number) tells the later
// start, which ends saying so; nothing reaches the receiver.
TEST_F(SingleInstanceTest, ARunningAppWithNoRoomTellsTheLaterStart)
{
    SingleInstance running(dataRoot());
    ASSERT_EQ(running.claim("{}", 0ms), Claim::Running);
    bool room = false;
    ASSERT_TRUE(running.listen(receiver(), [&room](const QByteArray&) { return room; }));

    SingleInstance later(dataRoot());
    EXPECT_EQ(claimAside(later, kUrlMessage), Claim::Refused);
    EXPECT_TRUE(later.problem().contains(QStringLiteral("too many"))) << later.problem().toStdString();
    corvex::test::processEvents(50);
    EXPECT_TRUE(received.isEmpty());

    room = true;
    SingleInstance again(dataRoot());
    EXPECT_EQ(claimAside(again, kUrlMessage), Claim::HandedOver) << again.problem().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
}

namespace {

// A small file system of its own for a test, mounted while it lives; made read-only on demand.
// Needs root (and a system that lets it mount).
class SmallMount {
public:
    SmallMount()
    {
        if (!m_folder.isValid() || !runsAsRoot())
            return;
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", 0, "size=1m,mode=0700") == 0;
    }
    ~SmallMount()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    SmallMount(const SmallMount&) = delete;
    SmallMount& operator=(const SmallMount&) = delete;

    [[nodiscard]] bool isMounted() const { return m_mounted; }
    [[nodiscard]] QString path() const { return m_folder.path(); }
    bool makeReadOnly()
    {
        return ::mount(nullptr, QFile::encodeName(m_folder.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};

struct ReadOnlyCase {
    const char* name;
    bool lockFileLeft; // a run before (on writable media) left its lock file
};

std::ostream& operator<<(std::ostream& out, const ReadOnlyCase& row)
{
    return out << row.name;
}

} // namespace

class ReadOnlyMediaTest : public SingleInstanceTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

// A data folder on read-only media (a card locked, a disc, a mount made read-only): the start
// runs, holding the lock file (or the folder) open for reading and writing nothing there; a
// later start still does not run beside it, and hands over.
TEST_P(ReadOnlyMediaTest, TheStartRunsAndALaterOneHandsOver)
{
    SmallMount media;
    if (!media.isMounted())
        GTEST_SKIP() << "needs a file system of its own: the tests run as root for it";
    const QString root = media.path() + QStringLiteral("/data");
    ASSERT_TRUE(QDir().mkpath(root));
    if (GetParam().lockFileLeft) {
        SingleInstance before(root);
        ASSERT_EQ(before.claim("{}", 0ms), Claim::Running);
    }
    ASSERT_TRUE(media.makeReadOnly());
    const QTemporaryDir sockets;
    ASSERT_EQ(::chmod(QFile::encodeName(sockets.path()).constData(), 0700), 0);

    SingleInstance start(root, sockets.path());
    ASSERT_EQ(start.claim(kUrlMessage, 0ms), Claim::Running) << start.problem().toStdString();
    EXPECT_TRUE(start.isReadOnly());
    EXPECT_TRUE(start.notice().contains(QStringLiteral("read-only"))) << start.notice().toStdString();
    ASSERT_TRUE(start.listen(receiver())) << start.problem().toStdString();

    SingleInstance later(root, sockets.path());
    EXPECT_EQ(claimAside(later, kUrlMessage), Claim::HandedOver) << later.problem().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received.first(), QByteArray(kUrlMessage));
}

INSTANTIATE_TEST_SUITE_P(Folders, ReadOnlyMediaTest,
                         ::testing::Values(ReadOnlyCase{"WithALockFileLeft", true}, ReadOnlyCase{"WithoutALockFile", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A lock file another user left in this user's own data folder (a start as root): this user
// cannot open it. It is moved aside as a damaged one is, a new one made, and the start runs.
TEST_F(SingleInstanceTest, ALockFileThisUserCannotOpenInItsOwnFolderIsMovedAside)
{
    if (!runsAsRoot())
        GTEST_SKIP() << "needs a second user: the tests run as root for it";
    const QTemporaryDir home;
    const QString root = home.path() + QStringLiteral("/data");
    ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(root).constData(), kOtherUser, kOtherUser), 0);
    const QString lock = root + QStringLiteral("/.instance.lock");
    {
        SingleInstance asRoot(root);
        ASSERT_EQ(asRoot.claim("{}", 0ms), Claim::Running);
    }
    ASSERT_EQ(ownerOf(lock), uid_t(0));

    // The start as the folder's own user, in a process of its own.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
            ::_exit(20);
        SingleInstance start(root, root + QStringLiteral("/.instance"));
        const Claim claim = start.claim(kUrlMessage, 0ms);
        ::_exit(claim == Claim::Running && start.notice().contains(lock) ? 0 : 10 + int(claim));
    }
    ASSERT_GT(child, 0);
    int status = -1;
    ASSERT_TRUE(waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 20000));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 + the claim: it did not run, or did not say what it moved";
    EXPECT_EQ(ownerOf(lock), kOtherUser) << "no new lock file of the folder's user";
    const QStringList aside = QDir(root).entryList(QStringList{QStringLiteral(".instance.lock.broken-*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(aside.size(), 1) << "the other user's lock file was not kept aside";
    EXPECT_EQ(ownerOf(root + QLatin1Char('/') + aside.first()), uid_t(0));
}

// A lock file that cannot be opened where it cannot be moved either (a folder of another user)
// stops the start as unusable, naming it, and not as a hand-over that failed.
TEST_F(SingleInstanceTest, ALockFileThatCannotBeOpenedOrMovedStopsTheStartAsUnusable)
{
    if (!runsAsRoot())
        GTEST_SKIP() << "needs a second user: the tests run as root for it";
    const QTemporaryDir home;
    const QString root = home.path() + QStringLiteral("/data");
    ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(root).constData(), 0755), 0);
    const QString lock = root + QStringLiteral("/.instance.lock");
    {
        SingleInstance asRoot(root);
        ASSERT_EQ(asRoot.claim("{}", 0ms), Claim::Running);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
            ::_exit(20);
        SingleInstance start(root, QDir::tempPath());
        const Claim claim = start.claim(kUrlMessage, 0ms);
        ::_exit(claim == Claim::Unusable && start.problem().contains(lock) ? 0 : 10 + int(claim));
    }
    ASSERT_GT(child, 0);
    int status = -1;
    ASSERT_TRUE(waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 20000));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 + the claim it came to";
    EXPECT_EQ(ownerOf(lock), uid_t(0)) << "another user's lock file was moved";
}
