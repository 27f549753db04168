// The app on a real desktop, as a user meets it: the real program and the stand-in server, on a
// virtual X display of this test's own, driven only by real X input (clicks, drags, the window
// manager's close request, signals) and read only from outside (the description of its window it
// writes, pictures of the screen, its data folder, the server's log, its exit status).
#include "tests/desktop/DesktopRoads.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace roads {

TEST_F(DesktopRoads, AFirstStartReachesTheHomeWithEachSampleRemoteOnceAndAKeySends)
{
    const QString root = freshDataRoot(QStringLiteral("first"));
    DesktopApp& app = startApp(root, QStringLiteral("first-start"));
    ASSERT_NO_FATAL_FAILURE(walkTheFirstStartToTheHome(app));
    EXPECT_EQ(storedRemotes(root), kSampleRemotes);
    const QList<ShownView> shown = app.views();
    for (const QString& remote : kSampleRemotes) {
        const QString name = remote.section(QLatin1Char('/'), 0, 0);
        EXPECT_EQ(std::count_if(shown.cbegin(), shown.cend(), hasText(name)), 1) << name.toStdString();
    }
    lookAt(QStringLiteral("first-start-home"));
    ASSERT_NO_FATAL_FAILURE(sendPowerOfTheTv(app, root));
    app.sendSignal(SIGTERM);
    EXPECT_EQ(app.waitForExit(kExitMs), 0) << "SIGTERM\n" << app.output().toStdString();
    if (!HasFailure() && s_preparedRoot.isEmpty()) {
        s_preparedRoot = s_suiteRoot->filePath(QStringLiteral("prepared"));
        EXPECT_TRUE(copyFolder(root, s_preparedRoot));
    }
}

TEST_F(DesktopRoads, ALaterStartSendsAKeyOpensTheHelpPageAndEndsOnSigint)
{
    const QString root = laterStartDataRoot(QStringLiteral("later"));
    ASSERT_FALSE(root.isEmpty());
    DesktopApp& app = startApp(root, QStringLiteral("later-start"));
    ASSERT_NO_FATAL_FAILURE(settleTheHome(app));
    EXPECT_FALSE(app.shows(isGuide));
    ASSERT_NO_FATAL_FAILURE(sendPowerOfTheTv(app, root, LeaveThePanel::ByEscape));

    // The web engine is loaded with the first web page, not before: a run of remote keys alone
    // never carries it.
    EXPECT_FALSE(app.maps(QStringLiteral("libQt6WebEngineCore"))) << "the web engine is loaded before any web page";

    // Escape closes the open drawer: the home slides back over it.
    const auto settings = app.waitFor(isHomeButton);
    ASSERT_TRUE(settings);
    ASSERT_TRUE(app.tap(*settings));
    ASSERT_TRUE(uncoveredDrawerRow(app, kHelp, isHomeButton)) << "the drawer does not open";
    ASSERT_TRUE(app.pressKey(QStringLiteral("Escape")));
    ASSERT_TRUE(app.waitFor([&](const ShownView& view) { return isHomeButton(view) && view.place == settings->place; }))
        << "Escape does not close the drawer";
    lookAt(QStringLiteral("later-start-drawer-closed-by-escape"));

    // The drawer's help page: a web page, made in answer to a click; the app lives on.
    ASSERT_TRUE(app.tap(*settings));
    const auto help = uncoveredDrawerRow(app, kHelp, isHomeButton);
    ASSERT_TRUE(help) << "the drawer does not open onto its help row";
    ASSERT_TRUE(app.tap(*help));
    // The first web page of the run starts the web engine: the window shows the app's own
    // screens all along, never a black or empty frame, until the page's text is on view.
    ASSERT_NO_FATAL_FAILURE(watchTheWindowUntilAPageShows(QStringLiteral("first-web-page"), app));
    ASSERT_TRUE(app.waitFor(hasClass(QStringLiteral("WebView")))) << "no help page";
    ASSERT_TRUE(s_server->waitForRequest(QStringLiteral("GET /help/"), app.progressWait())) << "the help page was not asked for";
    EXPECT_TRUE(app.maps(QStringLiteral("libcorvex_webengine.so"))) << "the page was not shown by the web engine module";
    QThread::sleep(5);
    ASSERT_TRUE(app.isRunning()) << "the app died on the help page\n" << app.output().toStdString();
    lookAt(QStringLiteral("later-start-help-page"));
    const auto back = app.waitForName(kLeftBarButton);
    ASSERT_TRUE(back) << "the help page has no way back";
    ASSERT_TRUE(app.tap(*back));
    // Back in the drawer, whose first row leads home.
    const auto homeRow = uncoveredDrawerRow(app, kHomeRow, hasClass(QStringLiteral("WebView")));
    ASSERT_TRUE(homeRow) << "back does not return to the drawer";
    ASSERT_TRUE(app.tap(*homeRow));
    ASSERT_TRUE(app.waitFor(isHomeButton));

    app.sendSignal(SIGINT);
    EXPECT_EQ(app.waitForExit(kExitMs), 0) << "SIGINT\n" << app.output().toStdString();
}

TEST_F(DesktopRoads, TheWindowsCloseButtonEndsTheAppWithStatusZeroAndEveryRemoteStays)
{
    const QString root = laterStartDataRoot(QStringLiteral("close"));
    ASSERT_FALSE(root.isEmpty());
    ASSERT_EQ(storedRemotes(root), kSampleRemotes);
    DesktopApp& app = startApp(root, QStringLiteral("close"));
    ASSERT_NO_FATAL_FAILURE(settleTheHome(app));
    ASSERT_TRUE(app.closeWindow()) << "no window to close";
    EXPECT_EQ(app.waitForExit(kExitMs), 0) << "the close button\n" << app.output().toStdString();

    DesktopApp& third = startApp(root, QStringLiteral("close-third-start"));
    ASSERT_NO_FATAL_FAILURE(settleTheHome(third));
    const QList<ShownView> shown = third.views();
    for (const QString& remote : kSampleRemotes) {
        const QString name = remote.section(QLatin1Char('/'), 0, 0);
        EXPECT_EQ(std::count_if(shown.cbegin(), shown.cend(), hasText(name)), 1) << name.toStdString();
    }
    EXPECT_EQ(storedRemotes(root), kSampleRemotes);
    third.sendSignal(SIGTERM);
    EXPECT_EQ(third.waitForExit(kExitMs), 0);
}

TEST_F(DesktopRoads, APushHandedOverAndAQrImportReachTheRunningApp)
{
    const QString root = laterStartDataRoot(QStringLiteral("push"));
    ASSERT_FALSE(root.isEmpty());
    const QString picture = QDir(QString::fromUtf8(kSourceDir)).filePath(QStringLiteral("resources/samples/qr-import-tv-and-ac.png"));
    DesktopApp& app = startApp(root, QStringLiteral("push"), {QStringLiteral("--qr-picture"), picture});
    ASSERT_NO_FATAL_FAILURE(settleTheHome(app));

    // A later start hands the push over to the running app and ends; its page is the stand-in's.
    QFile sample(QDir(QString::fromUtf8(kSourceDir)).filePath(QStringLiteral("server/data/push/message.json")));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QJsonObject push = QJsonDocument::fromJson(sample.readAll()).object();
    push.insert(QStringLiteral("content_id"), s_server->baseUrl() + QStringLiteral("/web/demo.html"));
    const QString pushFile = m_root.filePath(QStringLiteral("push.json"));
    QFile out(pushFile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(push).toJson());
    out.close();
    DesktopApp handOver(*s_display, configPath(), root, outputPath(QStringLiteral("push-hand-over.log")));
    ASSERT_TRUE(handOver.start({QStringLiteral("--push"), pushFile}));
    EXPECT_EQ(handOver.waitForExit(kExitMs), 0) << handOver.output().toStdString();
    ASSERT_TRUE(app.waitForText(kPushTitle)) << "the push did not reach the running app";
    lookAt(QStringLiteral("push-alert"));
    const auto go = app.waitForText(kPushGo);
    ASSERT_TRUE(go);
    ASSERT_TRUE(app.tap(*go));
    ASSERT_TRUE(app.waitFor(hasClass(QStringLiteral("WebView")))) << "no push page";
    ASSERT_TRUE(s_server->waitForRequest(QStringLiteral("GET /web/demo.html"), app.progressWait())) << "the push page was not loaded";
    lookAt(QStringLiteral("push-page"));
    const auto back = app.waitForName(kLeftBarButton);
    ASSERT_TRUE(back) << "the push page has no way back";
    ASSERT_TRUE(app.tap(*back));
    ASSERT_TRUE(app.waitUntilGone(hasClass(QStringLiteral("WebView")))) << "back does not leave the push page";

    // The QR button reads the picture given at the start: two remotes of the library come in.
    const auto scanner = app.waitForName(kRightBarButton);
    ASSERT_TRUE(scanner) << "no QR button on the home";
    ASSERT_TRUE(app.tap(*scanner));
    QStringList expected = kSampleRemotes + kImportedRemotes;
    expected.sort();
    QStringList stored = storedRemotes(root);
    ProgressWait imported = app.progressWait();
    while (stored != expected && imported.goesOn()) {
        QThread::msleep(100);
        stored = storedRemotes(root);
    }
    EXPECT_EQ(stored, expected) << imported.why().toStdString() << "\n" << app.output().toStdString();
    lookAt(QStringLiteral("qr-import"));

    // A later start given a QR text hands it over: the running app reads it on its home and
    // imports the remote it names.
    DesktopApp scan(*s_display, configPath(), root, outputPath(QStringLiteral("qr-hand-over.log")));
    ASSERT_TRUE(scan.start({QStringLiteral("--qr-text"), QStringLiteral("/irs/10233/书房电视")}));
    EXPECT_EQ(scan.waitForExit(kExitMs), 0) << scan.output().toStdString();
    EXPECT_TRUE(scan.output().contains(QStringLiteral("Handed over to the running app."))) << scan.output().toStdString();
    const auto handedOver = [&root] {
        const QStringList names = storedRemotes(root);
        return std::any_of(names.cbegin(), names.cend(), [](const QString& name) { return name.startsWith(QStringLiteral("书房电视/")); });
    };
    ProgressWait handedOverImported = app.progressWait();
    while (!handedOver() && handedOverImported.goesOn())
        QThread::msleep(100);
    EXPECT_TRUE(handedOver()) << "the handed-over QR text was not imported: " << handedOverImported.why().toStdString() << "\n"
                              << app.output().toStdString();
    lookAt(QStringLiteral("qr-hand-over"));
    app.sendSignal(SIGTERM);
    EXPECT_EQ(app.waitForExit(kExitMs), 0);
}

} // namespace roads
