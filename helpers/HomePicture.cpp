/*
 * Keeps the splash advert record in a file. The record is turned into a map tagged with a class
 * key, that map is streamed as one QVariant at a fixed QDataStream version, and the bytes are
 * written to the archive path in a single write. unarchive reverses these steps, and initWithCoder
 * refuses anything not tagged as this class. encodeWithCoder and initWithCoder fix the stored
 * keys; archive and unarchive fix the file form.
 */
#include "helpers/HomePicture.h"

#include "helpers/HelpersLog.h"
#include "platform/core/AppInfo.h"
#include "platform/core/WholeFile.h"

#include <QDataStream>
#include <QDir>
#include <QFile>

#include <utility>

namespace {

constexpr auto kFileName = "HomePicture";
constexpr auto kClassName = "HomePicture";
constexpr auto kClassKey = "$class";
constexpr auto kPictureURLKey = "pictureURL";
constexpr auto kPictureLinkKey = "pictureLink";
// The keyed archives of the app's records share this stream form.
constexpr auto kArchiveVersion = QDataStream::Qt_6_4;

void encodeUrl(QVariantMap& archive, const QUrl& url, const char* key)
{
    // An absent address is not written, so it reads back absent.
    if (!url.isEmpty())
        archive.insert(QString::fromLatin1(key), url.toString());
}

QUrl decodeUrl(const QVariantMap& archive, const char* key)
{
    // A missing key gives an invalid QVariant whose text is empty, so the address comes back
    // empty, matching encodeUrl's skip.
    return QUrl(archive.value(QString::fromLatin1(key)).toString());
}

} // namespace

HomePicture::HomePicture(QUrl pictureURL, QUrl pictureLink)
    : m_pictureURL(std::move(pictureURL)), m_pictureLink(std::move(pictureLink))
{
}

QString HomePicture::Dir()
{
    return AppInfo::instance().documentsPath();
}

QString HomePicture::ArchiveURL()
{
    return QDir(Dir()).filePath(QString::fromLatin1(kFileName));
}

bool HomePicture::deleteFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return false;
    if (!file.remove()) {
        qCWarning(lcHelpers) << "could not remove the stored advert:" << file.errorString();
        return false;
    }
    return true;
}

QVariantMap HomePicture::encodeWithCoder() const
{
    QVariantMap archive;
    archive.insert(QString::fromLatin1(kClassKey), QString::fromLatin1(kClassName));
    encodeUrl(archive, m_pictureURL, kPictureURLKey);
    encodeUrl(archive, m_pictureLink, kPictureLinkKey);
    return archive;
}

std::optional<HomePicture> HomePicture::initWithCoder(const QVariant& archive)
{
    if (archive.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = archive.toMap();
    // The class tag keeps maps archived for other records from being read as a picture.
    if (map.value(QString::fromLatin1(kClassKey)).toString() != QLatin1String(kClassName))
        return std::nullopt;
    return HomePicture(decodeUrl(map, kPictureURLKey), decodeUrl(map, kPictureLinkKey));
}

bool HomePicture::archive() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kArchiveVersion);
    // The map is wrapped in a QVariant so unarchive can read a single value back with its type.
    out << QVariant(encodeWithCoder());
    // A full disk leaves the picture kept before as it was.
    return out.status() == QDataStream::Ok && WholeFile::write(ArchiveURL(), bytes).written();
}

std::optional<HomePicture> HomePicture::unarchive()
{
    QFile file(ArchiveURL());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream in(&file);
    in.setVersion(kArchiveVersion);
    QVariant archive;
    in >> archive;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return initWithCoder(archive);
}
