/*
 * Derives fonts from the application's default, with a whole-pixel size and explicit boldness; a
 * requested family goes first only when installed.
 */
#include "platform/ui/Font.h"

#include <QApplication>
#include <QFontDatabase>

#include <cmath>

QFont systemFont(qreal size)
{
    QFont font = QApplication::font();
    // Sizes below 0.5 round to 0; the floor keeps one pixel.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setBold(false);
    return font;
}

QFont boldSystemFont(qreal size)
{
    QFont font = systemFont(size);
    font.setBold(true);
    return font;
}

QFont fontWithName(const QString& family, qreal size)
{
    QFont font = systemFont(size);
    if (QFontDatabase::hasFamily(family)) {
        QStringList families = font.families();
        families.prepend(family);
        font.setFamilies(families);
    }
    return font;
}
