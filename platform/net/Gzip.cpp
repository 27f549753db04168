/*
 * Wraps zlib: compress writes one gzip stream with a single deflate call into a buffer sized from
 * deflateBound, and inflate reads gzip or zlib data through a fixed chunk, stopping at a size
 * limit. A zlib failure gives an empty array from compress and no value from inflate.
 */
#include "platform/net/Gzip.h"

#include <zlib.h>

#include <limits>

namespace {

constexpr int kWindowBits = 15;
constexpr int kGzipHeader = 16;      // added to the window bits: write a gzip header
constexpr int kDetectHeader = 32;    // added to the window bits: read a gzip or zlib header
constexpr int kMemoryLevel = 8;
constexpr qsizetype kChunk = 16384;

Bytef* bytes(const QByteArray& data)
{
    return reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
}

} // namespace

QByteArray Gzip::compress(const QByteArray& data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kWindowBits + kGzipHeader, kMemoryLevel, Z_DEFAULT_STRATEGY)
        != Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))) + 32, Qt::Uninitialized);
    stream.next_in = bytes(data);
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    const auto produced = out.size() - qsizetype(stream.avail_out);
    deflateEnd(&stream);
    // The whole stream must finish in that one buffer; otherwise the result is empty.
    if (rc != Z_STREAM_END)
        return {};
    out.resize(produced);
    return out;
}

std::optional<QByteArray> Gzip::inflate(const QByteArray& coded)
{
    return inflate(coded, std::numeric_limits<qsizetype>::max(), nullptr);
}

std::optional<QByteArray> Gzip::inflate(const QByteArray& coded, qsizetype limit, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    // Empty input gives an empty array, not a failure.
    if (coded.isEmpty())
        return QByteArray();
    z_stream stream{};
    if (inflateInit2(&stream, kWindowBits + kDetectHeader) != Z_OK)
        return std::nullopt;
    stream.next_in = bytes(coded);
    stream.avail_in = uInt(coded.size());
    QByteArray out;
    char buffer[kChunk];
    int rc = Z_OK;
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = uInt(kChunk);
        rc = ::inflate(&stream, Z_NO_FLUSH);
        if (rc == Z_OK || rc == Z_STREAM_END) {
            const qsizetype produced = kChunk - qsizetype(stream.avail_out);
            // Written as a subtraction so the sum cannot overflow. Example: limit 100000 with
            // 90000 out leaves 10000, so a full 16384-byte chunk fails and sets tooLarge.
            if (produced > limit - out.size()) {
                if (tooLarge)
                    *tooLarge = true;
                rc = Z_BUF_ERROR;
                break;
            }
            out.append(buffer, produced);
        }
        if (rc == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            rc = Z_DATA_ERROR; // the stream ended before its end mark
    }
    inflateEnd(&stream);
    // A cut-off stream, corrupt data or a reached limit all give no value.
    if (rc != Z_STREAM_END)
        return std::nullopt;
    return out;
}
