#include "platform/ui/CaptureDevice.h"

#include "platform/core/StringTable.h"
#include "platform/ui/CameraCaptureInput.h"
#include "platform/ui/PictureCaptureInput.h"

#include <QCameraDevice>
#include <QMediaDevices>

namespace {

void setError(QString* error, const char* text)
{
    if (error)
        *error = localizedString(QString::fromUtf8(text));
}

} // namespace

corvex::Seam<CaptureDevice>& CaptureDevice::seam()
{
    static corvex::Seam<CaptureDevice> instance([] { return std::make_shared<CaptureDevice>(); });
    return instance;
}

CaptureDevice& CaptureDevice::instance()
{
    return *seam().get();
}

void CaptureDevice::usePicture(const QImage& picture)
{
    m_source = Source::Picture;
    m_picture = picture;
    m_picturePath.clear();
}

void CaptureDevice::usePictureFile(const QString& path)
{
    m_source = Source::Picture;
    m_picture = QImage();
    m_picturePath = path;
}

void CaptureDevice::useText(const QString& text)
{
    m_source = Source::Text;
    m_text = text;
}

std::unique_ptr<CaptureInput> CaptureDevice::makeInput(QString* error) const
{
    switch (m_source) {
    case Source::Camera: {
        const QCameraDevice camera = QMediaDevices::defaultVideoInput();
        if (camera.isNull()) {
            setError(error, kNoCameraError);
            return nullptr;
        }
        return std::make_unique<CameraCaptureInput>(camera);
    }
    case Source::Picture: {
        const QImage picture = m_picturePath.isEmpty() ? m_picture : QImage(m_picturePath);
        if (picture.isNull()) {
            setError(error, kNoPictureError);
            return nullptr;
        }
        return std::make_unique<PictureCaptureInput>(PictureCaptureInput::Content::Picture, picture, QString());
    }
    case Source::Text:
        return std::make_unique<PictureCaptureInput>(PictureCaptureInput::Content::Text, QImage(), m_text);
    case Source::Missing:
        break;
    }
    setError(error, kNoCameraError);
    return nullptr;
}
