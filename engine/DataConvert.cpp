#include "engine/DataConvert.h"

#include "engine/WaveFileAdditional.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr double kMicrosecondsPerSecond = 1000000.0;
constexpr double kFramesPerMicrosecond = 0.0441;
constexpr double kFramesPerToneCycle = 2.3210526315789473; // 44100 / 19000
// 2 pi as the accessory's reference encoder has it: rounded to single precision, then widened.
constexpr double kTwoPiSingle = 6.2831854820251465;
constexpr double kToneAmplitude = 127.0;
constexpr unsigned char kZeroLevel = 128;
// Durations beyond this many microseconds (about 31 years) are refused before any conversion.
constexpr double kLongestDurationMicroseconds = 1e15;
// Marks restart at phase 0, so their first frames are always the same: precompute them once.
constexpr qsizetype kCachedMarkFrames = 4096;

// The platform's lenient integer reading: blanks skipped, an optional sign, the digits up to the
// first other character, 0 without digits; saturates instead of overflowing.
qint64 leadingInteger(const char* begin, const char* end)
{
    const char* p = begin;
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v'))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    constexpr quint64 kLimit = quint64(std::numeric_limits<qint64>::max());
    quint64 value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        const quint64 digit = quint64(*p - '0');
        // Checked before the step, so a long run of digits can never wrap around.
        if (value > (kLimit - digit) / 10) {
            value = kLimit;
            break;
        }
        value = value * 10 + digit;
    }
    return negative ? -qint64(value) : qint64(value);
}

// Nearest integer with ties to even, whatever the floating-point unit's current mode.
float roundHalfToEven(float x)
{
    const float lower = std::floor(x);
    const float fraction = x - lower;
    if (fraction > 0.5f)
        return lower + 1.0f;
    if (fraction < 0.5f)
        return lower;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

// Frames of one duration in carrier cycles; false when the duration is absurdly long.
bool framesOfDuration(qint64 cycles, quint64 carrier, quint64* frames)
{
    const double microseconds = double(cycles) * kMicrosecondsPerSecond / double(carrier);
    if (!(microseconds < kLongestDurationMicroseconds))
        return false;
    const quint64 wholeMicroseconds = microseconds > 0.0 ? quint64(microseconds) : 0;
    const float product = float(std::fabs(double(wholeMicroseconds) * kFramesPerMicrosecond));
    *frames = quint64(roundHalfToEven(product));
    return true;
}

// Left level of frame k of a mark (the right one mirrors it around the zero level).
unsigned char markLevel(qint64 k)
{
    const double x = double(k) / kFramesPerToneCycle;
    const double phase = x - std::trunc(x);
    const double v = std::round(std::sin(phase * kTwoPiSingle) * kToneAmplitude);
    return static_cast<unsigned char>(int(kZeroLevel) + int(v));
}

const std::array<char, 2 * kCachedMarkFrames>& cachedMarkFrames()
{
    static const auto frames = [] {
        std::array<char, 2 * kCachedMarkFrames> bytes{};
        for (qsizetype k = 0; k < kCachedMarkFrames; ++k) {
            const unsigned char left = markLevel(k);
            bytes[size_t(2 * k)] = char(left);
            bytes[size_t(2 * k + 1)] = char(256 - left);
        }
        return bytes;
    }();
    return frames;
}

void writeMark(char* out, quint64 frames)
{
    const quint64 cached = std::min<quint64>(frames, kCachedMarkFrames);
    std::memcpy(out, cachedMarkFrames().data(), size_t(2 * cached));
    for (quint64 k = cached; k < frames; ++k) {
        const unsigned char left = markLevel(qint64(k));
        out[2 * k] = char(left);
        out[2 * k + 1] = char(256 - left);
    }
}

} // namespace

QByteArray DataConvert::dataConversion(const QString& code)
{
    const QByteArray text = code.toLatin1();
    const char* const begin = text.constData();
    const char* const end = begin + text.size();

    // Fields: 1 is unused, 2 the carrier, 3.. the durations (mark, space, mark ...).
    quint64 carrier = 0;
    std::vector<quint64> frames;
    frames.reserve(size_t(text.size() / 2 + 2));
    int field = 0;
    for (const char* start = begin;; ++field) {
        const char* stop = static_cast<const char*>(std::memchr(start, ',', size_t(end - start)));
        if (!stop)
            stop = end;
        if (field == 1) {
            const qint64 value = leadingInteger(start, stop);
            if (value <= 0)
                return {};
            carrier = quint64(value);
        } else if (field >= 2) {
            quint64 count = 0;
            if (!framesOfDuration(leadingInteger(start, stop), carrier, &count))
                return {};
            frames.push_back(count);
        }
        if (stop == end)
            break;
        start = stop + 1;
    }
    if (field < 2)
        return {};
    // The burst always ends with a space: a final mark is followed by a space as long as itself.
    if (frames.size() % 2 != 0)
        frames.push_back(frames.back());

    const quint64 limit = quint64(maxSignalFrames());
    quint64 total = 0;
    for (quint64 count : frames) {
        total += count;
        if (total > limit)
            return {};
    }
    // Durations that give no frame at all would leave a header-only image that plays as nothing.
    if (total == 0)
        return {};

    QByteArray image(kWavHeaderBytes + qsizetype(kWavBytesPerFrame * total), Qt::Uninitialized);
    char* out = image.data();
    writeWavHeader(out, kWavBytesPerFrame * total);
    out += kWavHeaderBytes;
    for (size_t i = 0; i < frames.size(); i += 2) {
        writeMark(out, frames[i]);
        out += kWavBytesPerFrame * frames[i];
        std::memset(out, kZeroLevel, size_t(kWavBytesPerFrame * frames[i + 1]));
        out += kWavBytesPerFrame * frames[i + 1];
    }
    return image;
}
