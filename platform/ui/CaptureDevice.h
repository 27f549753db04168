#pragma once

#include "platform/core/Seam.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

class CaptureInput;

// The default video device, as the scanner asks for it: the machine's first camera, or a
// stand-in that shows a picture (a file or an image) or reads a given text. The entry point
// chooses the stand-in from the command line; tests install one through the seam and can make
// the camera missing. A code handed over from outside (a later start's) is read by the next
// input made, once; every input after it is the device's own source again. Main thread only.
class CaptureDevice final {
public:
    // Shown when there is no camera to read from.
    static constexpr auto kNoCameraError = "无法使用相机：没有找到可用的摄像头";
    static constexpr auto kNoPictureError = "无法读取图片";
    // Shown for a picture path that names no regular file (a pipe, a device, a folder): it is
    // not read at all, so nothing waits on it.
    static constexpr auto kNotAFileError = "无法读取图片：这不是一个普通的图片文件";

    enum class Source { Camera, Picture, Text, Missing };

    [[nodiscard]] static CaptureDevice& instance();
    [[nodiscard]] static corvex::Seam<CaptureDevice>& seam();

    // An input for the device; null with the reason in *error (when given) when there is none.
    // A handed-over code is taken by this call, whether or not it gives an input.
    [[nodiscard]] std::unique_ptr<CaptureInput> makeInput(QString* error);

    void useCamera();
    void usePicture(const QImage& picture);
    // A picture file read when the input is made; an unreadable file, or a path that names no
    // regular file, gives the input error.
    void usePictureFile(const QString& path);
    void useText(const QString& text);
    void setMissing();
    // The device's own source, whatever waits handed over.
    [[nodiscard]] Source source() const { return m_own.source; }

    // A text or a picture file for the next input only; one handed over before and not read
    // yet is replaced.
    void handOverText(const QString& text);
    void handOverPictureFile(const QString& path);
    // Forgets a handed-over code no input has read (its scanner went before reading).
    void dropHandOver() { m_handedOver.reset(); }
    [[nodiscard]] bool hasHandOver() const { return m_handedOver.has_value(); }

private:
    // What an input reads.
    struct Reading {
        Source source = Source::Camera;
        QImage picture;
        QString picturePath;
        QString text;
    };

    [[nodiscard]] static std::unique_ptr<CaptureInput> inputFor(const Reading& reading, QString* error);

    Reading m_own;
    std::optional<Reading> m_handedOver;
};
