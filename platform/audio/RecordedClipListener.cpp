/*
 * Imitates listening by loading a WAV clip from the app's resources and checking its header, then
 * hands the bytes, or a reason, to the completion through the scheduler. Waiting for the clip's
 * length, capped at ten seconds, makes the result arrive as if it had just been heard.
 */
#include "platform/audio/RecordedClipListener.h"

#include "platform/audio/WavImageInfo.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Scheduler.h"

#include <QFile>

#include <algorithm>

namespace {

// The longest a "recording" takes, whatever the clip's length says.
constexpr double kMaxListenSeconds = 10.0;

} // namespace

RecordedClipListener& RecordedClipListener::instance()
{
    return *seam().get();
}

corvex::Seam<RecordedClipListener>& RecordedClipListener::seam()
{
    static corvex::Seam<RecordedClipListener> seam([] { return std::make_shared<RecordedClipListener>(); });
    return seam;
}

void RecordedClipListener::listen(Completion done)
{
    // Looked up on each call, so a clip name changed between listens takes effect on the next one.
    const QString path = AppInfo::instance().pathForResource(m_clipName);
    QByteArray clip;
    QString error;
    double seconds = 0;
    if (path.isEmpty()) {
        error = QStringLiteral("no recorded clip");
    } else {
        QFile file(path);
        // A file that cannot be opened leaves the clip empty, which the check below treats as
        // unreadable.
        if (file.open(QIODevice::ReadOnly))
            clip = file.readAll();
        WavImageInfo info;
        // A failed header read keeps its own reason; only a failure that gave none gets the
        // generic one.
        if (clip.isEmpty() || !WavImageInfo::read(clip, &info, &error)) {
            clip.clear();
            if (error.isEmpty())
                error = QStringLiteral("the recorded clip cannot be read");
        } else {
            // A 25-second clip completes after 10 seconds; failures keep 0 seconds and still
            // complete through the scheduler.
            seconds = std::min(info.durationSeconds(), kMaxListenSeconds);
        }
    }
    // Success is judged by a non-empty clip, since every failure path clears it or never fills it.
    Scheduler::instance().after(seconds, [done = std::move(done), clip, error] {
        if (done)
            done(!clip.isEmpty(), clip, error);
    });
}
