#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;

// One running app per data folder. A start first claims the folder: it takes the folder's lock
// file (held until this object goes, or the process ends however it ends) and then runs, or,
// when another start holds the lock, hands its message (an opened URL, a push) to that one over a
// local socket and ends. The socket lives in a folder only this user can create files in (the
// user's runtime folder, else a private folder of the data folder, whichever leaves room for the
// socket's name in a socket address, else a fresh private folder of the temporary folder made
// under a name nobody can guess), and each end checks that the other is a process of the same
// user before anything passes. The running app notes its socket's path in the lock file, so that
// a later start finds it whatever runtime folder it was given.
//
// A lock file that is no file is damaged: a folder in its place is moved aside (renamed with the
// date and time) and the start goes on, notice() saying so; a link or anything else stops the
// start with Claim::Damaged, problem() naming the path. A lock file this user may not open in a
// folder of its own (left by a start as another user) is moved aside the same way; on read-only
// media the starts hold the lock file (or the folder) open for reading, and note nothing in it.
// A lock file that cannot be opened otherwise stops the start with Claim::Unusable.
class SingleInstance final {
public:
    using Receiver = std::function<void(const QByteArray& message)>;
    // Whether the running app can take this message now; when not, the sender is told so and
    // nothing is handed to the receiver.
    using Admission = std::function<bool(const QByteArray& message)>;

    // What a claim came to.
    enum class Claim {
        Running,    // this start holds the data folder: go on, and listen
        HandedOver, // the running app took the message
        Refused,    // the message was too large to hand over, or the running app had too many
                    // waiting (problem() says which); nothing was taken
        Failed,     // the folder is held, but nothing of this user answers on its socket in time
                    // (problem() says why)
        Damaged,    // the lock file is a link or something else that is no file (problem() says where)
        Unusable,   // the lock file cannot be opened (problem() says why); nothing was handed over
    };

    // A message is one line of at most this many bytes: an opened URL or a push payload is far
    // shorter; anything larger is refused by both ends.
    static constexpr qsizetype kMaxMessage = 64 * 1024;
    // A connection to the running app that has not sent its whole message (and taken its answer)
    // this many seconds after it came is let go; a later start sends its line at once.
    static constexpr double kConnectionTime = 5.0;
    // At most this many hand-over connections are open at once; one more is let go at once (its
    // start tries again while it waits).
    static constexpr int kMaxConnections = 16;
    // How long a start whose folder is held waits for the running app to answer: the other start
    // may have taken the lock a moment ago and not listen yet. A person (or a script) who started
    // it is told soon when it does not; a running app that cannot listen says so at once.
    static constexpr std::chrono::milliseconds kDefaultWait{10000};

    // The socket in the user's runtime folder, or in a private folder of the data folder.
    explicit SingleInstance(const QString& dataRoot);
    // The socket in socketFolder (which the caller made private).
    SingleInstance(const QString& dataRoot, const QString& socketFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // $XDG_RUNTIME_DIR when it is a folder of this user that nobody else may enter, else the
    // folder ".instance" of the data folder: the first where the socket's path fits a socket
    // address. Empty when neither does: listen() then makes a fresh private folder of the
    // temporary folder (removed again when this object goes).
    [[nodiscard]] static QString defaultSocketFolder(const QString& dataRoot);

    // The full path of the socket this start listens on once it runs (in a fresh folder of the
    // temporary folder: known only once it listens).
    [[nodiscard]] QString serverName() const { return m_name; }
    // The data folder's lock file.
    [[nodiscard]] QString lockFilePath() const;
    // Takes the data folder, or hands the message to the start that holds it, waiting up to
    // `wait` for that one to listen (it takes the folder over if that start ends first, even
    // while it hands over: a running app that lets the connection go without an answer is given
    // a moment to end, and the lock is tried again). Safe off the main thread.
    [[nodiscard]] Claim claim(const QByteArray& message, std::chrono::milliseconds wait = kDefaultWait);
    // Starts listening, only after a claim came to Running (a socket left by a crashed run is
    // removed first); messages reach the receiver on this thread. False (with problem()) when
    // the socket cannot be made.
    bool listen(Receiver receiver, Admission admission = {});
    // Why the last claim or listen did not come to Running, HandedOver or listening, for the user.
    [[nodiscard]] QString problem() const { return m_problem; }
    // What the last claim found wrong and mended on its way to Running (a folder in the lock
    // file's place moved aside), for the user; empty when nothing.
    [[nodiscard]] QString notice() const { return m_notice; }
    // The data folder is on read-only media: this start holds it, but writes nothing there.
    [[nodiscard]] bool isReadOnly() const { return m_readOnly; }

private:
    // NoAnswer: the connection stayed open without an answer; Dropped: the other end closed it
    // without one.
    enum class Delivery { Delivered, NotListening, Refused, Busy, Stranger, NoAnswer, Dropped };

    // What the start that holds the folder noted in its lock file: the socket it listens on, or
    // why it cannot listen; both empty until it has tried.
    struct RunningNote {
        QString socket;
        QString refusal;
    };

    bool tryLock();
    // The lock file opened (made when missing), or -1 with problem() set.
    int openLockFile(const QString& path);
    // Why the lock file at the path cannot be used, when it is no file; a folder there is moved
    // aside (notice() then says where), and is no reason.
    [[nodiscard]] std::optional<QString> damagedLockFile(const QString& path);
    [[nodiscard]] RunningNote runningNote() const;
    void noteInLockFile(const QByteArray& socketLine, const QByteArray& refusalLine);
    void noteCannotListen();
    [[nodiscard]] Delivery deliver(const QString& socketPath, const QByteArray& message,
                                   std::chrono::steady_clock::time_point deadline);
    void accept();

    QString m_dataRoot;
    QString m_folder;
    QString m_name;
    int m_lock = -1;
    std::unique_ptr<QLocalServer> m_server;
    // The hand-over connections open now; shared with each connection's end.
    std::shared_ptr<int> m_connections = std::make_shared<int>(0);
    Receiver m_receiver;
    Admission m_admission;
    QString m_problem;
    QString m_notice;
    bool m_damaged = false;
    bool m_unusable = false;
    bool m_readOnly = false; // the data folder is on read-only media
    bool m_madeFolder = false; // the fresh folder of the temporary folder, removed at the end
};
