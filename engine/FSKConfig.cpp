/*
 * Maps the two FSK tones to and from their frequencies, and derives samples per cycle from the WAV
 * sample rate.
 */
#include "engine/FSKConfig.h"

#include "engine/WaveFileAdditional.h"

namespace {

constexpr double kLowToneHz = 11025.0;
constexpr double kHighToneHz = 14700.0;

} // namespace

double FSKConfig::rawValue(FSKModems modem)
{
    return modem == FSKModems::Low ? kLowToneHz : kHighToneHz;
}

std::optional<FSKConfig::FSKModems> FSKConfig::modem(double rawValue)
{
    // Only exact equality counts, so 11025.5 maps to no tone.
    if (rawValue == kLowToneHz)
        return FSKModems::Low;
    if (rawValue == kHighToneHz)
        return FSKModems::High;
    return std::nullopt;
}

int FSKConfig::samplesPerCycle(FSKModems modem)
{
    // Truncates the quotient: at 44100 Hz this gives 44100/11025 = 4 and 44100/14700 = 3.
    return int(kWavSampleRate / rawValue(modem));
}
