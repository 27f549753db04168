#pragma once

#include "panels/PanelsInstall.h"
#include "platform/core/AppInfo.h"
#include "platform/image/ImageNamed.h"
#include "tests/support/ShellRegistrations.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QPixmap>
#include <QSizeF>
#include <QString>

namespace corvex::test {

// The kit's fixture: the panels' nibs registered, a screen of the width the test asks for.
class KitTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        installPanels();
    }

    static void useScreenWidth(qreal width) { AppInfo::instance().setScreenSize(QSizeF(width, 667)); }

    // installPanels() and the tests register into registries of the test's own.
    ShellRegistrations registrations;
};

// Whether a key shows the named picture (same pixels as the picture loaded by name).
inline bool showsPicture(const QPixmap& shown, const QString& name)
{
    const QImage expected = QPixmap::fromImage(imageNamed(name)).toImage().convertToFormat(QImage::Format_ARGB32);
    return !expected.isNull() && shown.toImage().convertToFormat(QImage::Format_ARGB32) == expected;
}

} // namespace corvex::test
