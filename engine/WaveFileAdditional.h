#pragma once

#include <QByteArray>
#include <QtGlobal>

// The WAV image both IR accessory kinds are fed: a 44-byte RIFF header, then unsigned 8-bit
// stereo frames at 44100 Hz (left byte, right byte; 128 is the zero level).

inline constexpr qsizetype kWavHeaderBytes = 44;
inline constexpr int kWavSampleRate = 44100;
inline constexpr int kWavBytesPerFrame = 2;

// Writes the header for dataBytes bytes of frames into out[0..43]. Sizes keep their low 32 bits.
void writeWavHeader(char* out, quint64 dataBytes);

// A new image: the header followed by a copy of the frames.
[[nodiscard]] QByteArray addWavHeader(const QByteArray& frames);

// The most frames an encoder may produce for one IR code: codes come from the server and from
// QR imports, so an absurd duration must not turn into a huge allocation. Configured in seconds.
[[nodiscard]] qint64 maxSignalFrames();
