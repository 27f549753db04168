// Entry point: reads the configuration, prepares the platform and opens the phone-sized window.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <memory>

#include <unistd.h>

#include "app/AppConfigure.h"
#include "app/NavigationBarFixedHeight.h"
#include "app/ScrollViewPanGestureEvent.h"
#include "engine/CXHostSettings.h"
#include "panels/PanelsInstall.h"
#include "platform/ui/AppFonts.h"
#include "platform/core/AppInfo.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Configuration.h"
#include "platform/web/WebEngineBackend.h"
#include "platform/ui/WindowSnapshotter.h"

namespace {

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv)
{
    const bool headless = !hasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web pages' in-page command links only reach the app when their scheme is known first.
    WebEngineBackend::registerAppSchemes();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CorVexTV"));
    AppFonts::install(app);
    // Rules every navigation bar and scroll view of the app follows.
    installFixedHeightWhenStatusBarHidden();
    installScrollViewPanGestureEvent();
    // The folders' registries, in building order.
    installPanels();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("IR remote control and TV companion"));
    parser.addHelpOption();
    const QCommandLineOption configOption(QStringLiteral("config"), QStringLiteral("Configuration file (JSON)."),
                                          QStringLiteral("file"));
    const QCommandLineOption snapshotOption(
        QStringLiteral("snapshot"), QStringLiteral("Write a PNG of the window here whenever it changes."), QStringLiteral("png"));
    const QCommandLineOption dataOption(QStringLiteral("data-root"), QStringLiteral("Folder of the app's data."),
                                        QStringLiteral("dir"));
    parser.addOptions({configOption, snapshotOption, dataOption});
    parser.process(app);

    if (parser.isSet(dataOption))
        AppInfo::instance().setDataRoot(QDir(parser.value(dataOption)).absolutePath());

    QString configProblem;
    if (parser.isSet(configOption)) {
        if (!Configuration::instance().load(parser.value(configOption), &configProblem))
            std::fprintf(stderr, "%s\n", qPrintable(configProblem));
    }

    // The engine cannot see the edition configuration; it asks through these.
    CXHostSettings::setAppIdProvider([] { return AppConfigure::appid(); });
    CXHostSettings::setIsChineseProvider([] { return AppConfigure::isChinese(); });

    // IR sound goes to the sound device; without one, each image is written as a .wav file.
    AudioOutput::setCurrent(AudioOutput::makeDefault(QDir(AppInfo::instance().tempPath()).filePath(QStringLiteral("ir-audio"))));
    std::printf("IR audio: %s\n", qPrintable(AudioOutput::current()->description()));

    const QSizeF screen = AppInfo::instance().screenSize();
    QWidget window;
    window.setWindowTitle(AppInfo::instance().displayName());
    window.setFixedSize(screen.toSize());
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("我的遥控器"), &window);
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(64);
    title->setStyleSheet(QStringLiteral("background:#3378c7;color:white;font-size:18px;padding-top:20px;"));
    auto* body = new QLabel(configProblem.isEmpty() ? QStringLiteral("还没有遥控器") : configProblem, &window);
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    body->setStyleSheet(QStringLiteral("background:#f2f2f2;color:#646464;font-size:15px;"));
    layout->addWidget(title);
    layout->addWidget(body, 1);
    window.show();

    std::unique_ptr<WindowSnapshotter> snapshotter;
    if (headless || parser.isSet(snapshotOption)) {
        const QString path = parser.isSet(snapshotOption) ? parser.value(snapshotOption)
                                                          : QDir::current().filePath(QStringLiteral("build/run/window.png"));
        snapshotter = std::make_unique<WindowSnapshotter>(&window, QDir(path).absolutePath());
        std::printf("Writing the window to %s whenever it changes.\n", qPrintable(snapshotter->filePath()));
        std::fflush(stdout);
    }
    return app.exec();
}
