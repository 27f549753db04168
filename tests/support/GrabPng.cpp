#include "tests/support/TestSupport.h"

#include <QDir>
#include <QPixmap>
#include <QSaveFile>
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
    // Written whole and then put in place: the offscreen and the X display runs of one test
    // write the same file at the same time, and a reader must never find it half written.
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly) && widget->grab().save(&out, "PNG"))
        out.commit();
    return path;
}

} // namespace corvex::test
