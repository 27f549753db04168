/*
 * Keeps the route's shared parts: one process-wide seam through which the installed route is
 * reached, a headphone check built only on what a subclass reports as current outputs, and the
 * fallback list read from the configuration.
 */
#include "platform/audio/AudioRoute.h"

#include "platform/core/Configuration.h"

#include <algorithm>

AudioRoute::AudioRoute(QObject* parent)
    : QObject(parent)
{
}

AudioRoute::~AudioRoute() = default;

corvex::Seam<AudioRoute>& AudioRoute::seam()
{
    // A function-local static, so every caller reaches the same seam, made on first use.
    static corvex::Seam<AudioRoute> seam;
    return seam;
}

std::shared_ptr<AudioRoute> AudioRoute::shared()
{
    return seam().get();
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
    // Only the word "speaker", in any letter case, picks the speaker; any other value, empty
    // included, gives headphones.
    if (setting.compare(QLatin1String("speaker"), Qt::CaseInsensitive) == 0)
        return {AudioPort{AudioPort::Type::BuiltInSpeaker, QStringLiteral("Speaker")}};
    return {AudioPort{AudioPort::Type::Headphones, QStringLiteral("Headphones")}};
}
