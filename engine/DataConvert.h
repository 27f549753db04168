#pragma once

#include <QByteArray>
#include <QString>

// The direct-drive accessory's encoder: every mark of an IR code string becomes a 19 kHz tone in
// opposite phase on the two channels, every space silence, in one WAV image.
class DataConvert final {
public:
    DataConvert() = delete;

    // The WAV image of a plain IR code string ("1,38000,342,171,..."). Fields are read leniently
    // (leading digits count, "342x" is 342). An empty result means the code was refused: fewer
    // than three fields, a carrier of 0 or less, durations that give no frame at all, or an image
    // longer than the configured bound. Numbers too large for 64 bits saturate.
    [[nodiscard]] static QByteArray dataConversion(const QString& code);
};
