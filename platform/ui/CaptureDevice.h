#pragma once

#include "platform/core/Seam.h"

#include <QImage>
#include <QString>

#include <memory>

class CaptureInput;

// The default video device, as the scanner asks for it: the machine's first camera, or a
// stand-in that shows a picture (a file or an image) or reads a given text. The entry point
// chooses the stand-in from the command line; tests install one through the seam and can make
// the camera missing. Main thread only.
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
    [[nodiscard]] std::unique_ptr<CaptureInput> makeInput(QString* error) const;

    void useCamera() { m_source = Source::Camera; }
    void usePicture(const QImage& picture);
    // A picture file read when the input is made; an unreadable file, or a path that names no
    // regular file, gives the input error.
    void usePictureFile(const QString& path);
    void useText(const QString& text);
    void setMissing() { m_source = Source::Missing; }
    [[nodiscard]] Source source() const { return m_source; }

private:
    Source m_source = Source::Camera;
    QImage m_picture;
    QString m_picturePath;
    QString m_text;
};
