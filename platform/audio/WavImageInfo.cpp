/*
 * Parses a RIFF/WAVE image by walking its chunks in order: the PCM format comes from the "fmt "
 * chunk and the sample span from the first "data" chunk after it, while other chunks are skipped.
 * Duration and byte rate are derived from the parsed fields. Each failure returns false with a
 * short fixed reason.
 */
#include "platform/audio/WavImageInfo.h"

#include <QtEndian>

namespace {

constexpr qint64 kChunkHeaderSize = 8;

quint32 u32At(const QByteArray& data, qint64 offset)
{
    // Reads unchecked; callers keep offset plus 4 within the data.
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

quint16 u16At(const QByteArray& data, qint64 offset)
{
    return qFromLittleEndian<quint16>(data.constData() + offset);
}

bool fail(QString* error, const char* reason)
{
    if (error)
        *error = QString::fromLatin1(reason);
    return false;
}

} // namespace

double WavImageInfo::durationSeconds() const
{
    const qint64 rate = bytesPerSecond();
    // A default info has a zero rate and gives 0 seconds. For example, 88200 bytes of 16-bit
    // stereo at 44100 Hz (176400 bytes a second) last 0.5 s.
    return rate > 0 ? double(dataSize) / double(rate) : 0.0;
}

qint64 WavImageInfo::bytesPerSecond() const
{
    // Widened to 64 bits before multiplying, so the product cannot overflow int.
    return qint64(sampleRate) * bytesPerFrame;
}

QByteArray WavImageInfo::samplesOf(const QByteArray& image) const
{
    return image.mid(dataOffset, dataSize);
}

bool WavImageInfo::read(const QByteArray& image, WavImageInfo* info, QString* error)
{
    // Twelve bytes: "RIFF", the four-byte RIFF size (not checked) and "WAVE".
    if (image.size() < 12 || !image.startsWith("RIFF") || image.mid(8, 4) != "WAVE")
        return fail(error, "not a WAV image");

    WavImageInfo result;
    bool haveFormat = false;
    qint64 offset = 12;
    // Loops only while a whole 8-byte chunk header fits.
    while (offset + kChunkHeaderSize <= image.size()) {
        const QByteArray id = image.mid(offset, 4);
        const qint64 size = u32At(image, offset + 4);
        const qint64 body = offset + kChunkHeaderSize;
        if (id == "fmt ") {
            // 16 bytes hold the PCM fields; a longer format chunk is accepted and its extra bytes
            // are skipped.
            if (size < 16 || body + 16 > image.size())
                return fail(error, "truncated format chunk");
            // Format tag 1 means PCM.
            if (u16At(image, body) != 1)
                return fail(error, "not PCM");
            result.channels = u16At(image, body + 2);
            result.sampleRate = int(u32At(image, body + 4));
            result.bitsPerSample = u16At(image, body + 14);
            // Bits are rounded up to whole bytes: 12-bit stereo gives 2 × 2 = 4 bytes per frame.
            result.bytesPerFrame = result.channels * ((result.bitsPerSample + 7) / 8);
            if (result.channels <= 0 || result.sampleRate <= 0 || result.bytesPerFrame <= 0)
                return fail(error, "unusable sample format");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return fail(error, "samples before the format");
            result.dataOffset = body;
            // A size beyond the end (streams written before their length was known) means "to the end".
            result.dataSize = std::min<qint64>(size, image.size() - body);
            // Only whole frames are kept: with 4-byte frames, 903 bytes are cut to 900.
            result.dataSize -= result.dataSize % result.bytesPerFrame;
            if (info)
                *info = result;
            return true;
        }
        // Chunks are padded to an even length: a 7-byte chunk at offset 12 puts the next header at
        // 12 + 8 + 7 + 1 = 28.
        offset = body + size + (size & 1);
    }
    // Reached when no data chunk is found, including when a chunk's size points past the end.
    return fail(error, "no samples");
}
