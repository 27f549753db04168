#pragma once

#include "platform/audio/AudioPort.h"
#include "platform/core/Seam.h"

#include <QObject>

#include <memory>

// The audio route: which outputs the app's sound goes to now, and a signal when that changes
// (something was plugged into or pulled out of the headphone jack). One route is shared by the
// app; the entry point installs it (see DefaultAudio), tests install their own to plug and
// unplug.
class AudioRoute : public QObject {
    Q_OBJECT

public:
    ~AudioRoute() override;

    // The installed route; null when none is (no output is known then).
    [[nodiscard]] static std::shared_ptr<AudioRoute> shared();
    [[nodiscard]] static corvex::Seam<AudioRoute>& seam();

    // The outputs in use now, in the platform's order.
    [[nodiscard]] virtual AudioPortList currentOutputs() const = 0;
    [[nodiscard]] bool hasHeadphones() const;

    // The outputs the "audioRouteFallback" setting describes: "headphones" or "speaker".
    [[nodiscard]] static AudioPortList outputsFromSetting();

signals:
    // Emitted on the main thread after the outputs changed.
    void routeChanged();

protected:
    explicit AudioRoute(QObject* parent = nullptr);
};
