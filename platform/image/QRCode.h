#pragma once

#include <QImage>
#include <QString>

#include <optional>

// QR codes in pictures: reading the text of the QR code a picture shows (a camera frame, a
// photo, a scan), and drawing one (sample pictures, fixtures). Other barcode kinds are not read.
// Safe from any thread.
class QRCode final {
public:
    // The text of the QR code found in the picture; nothing when there is none or it cannot be
    // read. The text is taken as UTF-8.
    [[nodiscard]] static std::optional<QString> read(const QImage& picture);
    // A black-on-white QR code of the text (UTF-8) about side pixels square, with a quiet zone;
    // a null image when the text does not fit a QR code.
    [[nodiscard]] static QImage image(const QString& text, int side);
};
