#include "tests/support/TestSupport.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace corvex::test {

QString grabPng(QWidget* widget, const QString& name)
{
#ifdef CORVEX_TEST_OUTPUT_DIR
    const QString dir = QStringLiteral(CORVEX_TEST_OUTPUT_DIR);
#else
    const QString dir = QDir::tempPath();
#endif
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    widget->grab().save(path, "PNG");
    return path;
}

} // namespace corvex::test
