#pragma once

#include "platform/audio/AudioOutput.h"

#include <functional>
#include <memory>
#include <mutex>

// An output chosen when it is first needed (a sound to play, its description asked for, or
// choose() called): asking for the sound device connects to the sound server and waits for its
// answer, which the window's first picture need not wait for. The chosen output is kept. The
// maker runs once, on whichever thread asks first (the app asks on the main thread, after its
// first picture, before a user can press a key).
class LazyAudioOutput final : public AudioOutput {
public:
    using Maker = std::function<std::shared_ptr<AudioOutput>()>;

    explicit LazyAudioOutput(Maker maker);

    [[nodiscard]] std::shared_ptr<AudioPlayer> makePlayer(const QByteArray& image, const WavImageInfo& info) override;
    [[nodiscard]] QString description() const override;

    // The output, chosen now when it was not yet (null when the maker gave none).
    AudioOutput* choose() const;
    [[nodiscard]] bool isChosen() const;

private:
    mutable std::mutex m_mutex;
    mutable Maker m_maker;
    mutable std::shared_ptr<AudioOutput> m_chosen;
};
