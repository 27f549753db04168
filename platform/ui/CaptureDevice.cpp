#include "platform/ui/CaptureDevice.h"

#include "platform/core/MultimediaModule.h"
#include "platform/core/StringTable.h"
#include "platform/ui/CameraModuleEntries.h"
#include "platform/ui/PictureCaptureInput.h"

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
        // The camera is reached through the multimedia module: without it, as without a camera.
        const auto make = MultimediaModule::shared()->entry(CameraModuleEntries::kMakeCameraInput);
        std::unique_ptr<CaptureInput> camera(make ? make() : nullptr);
        if (!camera)
            setError(error, kNoCameraError);
        return camera;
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
