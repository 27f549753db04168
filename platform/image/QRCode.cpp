/*
 * Reads and draws QR codes with the ZXing library. read turns the picture into 8-bit grey and
 * hands ZXing a view of its rows, looking for QR codes only and trying rotated orientations too.
 * image asks ZXing's writer for a module matrix with a quiet zone and copies it into a greyscale
 * picture, one byte per pixel.
 */
#include "platform/image/QRCode.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <exception>

namespace {

constexpr int kQuietZone = 4; // modules of white around the code, as printed codes have

} // namespace

std::optional<QString> QRCode::read(const QImage& picture)
{
    if (picture.isNull())
        return std::nullopt;
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // QImage pads each row to a multiple of 4 bytes, so the stride is passed apart from the width:
    // a 101-pixel-wide picture has rows 104 bytes apart.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryRotate(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid() || result.format() != ZXing::BarcodeFormat::QRCode)
        return std::nullopt;
    return QString::fromStdString(result.text());
}

QImage QRCode::image(const QString& text, int side)
{
    // A zero or negative side gives a null image without asking ZXing.
    if (side <= 0)
        return {};
    try {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        writer.setEncoding(ZXing::CharacterSet::UTF8);
        writer.setMargin(kQuietZone);
        const ZXing::BitMatrix matrix = writer.encode(text.toStdWString(), side, side);
        QImage result(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
        for (int y = 0; y < matrix.height(); ++y) {
            uchar* line = result.scanLine(y);
            for (int x = 0; x < matrix.width(); ++x)
                line[x] = matrix.get(x, y) ? 0 : 255;
        }
        return result;
    } catch (const std::exception&) {
        // Too long for the largest QR code.
        return {};
    }
}
