#include "engine/Zappomaticus.h"

#include "engine/FSKConfig.h"
#include "engine/WaveFileAdditional.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using Modem = FSKConfig::FSKModems;

constexpr qint64 kLeadInSamples = 1560;      // about 35 ms of the low tone wakes the accessory
constexpr qint64 kClosingSpaceSamples = 400; // the burst always ends on this much low tone at least
constexpr double kSampleRate = kWavSampleRate;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kAmplitude = 127.0;
constexpr double kZeroLevel = 128.0;
// Segments restart at phase 0, so their first samples are always the same: precompute them.
constexpr qint64 kCachedSamples = 4096;
// Largest magnitude a double can have and still convert to a signed 64-bit count.
constexpr double kInt64Bound = 9223372036854775808.0;

// A decimal number that fills the whole field.
bool parseNumber(const char* begin, const char* end, double* value)
{
    const char* const start = begin;
    if (begin < end && *begin == '+')
        ++begin;
    if (begin == end || *begin == '+' || (begin != start && *begin == '-'))
        return false; // one sign at most
    const auto [stop, error] = std::from_chars(begin, end, *value);
    return error == std::errc() && stop == end;
}

unsigned char toneLevel(Modem modem, qint64 i)
{
    const double tone = FSKConfig::rawValue(modem);
    return static_cast<unsigned char>(int(std::sin(tone * ((double(i) / kSampleRate) * kTwoPi)) * kAmplitude + kZeroLevel));
}

using ToneCache = std::array<char, 2 * kCachedSamples>;

const ToneCache& cachedTone(Modem modem)
{
    static const auto makeCache = [](Modem m) {
        ToneCache bytes{};
        for (qint64 i = 0; i < kCachedSamples; ++i) {
            const unsigned char left = toneLevel(m, i);
            bytes[size_t(2 * i)] = char(left);
            bytes[size_t(2 * i + 1)] = char(256 - left);
        }
        return bytes;
    };
    static const ToneCache low = makeCache(Modem::Low);
    static const ToneCache high = makeCache(Modem::High);
    return modem == Modem::Low ? low : high;
}

void writeTone(char* out, Modem modem, qint64 samples)
{
    const qint64 cached = std::min(samples, kCachedSamples);
    std::memcpy(out, cachedTone(modem).data(), size_t(2 * cached));
    for (qint64 i = cached; i < samples; ++i) {
        const unsigned char left = toneLevel(modem, i);
        out[2 * i] = char(left);
        out[2 * i + 1] = char(256 - left);
    }
}

Modem modemOfSegment(size_t j)
{
    return j % 2 == 0 ? Modem::Low : Modem::High;
}

} // namespace

QByteArray dataWithFSK(const QString& code)
{
    const QByteArray text = code.toLatin1();
    const char* const begin = text.constData();
    const char* const end = begin + text.size();
    const qint64 limit = maxSignalFrames();

    // Sample counts: the lead-in, then one per duration (mark, space, mark ...).
    std::vector<qint64> counts{kLeadInSamples};
    counts.reserve(size_t(text.size() / 2 + 3));
    double carrier = 0.0;
    int field = 0;
    for (const char* start = begin;; ++field) {
        const char* stop = static_cast<const char*>(std::memchr(start, ',', size_t(end - start)));
        if (!stop)
            stop = end;
        if (field >= 1) {
            double number = 0.0;
            if (!parseNumber(start, stop, &number))
                return {};
            if (field == 1) {
                if (!std::isfinite(number) || number <= 0.0)
                    return {};
                carrier = number;
            } else {
                const double samples = std::round(number * kSampleRate / carrier);
                if (!std::isfinite(samples) || std::fabs(samples) >= kInt64Bound)
                    return {};
                // Far beyond the bound: refused here, so the sums below cannot overflow.
                if (std::fabs(samples) > double(limit) + kLeadInSamples)
                    return {};
                counts.push_back(qint64(samples));
            }
        }
        if (stop == end)
            break;
        start = stop + 1;
    }
    if (field < 2)
        return {};

    // Close on a long space: after a final mark add one, else lengthen a short final space.
    if (counts.size() % 2 == 0)
        counts.push_back(kClosingSpaceSamples);
    else if (counts.back() < kClosingSpaceSamples)
        counts.back() = kClosingSpaceSamples;

    // Every stretch is whole cycles of its tone; what is cut off or added is carried into the next.
    qint64 carry = 0;
    qint64 total = 0;
    for (size_t j = 0; j < counts.size(); ++j) {
        const Modem modem = modemOfSegment(j);
        const qint64 perCycle = FSKConfig::samplesPerCycle(modem);
        const qint64 threshold = modem == Modem::Low ? 2 : 1;
        const qint64 samples = counts[j] + carry;
        qint64 remainder = samples % perCycle;
        if (remainder > threshold)
            remainder -= perCycle;
        const qint64 emitted = samples - remainder;
        if (emitted < 0)
            return {};
        counts[j] = emitted;
        carry = remainder;
        total += emitted;
        if (total > limit)
            return {};
    }

    QByteArray frames(qsizetype(kWavBytesPerFrame * total), Qt::Uninitialized);
    char* out = frames.data();
    for (size_t j = 0; j < counts.size(); ++j) {
        writeTone(out, modemOfSegment(j), counts[j]);
        out += kWavBytesPerFrame * counts[j];
    }
    return frames;
}
