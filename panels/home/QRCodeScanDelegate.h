#pragma once

#include <QString>

#include <optional>

// What the QR scanner hands its delegate. Both operations are optional: a delegate answers
// whether it implements each, and the scanner falls back to its own behaviour for one it does
// not. scanDidSuccess is called on the scanner's serial queue, not on the main thread.
class QRCodeScanDelegate {
public:
    virtual ~QRCodeScanDelegate() = default;

    [[nodiscard]] virtual bool implementsScanDidSuccess() const { return false; }
    [[nodiscard]] virtual bool implementsScanDidCancel() const { return false; }
    // The text of the QR code read.
    virtual void scanDidSuccess(const QString& /*text*/) {}
    // The user left the scanner (no error), or the camera could not be used (its error text).
    virtual void scanDidCancel(const std::optional<QString>& /*error*/) {}
};
