#pragma once

#include "platform/core/Seam.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Stands in for the microphone: instead of recording, "listening" reads a recorded clip that
// ships with the app and hands it on after the clip's own length has passed (on the Scheduler's
// clock), as if it had just been heard. A missing or unreadable clip is a failure.
class RecordedClipListener {
public:
    static constexpr auto kDefaultClip = "tv_clip.wav";

    // ok, the clip's bytes (empty on failure) and a short reason on failure.
    using Completion = std::function<void(bool ok, const QByteArray& clip, const QString& error)>;

    virtual ~RecordedClipListener() = default;

    [[nodiscard]] static RecordedClipListener& instance();
    [[nodiscard]] static corvex::Seam<RecordedClipListener>& seam();

    // The clip's resource name (default kDefaultClip).
    void setClipName(const QString& name) { m_clipName = name; }

    // Completes once, never inside this call.
    virtual void listen(Completion done);

private:
    QString m_clipName = QString::fromLatin1(kDefaultClip);
};
