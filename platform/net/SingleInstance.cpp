#include "platform/net/SingleInstance.h"

#include "platform/core/BrokenFile.h"
#include "platform/core/Scheduler.h"
#include "platform/net/NetLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr auto kNamePrefix = "corvex-";
constexpr auto kLockFileName = ".instance.lock";
// The lock file holds a process id and a socket's path.
constexpr qint64 kMaxLockFile = 4096;
constexpr auto kPrivateFolderName = ".instance";
// The last resort for the socket: a fresh private folder of the temporary folder, made under a
// name nobody can take first (another user could make any name known in advance, and so keep
// this user's app from listening).
constexpr auto kTemporaryFolderTemplate = "corvex-XXXXXX";
// A socket's path fits a socket address with its terminating zero, or the socket cannot be made.
constexpr qsizetype kMaxSocketPath = qsizetype(sizeof(sockaddr_un::sun_path)) - 1;
constexpr auto kRuntimeVariable = "XDG_RUNTIME_DIR";
// The running app's answers: the message was taken, or it was too large.
constexpr auto kTakenAnswer = "ok";
constexpr auto kTooLargeAnswer = "too-large";
// It could take no more now; nothing was taken.
constexpr auto kBusyAnswer = "busy";
// A start that found the folder held tries the socket again this often while it waits.
constexpr std::chrono::milliseconds kRetryInterval{20};
// However short the wait, a running app that accepted the connection gets this long to answer.
constexpr std::chrono::milliseconds kAnswerFloor{2000};
constexpr mode_t kPrivateMode = S_IRWXU;
// A refused sender may still be writing: what it sends after the refusal is read and dropped,
// up to this much, while it keeps coming at least this often. Closing with its bytes unread
// would reset the connection and lose the refusal on the way.
constexpr qint64 kMaxDrained = 64 * 1024 * 1024;
constexpr std::chrono::milliseconds kDrainPause{10000};

int millisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return int(std::max<std::chrono::milliseconds::rep>(left.count(), 1));
}

// Answers a sender whose message is too large so that the answer reaches it: the answer is
// written, the writing side shut once it left, and the rest of what the sender sends is read
// and dropped until it closes (or sends too much, or stops sending).
void refuse(QLocalSocket* socket)
{
    auto drained = std::make_shared<qint64>(0);
    auto* pause = new QTimer(socket);
    pause->setSingleShot(true);
    pause->setInterval(kDrainPause);
    QObject::connect(pause, &QTimer::timeout, socket, [socket] { socket->abort(); });
    QObject::connect(socket, &QLocalSocket::readyRead, pause, [socket, pause, drained] {
        *drained += socket->skip(socket->bytesAvailable());
        if (*drained > kMaxDrained)
            socket->abort();
        else
            pause->start();
    });
    const auto shutWriting = [socket] {
        if (socket->bytesToWrite() == 0 && socket->state() == QLocalSocket::ConnectedState)
            ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    };
    QObject::connect(socket, &QLocalSocket::bytesWritten, socket, shutWriting);
    socket->write(kTooLargeAnswer);
    socket->write("\n");
    socket->flush();
    shutWriting();
    pause->start();
}

// A folder of this user that nobody else may enter (and so nobody else can make a file in).
bool isPrivateFolder(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Makes the folder when it is missing; a folder of this user that others may enter is closed.
bool ensurePrivateFolder(const QString& path, QString* problem)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), kPrivateMode) != 0 && errno != EEXIST) {
        *problem = QStringLiteral("Cannot make the folder %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat info {};
    if (::lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid())
        ::chmod(native.constData(), kPrivateMode);
    if (isPrivateFolder(path))
        return true;
    *problem = QStringLiteral("The folder %1 is not a private folder of this user").arg(path);
    return false;
}

// The user id of the process at the other end of a connected local socket; -1 when unknown.
qint64 peerUser(qintptr descriptor)
{
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return -1;
    return qint64(credentials.uid);
}

bool isSameUser(qintptr descriptor)
{
    return peerUser(descriptor) == qint64(::geteuid());
}

QString socketPath(const QString& folder, const QString& dataRoot)
{
    return QDir(folder).filePath(QString::fromLatin1(kNamePrefix)
                                 + QString::fromLatin1(QCryptographicHash::hash(dataRoot.toUtf8(), QCryptographicHash::Sha1).toHex().left(16)));
}

bool fitsSocketAddress(const QString& path)
{
    return QFile::encodeName(path).size() <= kMaxSocketPath;
}

// A fresh folder of the temporary folder that only this user may enter; empty when none can be made.
QString makeFreshTemporaryFolder(QString* problem)
{
    QByteArray name = QFile::encodeName(QDir(QDir::tempPath()).filePath(QString::fromLatin1(kTemporaryFolderTemplate)));
    if (::mkdtemp(name.data()) == nullptr) {
        *problem = QStringLiteral("Cannot make a folder in %1: %2").arg(QDir::tempPath(), QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    return QFile::decodeName(name);
}

} // namespace

SingleInstance::SingleInstance(const QString& dataRoot)
    : SingleInstance(dataRoot, defaultSocketFolder(dataRoot))
{
}

SingleInstance::SingleInstance(const QString& dataRoot, const QString& socketFolder)
    : m_dataRoot(dataRoot)
    , m_folder(socketFolder)
    , m_name(socketFolder.isEmpty() ? QString() : socketPath(socketFolder, dataRoot))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server) {
        m_server->close();
        m_server.reset();
    }
    if (m_madeFolder)
        ::rmdir(QFile::encodeName(m_folder).constData());
    if (m_lock >= 0)
        ::close(m_lock); // lets the next start take the folder
}

QString SingleInstance::lockFilePath() const
{
    return QDir(m_dataRoot).filePath(QString::fromLatin1(kLockFileName));
}

QString SingleInstance::defaultSocketFolder(const QString& dataRoot)
{
    // A deep runtime or data folder leaves no room in a socket address for the socket's name:
    // the first private place whose socket path fits is taken, and later starts read which one
    // from the lock file.
    QStringList candidates;
    const QString runtime = qEnvironmentVariable(kRuntimeVariable);
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        candidates << runtime;
    candidates << QDir(dataRoot).filePath(QString::fromLatin1(kPrivateFolderName));
    for (const QString& folder : std::as_const(candidates)) {
        if (fitsSocketAddress(socketPath(folder, dataRoot)))
            return folder;
    }
    return {}; // a fresh folder of the temporary folder, made by listen()
}

std::optional<QString> SingleInstance::damagedLockFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || S_ISREG(info.st_mode))
        return std::nullopt;
    if (S_ISLNK(info.st_mode)) {
        return QStringLiteral("The lock file %1 is damaged: it is a link to %2, where the lock is never taken. "
                              "Remove the link and start again.")
            .arg(path, QFileInfo(path).symLinkTarget());
    }
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("The lock file %1 is damaged: it is not a file. Remove it and start again.").arg(path);
    // A folder in its place is moved aside, by one start at a time: the starts that find it take
    // the data folder's own lock first, and look again once they hold it (another may have
    // moved it, and made the lock file, meanwhile).
    const int folder = ::open(QFile::encodeName(m_dataRoot).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || ::flock(folder, LOCK_EX) != 0) {
        if (folder >= 0)
            ::close(folder);
        return QStringLiteral("The lock file %1 is damaged: it is a folder. Move it away and start again.").arg(path);
    }
    std::optional<QString> problem;
    if (::lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
        const QString aside = BrokenFile::moveAside(path);
        if (aside.isEmpty()) {
            problem = QStringLiteral("The lock file %1 is damaged: it is a folder, and it cannot be moved aside (%2). "
                                     "Move it away and start again.")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        } else {
            m_notice = QStringLiteral("The lock file %1 was damaged: a folder stood in its place. It was moved to %2.")
                           .arg(path, aside);
            qCWarning(lcPlatformNet).noquote() << m_notice;
        }
    }
    ::close(folder);
    return problem;
}

bool SingleInstance::tryLock()
{
    if (m_lock >= 0)
        return true;
    QDir().mkpath(m_dataRoot);
    const QString path = QDir(m_dataRoot).filePath(QString::fromLatin1(kLockFileName));
    if (const std::optional<QString> damage = damagedLockFile(path)) {
        m_problem = *damage;
        m_damaged = true;
        return false;
    }
    const int descriptor = openLockFile(path);
    if (descriptor < 0)
        return false;
    int result = 0;
    do {
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(descriptor);
        m_readOnly = false;
        if (error != EWOULDBLOCK) {
            m_problem = QStringLiteral("Cannot lock %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
            m_unusable = true;
        }
        return false;
    }
    m_lock = descriptor;
    if (m_readOnly) {
        // Nothing can be noted where nothing can be written.
        m_notice = QStringLiteral("The data folder %1 is on read-only media: saved data can be read, nothing is saved.")
                       .arg(m_dataRoot);
        return true;
    }
    // Which process holds the folder, for a person who looks; the lock itself is the kernel's.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(descriptor, 0) == 0 && ::write(descriptor, pid.constData(), size_t(pid.size())) < 0)
        qCWarning(lcPlatformNet) << "cannot write the process id into" << path;
    return true;
}

int SingleInstance::openLockFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    int descriptor = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor >= 0)
        return descriptor;
    const int error = errno;
    if (error == EROFS) {
        // Read-only media: nothing is written here, by this start or another, and the store is
        // only read. The starts still go one at a time, holding the lock file (or, where none
        // was left, the folder itself) open for reading.
        descriptor = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (descriptor < 0)
            descriptor = ::open(QFile::encodeName(m_dataRoot).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor >= 0) {
            m_readOnly = true;
            return descriptor;
        }
    }
    struct stat folder {};
    if (error == EACCES && ::stat(QFile::encodeName(m_dataRoot).constData(), &folder) == 0 && folder.st_uid == ::geteuid()) {
        // A lock file this user may not open in a folder of this user's own (left by a start as
        // another user): moved aside like a damaged one, and a new one made.
        const QString aside = BrokenFile::moveAside(path);
        if (!aside.isEmpty()) {
            m_notice = QStringLiteral("The lock file %1 could not be opened (%2). It was moved to %3.")
                           .arg(path, QString::fromLocal8Bit(std::strerror(error)), aside);
            qCWarning(lcPlatformNet).noquote() << m_notice;
            descriptor = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (descriptor >= 0)
                return descriptor;
            // Another start made it meanwhile: it is opened as theirs is.
            descriptor = ::open(native.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
            if (descriptor >= 0)
                return descriptor;
        }
    }
    m_problem = QStringLiteral("Cannot open the lock file %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
    m_unusable = true;
    return -1;
}

SingleInstance::Claim SingleInstance::claim(const QByteArray& message, std::chrono::milliseconds wait)
{
    m_problem.clear();
    m_notice.clear();
    m_damaged = false;
    m_unusable = false;
    auto deadline = std::chrono::steady_clock::now() + wait;
    bool dropped = false;
    for (;;) {
        if (tryLock())
            return Claim::Running;
        if (m_damaged)
            return Claim::Damaged;
        if (m_unusable)
            return Claim::Unusable;
        if (!m_problem.isEmpty())
            return Claim::Failed;
        if (message.size() > kMaxMessage) {
            m_problem = QStringLiteral("The app already runs on this data folder, and what was to be handed to it is too large "
                                       "(%1 bytes; at most %2).")
                            .arg(message.size())
                            .arg(kMaxMessage);
            return Claim::Refused;
        }
        const RunningNote running = runningNote();
        if (!running.refusal.isEmpty()) {
            m_problem = QStringLiteral("The app that runs on this data folder takes no hand-overs: %1").arg(running.refusal);
            return Claim::Failed;
        }
        // A running app on read-only media could not note its socket: it is at its usual place.
        const QString socketPath = running.socket.isEmpty() && !QFileInfo(QDir(m_dataRoot).filePath(QString::fromLatin1(kLockFileName))).isWritable()
                                       && !m_name.isEmpty()
                                       ? m_name
                                       : running.socket;
        switch (socketPath.isEmpty() ? Delivery::NotListening : deliver(socketPath, message, deadline)) {
        case Delivery::Delivered:
            return Claim::HandedOver;
        case Delivery::Refused:
            m_problem = QStringLiteral("The running app refused what was handed to it as too large.");
            return Claim::Refused;
        case Delivery::Busy:
            m_problem = QStringLiteral("The running app has too many QR codes waiting to be read and took nothing; "
                                       "try again once it has read them.");
            return Claim::Refused;
        case Delivery::Stranger:
            m_problem = QStringLiteral("The hand-over socket %1 is served by another user's program; nothing was sent.").arg(socketPath);
            return Claim::Failed;
        case Delivery::Dropped:
            // The running app took the connection and let it go without an answer: it may be
            // ending, and its lock goes with it. The lock is tried again for a while before
            // this start gives up.
            if (!dropped) {
                dropped = true;
                deadline = std::max(deadline, std::chrono::steady_clock::now() + kAnswerFloor);
            }
            break;
        case Delivery::NoAnswer:
            // Once more: it may have ended while this start waited for its answer.
            if (tryLock())
                return Claim::Running;
            m_problem = QStringLiteral("The app that runs on this data folder did not answer.");
            return Claim::Failed;
        case Delivery::NotListening:
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            if (dropped && tryLock())
                return Claim::Running;
            m_problem = dropped ? QStringLiteral("The app that runs on this data folder did not answer.")
                                : QStringLiteral("Another start holds this data folder but does not listen for hand-overs.");
            return Claim::Failed;
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
}

SingleInstance::RunningNote SingleInstance::runningNote() const
{
    QFile lock(QDir(m_dataRoot).filePath(QString::fromLatin1(kLockFileName)));
    if (!lock.open(QIODevice::ReadOnly))
        return {};
    // The process id, then the socket's path once it listens, or an empty line and why it
    // cannot listen.
    const QList<QByteArray> lines = lock.read(kMaxLockFile).split('\n');
    RunningNote note;
    const QString path = lines.size() > 1 ? QFile::decodeName(lines.at(1)) : QString();
    if (QDir::isAbsolutePath(path))
        note.socket = path;
    else if (path.isEmpty() && lines.size() > 2)
        note.refusal = QString::fromUtf8(lines.at(2)).trimmed();
    return note;
}

void SingleInstance::noteInLockFile(const QByteArray& socketLine, const QByteArray& refusalLine)
{
    if (m_readOnly)
        return;
    const QByteArray note = QByteArray::number(qint64(::getpid())) + '\n' + socketLine + '\n' + refusalLine + '\n';
    if (::ftruncate(m_lock, 0) != 0 || ::pwrite(m_lock, note.constData(), size_t(note.size()), 0) != note.size())
        qCWarning(lcPlatformNet) << "cannot note the hand-over socket in the lock file";
}

void SingleInstance::noteCannotListen()
{
    // A later start then ends at once with the reason, rather than wait for a socket that never
    // comes.
    noteInLockFile(QByteArray(), m_problem.simplified().toUtf8());
}

SingleInstance::Delivery SingleInstance::deliver(const QString& socketPath, const QByteArray& message,
                                                 std::chrono::steady_clock::time_point deadline)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(millisecondsUntil(deadline)))
        return Delivery::NotListening;
    if (!isSameUser(socket.socketDescriptor())) {
        socket.abort();
        return Delivery::Stranger;
    }
    const auto answerBy = std::max(deadline, std::chrono::steady_clock::now() + kAnswerFloor);
    socket.write(message);
    socket.write("\n");
    // A connection that ends before the answer was let go by the other end; one still open at
    // the time was not answered.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(millisecondsUntil(answerBy)))
            return socket.state() == QLocalSocket::ConnectedState ? Delivery::NoAnswer : Delivery::Dropped;
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(millisecondsUntil(answerBy)))
            break;
    }
    const bool stillOpen = socket.state() == QLocalSocket::ConnectedState;
    const QByteArray answer = socket.readLine().trimmed();
    socket.abort();
    if (answer == kTakenAnswer)
        return Delivery::Delivered;
    if (answer == kTooLargeAnswer)
        return Delivery::Refused;
    if (answer == kBusyAnswer)
        return Delivery::Busy;
    return stillOpen ? Delivery::NoAnswer : Delivery::Dropped;
}

bool SingleInstance::listen(Receiver receiver, Admission admission)
{
    m_receiver = std::move(receiver);
    m_admission = std::move(admission);
    if (m_lock < 0) {
        m_problem = QStringLiteral("This start does not hold the data folder.");
        return false;
    }
    if (m_folder.isEmpty()) {
        m_folder = makeFreshTemporaryFolder(&m_problem);
        if (m_folder.isEmpty()) {
            noteCannotListen();
            return false;
        }
        m_madeFolder = true;
        m_name = socketPath(m_folder, m_dataRoot);
    } else if (!ensurePrivateFolder(m_folder, &m_problem)) {
        noteCannotListen();
        return false;
    }
    // No socket options: the folder is what keeps others out, and an option makes Qt bind in a
    // temporary folder beside the socket first, whose longer path may not fit a socket address.
    m_server = std::make_unique<QLocalServer>();
    // This start holds the folder: a socket here is one a crashed run left.
    QLocalServer::removeServer(m_name);
    if (!m_server->listen(m_name)) {
        m_problem = QStringLiteral("Cannot listen on %1: %2").arg(m_name, m_server->errorString());
        m_server.reset();
        noteCannotListen();
        return false;
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] { accept(); });
    // Where later starts find this one, whatever runtime folder they were given.
    noteInLockFile(QFile::encodeName(m_name), QByteArray());
    return true;
}

void SingleInstance::accept()
{
    struct Pending {
        QByteArray buffer;
        bool answered = false;
    };
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!isSameUser(socket->socketDescriptor())) {
            qCWarning(lcPlatformNet) << "refused a hand-over from a process of user" << peerUser(socket->socketDescriptor());
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Connections that send nothing would each hold a descriptor for good: only so many are
        // kept at once, and each only for its time.
        if (*m_connections >= kMaxConnections) {
            qCWarning(lcPlatformNet) << "let a hand-over connection go:" << *m_connections << "are open already";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++*m_connections;
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const QPointer<QLocalSocket> held(socket);
        const Scheduler::TaskId deadline = Scheduler::instance().after(kConnectionTime, [held] {
            if (!held)
                return;
            qCWarning(lcPlatformNet) << "let a hand-over connection go that sent no whole message in time";
            held->abort();
            held->deleteLater();
        });
        QObject::connect(socket, &QObject::destroyed, [connections = m_connections, deadline] {
            --*connections;
            Scheduler::instance().cancel(deadline);
        });
        auto pending = std::make_shared<Pending>();
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, pending] {
            if (pending->answered)
                return; // the rest of a refused sender's bytes is dropped by refuse()
            pending->buffer.append(socket->readAll());
            const qsizetype end = pending->buffer.indexOf('\n');
            if (end < 0 && pending->buffer.size() <= kMaxMessage)
                return;
            pending->answered = true;
            if (end < 0 || end > kMaxMessage) {
                pending->buffer.clear();
                refuse(socket);
                return;
            }
            const QByteArray message = pending->buffer.left(end).trimmed();
            pending->buffer.clear();
            if (!message.isEmpty() && m_admission && !m_admission(message)) {
                socket->write(kBusyAnswer);
                socket->write("\n");
                socket->disconnectFromServer();
                return;
            }
            socket->write(kTakenAnswer);
            socket->write("\n");
            socket->disconnectFromServer();
            if (!message.isEmpty() && m_receiver)
                m_receiver(message);
        });
    }
}
