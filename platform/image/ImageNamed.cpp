#include "platform/image/ImageNamed.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

#include "platform/core/AppInfo.h"

namespace {

const QStringList& pictureTypes()
{
    static const QStringList types{QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("jpg")};
    return types;
}

QStringList candidates(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    QStringList files;
    if (pictureTypes().contains(suffix)) {
        const QString base = name.left(name.size() - suffix.size() - 1);
        files << base + QStringLiteral("@2x.") + suffix << name;
        // A picture named with ".png" may be drawn as an SVG of the same base name.
        if (suffix == QLatin1String("png"))
            files << base + QStringLiteral(".svg");
        return files;
    }
    files << name + QStringLiteral("@2x.png");
    for (const QString& type : pictureTypes())
        files << name + QLatin1Char('.') + type;
    return files;
}

QImage renderedSvg(const QString& path)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    const double scale = AppInfo::instance().screenScale();
    const QSize points = renderer.defaultSize();
    if (points.isEmpty())
        return {};
    QImage image((QSizeF(points) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace

QString imagePathForName(const QString& name)
{
    if (name.trimmed().isEmpty() || name.contains(QLatin1String("..")) || name.startsWith(QLatin1Char('/')))
        return {};
    const QString folder = AppInfo::instance().resourcesPath() + QStringLiteral("/images/");
    for (const QString& file : candidates(name)) {
        const QFileInfo info(folder + file);
        if (info.isFile())
            return info.filePath();
    }
    return {};
}

QImage imageNamed(const QString& name)
{
    const QString path = imagePathForName(name);
    if (path.isEmpty())
        return {};
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return renderedSvg(path);
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(QFileInfo(path).completeBaseName().endsWith(QLatin1String("@2x")) ? 2.0 : 1.0);
    return image;
}
