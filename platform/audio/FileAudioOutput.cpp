/*
 * Plays WAV images by writing each one to a numbered file and reporting its end once the image's
 * duration has passed on the scheduler. The output and all its players share one Folder, which
 * holds the path, the next number and the list of files in play under its own mutex. A player
 * writes through it in play() and removes through it on stop, on the timed end or when destroyed.
 * Each player also keeps its current file and task under a second mutex and swaps them out before
 * acting on them.
 */
#include "platform/audio/FileAudioOutput.h"

#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Scheduler.h"
#include "platform/core/WholeFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <mutex>

struct FileAudioOutput::Folder {
    QString path;
    Retention retention = Retention::WhilePlaying;
    mutable std::mutex mutex;
    QStringList playing;
    // Numbers start at 1, so writtenCount() is next minus one; in kept mode the constructor raises
    // it past the files already on disk.
    int next = 1;

    // Writes one image under the next number; the path, or empty when it cannot be written.
    QString write(const QByteArray& image)
    {
        std::lock_guard lock(mutex);
        // Padded with zeros to five digits: number 42 becomes ir-00042.wav; numbers past 99999
        // just grow wider.
        const QString file = QDir(path).filePath(QStringLiteral("ir-%1.wav").arg(next, 5, 10, QLatin1Char('0')));
        // Played by whatever reads the folder: readable as the user's other files are.
        if (!WholeFile::write(file, image, WholeFile::Readers::AsBefore).written())
            return {};
        // A number is used up only after a successful write, so a failed write leaves it for the
        // next image.
        ++next;
        playing.append(file);
        return file;
    }

    // Removes the file of a play that is over (unless files are kept).
    void remove(const QString& file)
    {
        std::lock_guard lock(mutex);
        // A failed remove warns only while the file still exists; the entry leaves the playing
        // list either way, and in kept mode the file stays on disk.
        if (retention == Retention::WhilePlaying && !QFile::remove(file) && QFile::exists(file))
            qCWarning(lcPlatformAudio) << "A played IR sound file could not be removed:" << QFileInfo(file).fileName();
        playing.removeOne(file);
    }
};

namespace {

class FilePlayer final : public AudioPlayer {
public:
    FilePlayer(std::shared_ptr<FileAudioOutput::Folder> folder, QByteArray image, WavImageInfo info)
        : AudioPlayer(std::move(image), info)
        , m_folder(std::move(folder))
    {
    }

    // Destroying a player during a play cancels its timer and removes its file, with no report.
    ~FilePlayer() override { stop(); }

    // True when the folder exists already or could be made.
    bool prepareToPlay() override { return QDir().mkpath(m_folder->path); }

    bool play() override
    {
        // A second play first ends the first one silently: its timer is cancelled and its file
        // removed, with no report.
        stop();
        const QString file = m_folder->write(data());
        if (file.isEmpty())
            return false;
        // Armed only after the write succeeded, so a play that could not start reports nothing.
        armReport();
        // The timer holds the player weakly: a player released before the duration passes is never
        // called back.
        std::weak_ptr<AudioPlayer> weak = weak_from_this();
        const auto task = Scheduler::instance().after(duration(), [weak] {
            if (auto self = weak.lock())
                static_cast<FilePlayer*>(self.get())->ended();
        });
        // Stored under the player's lock, because stop() and ended() take them under the same
        // lock.
        std::lock_guard lock(m_mutex);
        m_task = task;
        m_file = file;
        return true;
    }

    void stop() override
    {
        Scheduler::TaskId task = 0;
        QString file;
        {
            std::lock_guard lock(m_mutex);
            // Swapping the task and file out under the lock leaves zero and empty behind, so a
            // later stop() or ended() finds nothing to cancel or remove.
            std::swap(task, m_task);
            std::swap(file, m_file);
        }
        // A task id of 0 means no timer is pending.
        if (task)
            Scheduler::instance().cancel(task);
        if (!file.isEmpty())
            m_folder->remove(file);
    }

private:
    void ended()
    {
        QString file;
        {
            std::lock_guard lock(m_mutex);
            // The timer has already fired, so its id is only cleared, not cancelled.
            m_task = 0;
            std::swap(file, m_file);
        }
        if (!file.isEmpty())
            m_folder->remove(file);
        // Only a play that ran its full duration reaches this report; stop() never reports.
        reportFinished(true);
    }

    std::shared_ptr<FileAudioOutput::Folder> m_folder;
    std::mutex m_mutex;
    Scheduler::TaskId m_task = 0;
    QString m_file; // the file of the play under way
};

} // namespace

FileAudioOutput::FileAudioOutput(QString folder, Retention retention)
    : m_folder(std::make_shared<Folder>())
{
    m_folder->path = std::move(folder);
    m_folder->retention = retention;
    // Kept files of an earlier run stay as they are: the numbers go on after them.
    if (retention == Retention::Kept) {
        // Compiled once for all outputs. Only names of the form ir-NNNN.wav count: with
        // ir-00003.wav and ir-00010.wav present, next becomes 11.
        static const QRegularExpression numbered(QStringLiteral("^ir-(\\d+)\\.wav$"));
        for (const QString& name : QDir(m_folder->path).entryList(QDir::Files)) {
            const QRegularExpressionMatch match = numbered.match(name);
            if (match.hasMatch())
                m_folder->next = std::max(m_folder->next, match.captured(1).toInt() + 1);
        }
    }
}

FileAudioOutput::~FileAudioOutput() = default;

std::shared_ptr<AudioPlayer> FileAudioOutput::makePlayer(const QByteArray& image, const WavImageInfo& info)
{
    return std::make_shared<FilePlayer>(m_folder, image, info);
}

QString FileAudioOutput::description() const
{
    return QStringLiteral("WAV files in %1").arg(m_folder->path);
}

QString FileAudioOutput::folder() const
{
    return m_folder->path;
}

QStringList FileAudioOutput::playingFiles() const
{
    std::lock_guard lock(m_folder->mutex);
    return m_folder->playing;
}

int FileAudioOutput::writtenCount() const
{
    std::lock_guard lock(m_folder->mutex);
    return m_folder->next - 1;
}
