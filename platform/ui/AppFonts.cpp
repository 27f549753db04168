#include "platform/ui/AppFonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

void AppFonts::install(QApplication& app)
{
    QFont font = app.font();
    // Emoji (in names and nicknames people type) come last: the faces before them draw every
    // letter and digit, and the colour emoji face only what none of them has.
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Noto Color Emoji")});
    app.setFont(font);
}

bool AppFonts::hasChineseFont()
{
    return !QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty();
}
