#include "platform/audio/AudioRoute.h"

#include <mutex>

#include "platform/core/Configuration.h"
#include "platform/audio/PulseAudioRoute.h"
#include "platform/audio/SettingAudioRoute.h"

namespace {

std::mutex& sharedMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<AudioRoute>& sharedRoute()
{
    static std::shared_ptr<AudioRoute> route;
    return route;
}

} // namespace

AudioRoute::AudioRoute(QObject* parent)
    : QObject(parent)
{
}

AudioRoute::~AudioRoute() = default;

std::shared_ptr<AudioRoute> AudioRoute::shared()
{
    std::lock_guard lock(sharedMutex());
    auto& route = sharedRoute();
    if (!route) {
#ifdef CORVEX_HAS_PULSE
        route = std::make_shared<PulseAudioRoute>();
#else
        route = std::make_shared<SettingAudioRoute>();
#endif
    }
    return route;
}

void AudioRoute::setShared(std::shared_ptr<AudioRoute> route)
{
    std::lock_guard lock(sharedMutex());
    sharedRoute() = std::move(route);
}

bool AudioRoute::hasHeadphones() const
{
    const auto outputs = currentOutputs();
    return std::any_of(outputs.begin(), outputs.end(),
                       [](const AudioPort& port) { return port.type == AudioPort::Type::Headphones; });
}

AudioPortList AudioRoute::outputsFromSetting()
{
    const QString setting = Configuration::instance().string(QString::fromLatin1(Configuration::kAudioRouteFallback));
    if (setting.compare(QLatin1String("speaker"), Qt::CaseInsensitive) == 0)
        return {AudioPort{AudioPort::Type::BuiltInSpeaker, QStringLiteral("Speaker")}};
    return {AudioPort{AudioPort::Type::Headphones, QStringLiteral("Headphones")}};
}
