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

void CaptureDevice::useCamera()
{
    m_own = Reading{};
}

void CaptureDevice::setMissing()
{
    m_own = Reading{};
    m_own.source = Source::Missing;
}

void CaptureDevice::usePicture(const QImage& picture)
{
    m_own = Reading{};
    m_own.source = Source::Picture;
    m_own.picture = picture;
}

void CaptureDevice::usePictureFile(const QString& path)
{
    m_own = Reading{};
    m_own.source = Source::Picture;
    m_own.picturePath = path;
}

void CaptureDevice::useText(const QString& text)
{
    m_own = Reading{};
    m_own.source = Source::Text;
    m_own.text = text;
}

void CaptureDevice::handOverText(const QString& text)
{
    Reading reading;
    reading.source = Source::Text;
    reading.text = text;
    m_handedOver = reading;
}

void CaptureDevice::handOverPictureFile(const QString& path)
{
    Reading reading;
    reading.source = Source::Picture;
    reading.picturePath = path;
    m_handedOver = reading;
}

std::unique_ptr<CaptureInput> CaptureDevice::makeInput(QString* error)
{
    // A handed-over code is read once: kept, it would be read again by every later scanner.
    if (m_handedOver) {
        const Reading handedOver = *m_handedOver;
        m_handedOver.reset();
        return inputFor(handedOver, error);
    }
    return inputFor(m_own, error);
}

std::unique_ptr<CaptureInput> CaptureDevice::inputFor(const Reading& reading, QString* error)
{
    switch (reading.source) {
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
        const QImage picture = reading.picturePath.isEmpty() ? reading.picture : regularFilePicture(reading.picturePath, &problem);
        if (picture.isNull()) {
            setError(error, problem);
            return nullptr;
        }
        return std::make_unique<PictureCaptureInput>(PictureCaptureInput::Content::Picture, picture, QString());
    }
    case Source::Text:
        return std::make_unique<PictureCaptureInput>(PictureCaptureInput::Content::Text, QImage(), reading.text);
    case Source::Missing:
        break;
    }
    setError(error, kNoCameraError);
    return nullptr;
}
