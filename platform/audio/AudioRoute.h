#pragma once

#include <memory>

#include <QObject>

#include "platform/audio/AudioPort.h"

// The audio route: which outputs the app's sound goes to now, and a signal when that changes
// (something was plugged into or pulled out of the headphone jack). One route is shared by the
// app; tests install their own to plug and unplug.
class AudioRoute : public QObject {
    Q_OBJECT

public:
    ~AudioRoute() override;

    // The shared route; made on first use (the sound server's view where it can tell, else the
    // "audioRouteFallback" setting). Main thread for the first call.
    [[nodiscard]] static std::shared_ptr<AudioRoute> shared();
    static void setShared(std::shared_ptr<AudioRoute> route);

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
