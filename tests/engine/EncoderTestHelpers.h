/*
 * Reads 8-bit stereo frames and little-endian integers out of encoder images, so tests can check
 * sample levels and header fields by byte offset. framesAt is built on frameAt. Callers must keep
 * every offset inside the data.
 */
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace corvex::test {

using Frame = std::pair<int, int>;

// Frame i of 8-bit stereo data starting at offset (left, right as unsigned levels).
inline Frame frameAt(const QByteArray& data, qsizetype offset, qsizetype i)
{
    return {static_cast<unsigned char>(data[offset + 2 * i]), static_cast<unsigned char>(data[offset + 2 * i + 1])};
}

// Collects count frames starting at frame first. For example, framesAt(d, 0, 2, 3) reads bytes 4
// through 9 as frames 2, 3 and 4, and a count of zero gives an empty vector.
inline std::vector<Frame> framesAt(const QByteArray& data, qsizetype offset, qsizetype first, qsizetype count)
{
    std::vector<Frame> frames;
    for (qsizetype i = first; i < first + count; ++i)
        frames.push_back(frameAt(data, offset, i));
    return frames;
}

// Builds the value from the highest byte down, so bytes 01 02 03 04 at the offset give 0x04030201.
inline quint32 le32(const QByteArray& data, qsizetype offset)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data[offset + i]);
    return value;
}

// Low byte first: bytes 34 12 give 0x1234.
inline quint16 le16(const QByteArray& data, qsizetype offset)
{
    return quint16(static_cast<unsigned char>(data[offset]) | (static_cast<unsigned char>(data[offset + 1]) << 8));
}

} // namespace corvex::test
