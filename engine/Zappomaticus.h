#pragma once

#include <QByteArray>
#include <QString>

// The FSK accessory's encoder: a plain IR code string ("1,38000,342,171,...") becomes stretches
// of whole cycles of two tones, 14700 Hz for marks and 11025 Hz for spaces, after an 11025 Hz
// lead-in and before a closing space of at least 400 samples. The result is 8-bit stereo frames
// at 44100 Hz without a header (see addWavHeader).
//
// Empty data means the code was refused: fewer than three fields, a carrier or duration that is
// not a number in its whole length, a carrier of 0 or less, a negative stretch, or an image
// longer than the configured bound. Valid codes never give empty data.
[[nodiscard]] QByteArray dataWithFSK(const QString& code);
