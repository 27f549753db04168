/*
 * Gives the application its desktop entry name and, when the resource is found, a window icon
 * loaded from the app's SVG image.
 */
#include "platform/ui/DesktopIdentity.h"

#include "platform/core/AppInfo.h"

#include <QApplication>
#include <QIcon>

namespace DesktopIdentity {

QString iconPath()
{
    return AppInfo::instance().pathForResource(QStringLiteral("images/AppIcon60x60"), QStringLiteral("svg"));
}

void apply()
{
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntry));
    if (const QString icon = iconPath(); !icon.isEmpty())
        QApplication::setWindowIcon(QIcon(icon));
}

} // namespace DesktopIdentity
