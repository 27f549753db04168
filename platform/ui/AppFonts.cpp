#include "platform/ui/AppFonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

void AppFonts::install(QApplication& app)
{
    QFont font = app.font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")});
    app.setFont(font);
}

bool AppFonts::hasChineseFont()
{
    return !QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty();
}
