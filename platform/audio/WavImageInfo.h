#pragma once

#include <QByteArray>
#include <QString>

// What the header of a PCM WAV image says: the sample format, where the samples are and how
// long they play. Only plain RIFF/WAVE PCM images are understood; anything else is refused
// with a short reason, so a player never guesses at the format of foreign data.
struct WavImageInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int bytesPerFrame = 0;
    qint64 dataOffset = 0;
    qint64 dataSize = 0;

    [[nodiscard]] double durationSeconds() const;
    [[nodiscard]] qint64 bytesPerSecond() const;
    // The sample bytes of the image this info was read from.
    [[nodiscard]] QByteArray samplesOf(const QByteArray& image) const;

    // Reads the header; on failure returns false and, when given, sets *error.
    static bool read(const QByteArray& image, WavImageInfo* info, QString* error = nullptr);
};
