// A QR picture on a real desktop that is no picture file: a named pipe nothing writes to, given at
// the start. The scanner refuses it at once with its message, and the app goes on; reading it
// would hold the app until something wrote to the pipe.
#include "tests/desktop/DesktopRoads.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace roads {

TEST_F(DesktopRoads, AQrPictureThatIsAPipeIsRefusedAtOnceAndTheAppGoesOn)
{
    const QString root = laterStartDataRoot(QStringLiteral("pipe"));
    ASSERT_FALSE(root.isEmpty());
    const QString pipe = m_root.filePath(QStringLiteral("qr-pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    DesktopApp& app = startApp(root, QStringLiteral("pipe"), {QStringLiteral("--qr-picture"), pipe});
    ASSERT_NO_FATAL_FAILURE(settleTheHome(app));

    const auto scanner = app.waitForName(kRightBarButton);
    ASSERT_TRUE(scanner) << "no QR button on the home";
    ASSERT_TRUE(app.tap(*scanner));
    ASSERT_TRUE(app.waitForText(QStringLiteral("无法读取图片：这不是一个普通的图片文件")))
        << "the scanner did not refuse the pipe\n" << app.output().toStdString();
    lookAt(QStringLiteral("qr-pipe-refused"));
    // The app still answers: the scanner's back button leads home.
    const auto back = app.waitForName(kLeftBarButton);
    ASSERT_TRUE(back) << "the scanner has no way back";
    ASSERT_TRUE(app.tap(*back));
    ASSERT_TRUE(app.waitFor(isHomeButton)) << "the app does not answer after the pipe\n" << app.output().toStdString();
    app.sendSignal(SIGTERM);
    EXPECT_EQ(app.waitForExit(kExitMs), 0) << app.output().toStdString();
}

} // namespace roads
