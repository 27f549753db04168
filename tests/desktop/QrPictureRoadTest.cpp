// QR pictures on a real desktop: one that is no picture file (a named pipe nothing writes to,
// given at the start), which the scanner refuses at once with its message while the app goes
// on (reading it would hold the app until something wrote to the pipe); and one handed over by
// a later start, which is read once: the home's QR button afterwards reads what the first start
// was given.
#include "tests/desktop/DesktopRoads.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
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

// The first start is given a QR text; a second start hands a picture of two remotes over. The
// running app imports those two once; the QR button then reads the first start's text (its
// remote comes in) and not the handed-over picture again (no third copy of 客厅电视).
TEST_F(DesktopRoads, AHandedOverQrPictureIsReadOnceAndTheQrButtonReadsItsOwnSource)
{
    const QString root = laterStartDataRoot(QStringLiteral("qr-once"));
    ASSERT_FALSE(root.isEmpty());
    const QString study = QStringLiteral("书房电视");
    DesktopApp& app = startApp(root, QStringLiteral("qr-once"), {QStringLiteral("--qr-text"), QStringLiteral("/irs/10233/") + study});
    ASSERT_NO_FATAL_FAILURE(settleTheHome(app));

    const QString picture = QDir(QString::fromUtf8(kSourceDir)).filePath(QStringLiteral("resources/samples/qr-import-tv-and-ac.png"));
    DesktopApp handOver(*s_display, configPath(), root, outputPath(QStringLiteral("qr-once-hand-over.log")));
    ASSERT_TRUE(handOver.start({QStringLiteral("--qr-picture"), picture}));
    EXPECT_EQ(handOver.waitForExit(kExitMs), 0) << handOver.output().toStdString();
    EXPECT_TRUE(handOver.output().contains(QStringLiteral("Handed over to the running app."))) << handOver.output().toStdString();
    QStringList expected = kSampleRemotes + kImportedRemotes;
    expected.sort();
    QStringList stored = storedRemotes(root);
    ProgressWait imported = app.progressWait();
    while (stored != expected && imported.goesOn()) {
        QThread::msleep(100);
        stored = storedRemotes(root);
    }
    ASSERT_EQ(stored, expected) << "the handed-over picture was not imported: " << imported.why().toStdString() << "\n"
                                << app.output().toStdString();
    lookAt(QStringLiteral("qr-once-handed-over"));

    // Back on the home, the QR button: the scanner reads the text the first start was given.
    ASSERT_TRUE(app.waitFor(isHomeButton)) << "the import did not lead back home";
    const auto scanner = app.waitForName(kRightBarButton);
    ASSERT_TRUE(scanner) << "no QR button on the home";
    ASSERT_TRUE(app.tap(*scanner));
    const auto studyStored = [&root, &study] {
        const QStringList names = storedRemotes(root);
        return std::any_of(names.cbegin(), names.cend(), [&study](const QString& name) { return name.startsWith(study + QLatin1Char('/')); });
    };
    ProgressWait own = app.progressWait();
    while (!studyStored() && own.goesOn())
        QThread::msleep(100);
    stored = storedRemotes(root);
    EXPECT_TRUE(studyStored()) << "the QR button did not read the first start's text: " << own.why().toStdString() << "\n"
                               << stored.join(QLatin1Char(',')).toStdString();
    for (const QString& remote : kImportedRemotes)
        EXPECT_EQ(stored.count(remote), 2) << remote.toStdString() << ": the handed-over picture was read again";
    lookAt(QStringLiteral("qr-once-own-source"));
    app.sendSignal(SIGTERM);
    EXPECT_EQ(app.waitForExit(kExitMs), 0) << app.output().toStdString();
}

} // namespace roads
