/*
 * Saves pictures as JPEG files in an album folder. The default album, made once by the seam, is a
 * folder named after the app inside the writable Pictures location, or an empty path when there is
 * none, which leaves it unavailable. saveImage checks the folder, picks an unused name, encodes in
 * memory, then writes through WholeFile.
 */
#include "platform/image/PhotoAlbum.h"

#include "platform/core/AppInfo.h"
#include "platform/core/WholeFile.h"
#include "platform/image/ImageLog.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

namespace {

constexpr auto kFallbackFolderName = "Corvex";
constexpr auto kFilePattern = "IMG_%1_%2.jpg";

// A display name can hold characters a folder name cannot.
QString folderName()
{
    QString name = AppInfo::instance().displayName().trimmed();
    // Slashes become underscores so "A/B" gives one folder "A_B"; an empty name, "." or ".." would
    // point at Pictures or its parent, hence the fallback.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QString::fromLatin1(kFallbackFolderName);
    return name;
}

} // namespace

PhotoAlbum::PhotoAlbum(QString folder)
    : m_folder(std::move(folder))
{
}

corvex::Seam<PhotoAlbum>& PhotoAlbum::seam()
{
    static corvex::Seam<PhotoAlbum> seam([] {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        return std::make_shared<PhotoAlbum>(pictures.isEmpty() ? QString() : pictures + QLatin1Char('/') + folderName());
    });
    return seam;
}

PhotoAlbum& PhotoAlbum::instance()
{
    return *seam().get();
}

bool PhotoAlbum::isAvailable() const
{
    // mkpath runs on every check, so a removed folder is made again on the next save.
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return false;
    return QFileInfo(m_folder).isWritable();
}

QString PhotoAlbum::saveImage(const QImage& image, bool* diskFull) const
{
    if (diskFull)
        *diskFull = false;
    if (image.isNull() || !isAvailable())
        return {};
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path;
    // Counting from 0 takes the first free name: two saves within one second give
    // IMG_<stamp>_0.jpg, then IMG_<stamp>_1.jpg.
    for (int n = 0;; ++n) {
        path = QDir(m_folder).filePath(QString::fromLatin1(kFilePattern).arg(stamp).arg(n));
        if (!QFileInfo::exists(path))
            break;
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    // JPEG holds no alpha, so the picture is made opaque first; a failed encode returns before any
    // file exists.
    if (!buffer.open(QIODevice::WriteOnly) || !image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", kJpegQuality))
        return {};
    // A photo for the user to open elsewhere: readable as the user's other files are.
    if (const WholeFile::Result result = WholeFile::write(path, jpeg, WholeFile::Readers::AsBefore); !result.written()) {
        qCWarning(lcPlatformImage, "The photo could not be saved to %s: %s", qPrintable(path), qPrintable(result.error));
        if (diskFull)
            *diskFull = result.diskFull();
        return {};
    }
    return path;
}
