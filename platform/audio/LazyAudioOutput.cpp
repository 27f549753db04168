/*
 * Defers making the real output until the first choose(), which every forwarded call goes through.
 * The maker is taken out and run under a mutex, once, and its result, null included, is kept.
 */
#include "platform/audio/LazyAudioOutput.h"

#include "platform/audio/AudioPlayer.h"

#include <utility>

LazyAudioOutput::LazyAudioOutput(Maker maker)
    : m_maker(std::move(maker))
{
}

AudioOutput* LazyAudioOutput::choose() const
{
    const std::lock_guard lock(m_mutex);
    // std::exchange clears the maker before it runs, so a null result is never retried; other
    // threads wait on the lock until it is done.
    if (m_maker)
        m_chosen = std::exchange(m_maker, nullptr)();
    return m_chosen.get();
}

bool LazyAudioOutput::isChosen() const
{
    const std::lock_guard lock(m_mutex);
    return !m_maker;
}

std::shared_ptr<AudioPlayer> LazyAudioOutput::makePlayer(const QByteArray& image, const WavImageInfo& info)
{
    AudioOutput* output = choose();
    return output ? output->makePlayer(image, info) : nullptr;
}

QString LazyAudioOutput::description() const
{
    const AudioOutput* output = choose();
    return output ? output->description() : QStringLiteral("none");
}
