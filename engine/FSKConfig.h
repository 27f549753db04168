#pragma once

#include <cstddef>
#include <optional>

// Configuration of the FSK accessory's encoder: the two tones it alternates between, and the
// two audio channels.
class FSKConfig final {
public:
    FSKConfig() = delete;

    // The two tones, told apart by their frequency in Hz: spaces (and the lead-in) are sent as
    // the low tone, marks as the high one.
    enum class FSKModems {
        Low,  // 11025 Hz, 4 samples per cycle
        High, // 14700 Hz, 3 samples per cycle
    };

    // One value per audio channel.
    enum class Channel {
        Left,
        Right,
    };

    [[nodiscard]] static double rawValue(FSKModems modem);
    // The tone of a frequency; no tone for any value but 11025.0 and 14700.0.
    [[nodiscard]] static std::optional<FSKModems> modem(double rawValue);
    // Whole samples per cycle of the tone at 44100 Hz.
    [[nodiscard]] static int samplesPerCycle(FSKModems modem);
};

[[nodiscard]] inline size_t qHash(FSKConfig::Channel channel, size_t seed = 0) noexcept
{
    return seed ^ (size_t(channel) + 0x9e3779b9u);
}
