#include "platform/ui/CaptureDevice.h"

#include "platform/core/MultimediaModule.h"
#include "platform/core/StringTable.h"
#include "platform/ui/CameraModuleEntries.h"
#include "platform/ui/PictureCaptureInput.h"

#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A picture of the file at the path, read only when it is a regular file. A named pipe, a device
// or a socket would hold the read (a pipe until something writes to it, a device for ever), so
// the file is opened without waiting and looked at before anything is read from it.
QImage regularFilePicture(const QString& path, const char** problem)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        *problem = CaptureDevice::kNoPictureError;
        return {};
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        *problem = CaptureDevice::kNotAFileError;
        return {};
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        *problem = CaptureDevice::kNoPictureError;
        return {};
    }
    QImageReader reader(&file);
    const QImage picture = reader.read();
    if (picture.isNull())
        *problem = CaptureDevice::kNoPictureError;
    return picture;
}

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
        const char* problem = kNoPictureError;
        const QImage picture = m_picturePath.isEmpty() ? m_picture : regularFilePicture(m_picturePath, &problem);
        if (picture.isNull()) {
            setError(error, problem);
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
