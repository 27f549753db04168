/*
 * Builds the RIFF header that the accessories' WAV images start with, puts it in front of frame
 * data, and reads the configured cap on signal length. writeWavHeader fills the fixed 44 bytes
 * from the shared format constants. addWavHeader allocates header and frames in one buffer.
 * maxSignalFrames turns the configured seconds into frames.
 */
#include "engine/WaveFileAdditional.h"

#include "platform/core/Configuration.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kDefaultMaxSignalSeconds = 60.0;
constexpr double kLongestSignalSeconds = 3600.0; // even a mistaken setting stays an allocation we can make

void writeLittleEndian(char* out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = char((value >> (8 * i)) & 0xff);
}

} // namespace

void writeWavHeader(char* out, quint64 dataBytes)
{
    std::memcpy(out, "RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes, so 2000 data bytes give 2036.
    writeLittleEndian(out + 4, (dataBytes + 36) & 0xffffffffu, 4);
    std::memcpy(out + 8, "WAVEfmt ", 8);
    writeLittleEndian(out + 16, 16, 4);                                    // format chunk size
    writeLittleEndian(out + 20, 1, 2);                                     // PCM
    writeLittleEndian(out + 22, 2, 2);                                     // channels
    writeLittleEndian(out + 24, kWavSampleRate, 4);                        // frames per second
    // 44100 frames of 2 bytes each give 88200 bytes per second.
    writeLittleEndian(out + 28, kWavSampleRate * kWavBytesPerFrame, 4);   // bytes per second
    writeLittleEndian(out + 32, kWavBytesPerFrame, 2);                     // bytes per frame
    writeLittleEndian(out + 34, 8, 2);                                     // bits per sample
    std::memcpy(out + 36, "data", 4);
    writeLittleEndian(out + 40, dataBytes & 0xffffffffu, 4);
}

QByteArray addWavHeader(const QByteArray& frames)
{
    QByteArray image(kWavHeaderBytes + frames.size(), Qt::Uninitialized);
    writeWavHeader(image.data(), quint64(frames.size()));
    if (!frames.isEmpty())
        std::memcpy(image.data() + kWavHeaderBytes, frames.constData(), size_t(frames.size()));
    return image;
}

qint64 maxSignalFrames()
{
    double seconds = Configuration::instance().number(QString::fromLatin1(Configuration::kMaxSignalSeconds));
    // A non-finite, zero or negative setting falls back to 60 s, which is 2,646,000 frames.
    // Anything above an hour is capped at 158,760,000 frames.
    if (!std::isfinite(seconds) || seconds <= 0.0)
        seconds = kDefaultMaxSignalSeconds;
    seconds = std::min(seconds, kLongestSignalSeconds);
    return qint64(seconds * kWavSampleRate);
}
