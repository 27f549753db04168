/*
 * Stores a decoded picture as a fixed 48-byte header followed by its raw scanlines, in a file
 * whose name is a SHA-1 of the source's absolute path and the shown size. write brings the image
 * into one of the accepted formats, stamps the header from the source's current size and change
 * time, and hands header and pixels to WholeFile::write as one buffer. read rebuilds the same name
 * and accepts the file only when every header field agrees with the source as it is now and with
 * the layout a fresh QImage of that size and format has.
 */
#include "platform/image/DecodedPictureStore.h"

#include "platform/core/WholeFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstring>

namespace {

// The first eight bytes of every file; a file that starts otherwise is refused by read.
constexpr char kMagic[8] = {'C', 'V', 'X', 'P', 'I', 'X', '0', '1'};

// Host byte order: the files never leave the machine that wrote them.
struct Header {
    char magic[8];
    qint64 sourceSize;
    qint64 sourceChanged; // ms since the epoch
    qint32 width;
    qint32 height;
    qint32 format;
    qint32 bytesPerLine;
    qint64 dataBytes;
};
// 8 + 8 + 8 + 4 × 4 + 8 = 48: the four qint32 fields pair up, so dataBytes falls on an 8-byte
// boundary with no padding, and the assert holds the on-disk layout fixed.
static_assert(sizeof(Header) == 48);

// Formats held without a colour table, so the pixels alone give the picture back.
bool isPlainFormat(int format)
{
    // Any other format, such as one with a colour table, is converted by write and refused by
    // read, whatever the header says.
    switch (static_cast<QImage::Format>(format)) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB16:
    case QImage::Format_RGB888:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_Grayscale8:
        return true;
    default:
        return false;
    }
}

qint64 changedMs(const QFileInfo& source)
{
    return source.lastModified().toMSecsSinceEpoch();
}

} // namespace

DecodedPictureStore::DecodedPictureStore(QString folder) : m_folder(std::move(folder))
{
}

QString DecodedPictureStore::filePath(const QFileInfo& source, const QSize& pixels) const
{
    // For example "/res/a.png|375x667"; each size of one source gets its own 40-character hex
    // name.
    const QByteArray key = QStringLiteral("%1|%2x%3").arg(source.absoluteFilePath()).arg(pixels.width()).arg(pixels.height()).toUtf8();
    const QByteArray name = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex();
    return m_folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".pixels");
}

QImage DecodedPictureStore::read(const QFileInfo& source, const QSize& pixels) const
{
    if (pixels.isEmpty() || !source.isFile())
        return {};
    QFile file(filePath(source, pixels));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Header header{};
    if (file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header))
        return {};
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.sourceSize != source.size()
        || header.sourceChanged != changedMs(source) || header.width != pixels.width() || header.height != pixels.height()
        || !isPlainFormat(header.format))
        return {};
    // A fresh image gives the row stride and byte count the file must match, so a file laid out
    // another way is refused before its pixels are copied.
    QImage image(pixels, static_cast<QImage::Format>(header.format));
    // Example: 375 × 667 in RGB32 needs bytesPerLine 1500, dataBytes 1000500 and a file of 1000548
    // bytes; a shorter or longer file is refused.
    if (image.isNull() || header.bytesPerLine != image.bytesPerLine() || header.dataBytes != image.sizeInBytes()
        || file.size() != qint64(sizeof header) + header.dataBytes)
        return {};
    // The pixels go straight into the image's own buffer, with no copy in between.
    if (file.read(reinterpret_cast<char*>(image.bits()), header.dataBytes) != header.dataBytes)
        return {};
    return image;
}

bool DecodedPictureStore::write(const QFileInfo& source, const QImage& image) const
{
    if (image.isNull() || !source.isFile())
        return false;
    QImage plain = image;
    // Kept in a 32-bit format, premultiplied when there is alpha, so that read accepts it.
    if (!isPlainFormat(plain.format()))
        plain = plain.convertToFormat(plain.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.sourceSize = source.size();
    header.sourceChanged = changedMs(source);
    header.width = plain.width();
    header.height = plain.height();
    header.format = plain.format();
    // The file is named by the image's own size, so read finds it only when asked for exactly that
    // size.
    header.bytesPerLine = int(plain.bytesPerLine());
    header.dataBytes = plain.sizeInBytes();
    QByteArray bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(plain.constBits()), header.dataBytes);
    // Written whole, so a reader never sees half a file, and a full disk leaves the old one.
    return WholeFile::write(filePath(source, plain.size()), bytes).written();
}
