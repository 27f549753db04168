/*
 * Runs a test's work in a forked child on a disk with no room and brings the work's lines back
 * through a pipe. The child mounts a private tmpfs on the folder when it can and otherwise relies
 * on the file size limit. fill() and release() take and give back the room for whichever kind the
 * child got. The first line sent names that kind, and run() strips it.
 */
#include "tests/support/SmallDisk.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace corvex::test {

namespace {

constexpr auto kFillerName = "/.filler";
constexpr int kBlockBytes = 4096;

bool mountSmallDisk(const QString& folder)
{
    const QByteArray target = QFile::encodeName(folder);
    const QByteArray options = "size=" + QByteArray::number(SmallDisk::kBytes);
    // Each step must succeed: unshare gives the child its own mounts, making / recursively private
    // keeps the tmpfs out of the parent's mounts, and the tmpfs is capped at kBytes (524288). Any
    // failure, such as running without root, means the size limit is used instead.
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
           && mount("tmpfs", target.constData(), "tmpfs", 0, options.constData()) == 0;
}

void sendAll(int descriptor, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(descriptor, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (n <= 0)
            return;
        sent += n;
    }
}

} // namespace

SmallDisk::SmallDisk(QString folder, Kind kind)
    : m_folder(std::move(folder))
    , m_kind(kind)
{
}

QStringList SmallDisk::run(const QString& folder, const std::function<QStringList(SmallDisk&)>& work)
{
    EXPECT_TRUE(QDir().mkpath(folder));
    int lines[2] = {-1, -1};
    if (::pipe2(lines, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe for the child's lines";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        ::close(lines[0]);
        // A write past the size limit is refused with EFBIG, not ended by the signal.
        std::signal(SIGXFSZ, SIG_IGN);
        SmallDisk disk(folder, mountSmallDisk(folder) ? Kind::FileSystem : Kind::SizeLimit);
        QStringList seen = work(disk);
        disk.release();
        seen.prepend(disk.kind() == Kind::FileSystem ? QStringLiteral("file system") : QStringLiteral("size limit"));
        sendAll(lines[1], seen.join(QLatin1Char('\n')).toUtf8());
        ::close(lines[1]);
        _exit(0);
    }
    ::close(lines[1]);
    QByteArray received;
    char chunk[kBlockBytes];
    // Reads until end of file, which comes only once every write end is closed, so the parent
    // closes its own copy first; EINTR retries the read, and any other error stops it.
    for (ssize_t n = 0; (n = ::read(lines[0], chunk, sizeof chunk)) != 0;) {
        if (n > 0)
            received.append(chunk, n);
        else if (errno != EINTR)
            break;
    }
    ::close(lines[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with " << status;
    // A child that sent nothing still splits into one empty line, so removeFirst() leaves an empty
    // list.
    QStringList seen = QString::fromUtf8(received).split(QLatin1Char('\n'));
    // Which disk it was goes to the test's output, not into its lines.
    std::printf("On a small disk (%s)\n", qPrintable(seen.value(0)));
    seen.removeFirst();
    return seen;
}

void SmallDisk::fill()
{
    m_full = true;
    if (m_kind == Kind::SizeLimit) {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit drops to 0, so any write that grows a file fails with EFBIG; the
        // hard limit stays where it is so that release() can raise the soft limit back to it.
        limit.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &limit);
        return;
    }
    QFile filler(m_folder + QLatin1String(kFillerName));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return;
    const QByteArray block(kBlockBytes, 'f');
    // Writes whole blocks until one is short or refused, then falls to single bytes.
    while (filler.write(block) == block.size()) {
    }
    // The last pages a block did not fill.
    while (filler.write("f", 1) == 1) {
    }
}

void SmallDisk::release()
{
    if (!m_full)
        return;
    m_full = false;
    if (m_kind == Kind::SizeLimit) {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_FSIZE, &limit);
        return;
    }
    QFile::remove(m_folder + QLatin1String(kFillerName));
}

} // namespace corvex::test
