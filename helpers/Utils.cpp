/*
 * Archives QVariants in the user defaults through QDataStream at a fixed stream version, and
 * forwards the app and device facts to CorvexUtils.
 */
#include "helpers/Utils.h"

#include "engine/CorvexUtils.h"
#include "platform/core/AppInfo.h"
#include "platform/core/UserDefaults.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>

namespace {

// storeArchiverData and fetchArchiverDataForKey set this same version, so stored values decode the
// way they were written.
constexpr auto kArchiveVersion = QDataStream::Qt_6_4;

} // namespace

void Utils::storeArchiverData(const QVariant& object, const QString& key)
{
    QByteArray archive;
    QDataStream out(&archive, QIODevice::WriteOnly);
    out.setVersion(kArchiveVersion);
    out << object;
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setData(archive, key);
    defaults.synchronize();
}

QVariant Utils::fetchArchiverDataForKey(const QString& key)
{
    const QByteArray archive = UserDefaults::standardUserDefaults().dataForKey(key);
    // A key with nothing stored gives empty bytes. An archived invalid value is still non-empty
    // bytes, and it decodes back to invalid below.
    if (archive.isEmpty())
        return {};
    QDataStream in(archive);
    in.setVersion(kArchiveVersion);
    QVariant object;
    in >> object;
    // A corrupt or truncated archive gives an invalid value rather than a half-read one.
    return in.status() == QDataStream::Ok ? object : QVariant();
}

QString Utils::appVersion()
{
    return CorvexUtils::appVersion();
}

QString Utils::appBuildVersion()
{
    return CorvexUtils::appBuildVersion();
}

QString Utils::appName()
{
    return CorvexUtils::appName();
}

QString Utils::trimString(const QString& text)
{
    return text.trimmed();
}

QImage Utils::loadFileFromCacheWithFileName(const QString& fileName)
{
    // A name with a directory part is refused because its QFileInfo file name differs ("a/b.png"
    // gives "b.png"). "." and ".." pass that test, so they are refused separately.
    if (fileName.isEmpty() || QFileInfo(fileName).fileName() != fileName || fileName == QLatin1String("..")
        || fileName == QLatin1String("."))
        return {};
    return QImage(QDir(AppInfo::instance().cachesPath()).filePath(fileName));
}

QString Utils::hardwareString()
{
    return CorvexUtils::hardwareString();
}

QString Utils::hardwareSimpleDescription()
{
    return CorvexUtils::hardwareSimpleDescription();
}
