// One QApplication for the whole test binary, on the offscreen platform unless told otherwise.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <ctime>

#include "platform/AppFonts.h"
#include "tests/support/TestSupport.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Dates are checked in a zone far from the server's (UTC+8), so zone mistakes show. CTest's
    // discovered tests keep only the first entry of the environment list, so set it here too.
    if (qEnvironmentVariableIsEmpty("TZ")) {
        qputenv("TZ", "America/New_York");
        tzset();
    }
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // A private runtime folder keeps parallel test processes apart and Qt quiet.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid()) {
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    corvex::test::runBeforeApplication();
    QApplication app(argc, argv);
    AppFonts::install(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
