// Entry point: reads the configuration, prepares the platform, lets each folder register its
// screens and opens the phone-sized window on the remote home.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>
#include <memory>

#include <unistd.h>

#include "app/AppConfigure.h"
#include "app/AppInstall.h"
#include "app/HomeCenter.h"
#include "app/SettingViewController.h"
#include "app/RunSampleData.h"
#include "data/DataInstall.h"
#include "engine/CXHostSettings.h"
#include "engine/screens/CXPlaceholderViewController.h"
#include "engine/screens/EngineScreensInstall.h"
#include "guide/GuideInstall.h"
#include "news/NewsInstall.h"
#include "panels/PanelsInstall.h"
#include "platform/audio/DefaultAudio.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"
#include "platform/ui/AppFonts.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowSnapshotter.h"
#include "platform/web/WebEngineBackend.h"
#include "setup/SetupInstall.h"

namespace {

constexpr auto kHomeStoryboard = "WIFIStoryboard";
constexpr auto kHomeScene = "RCHomeNavigation";
constexpr auto kSettingsPlaceholder = "设置";

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The remote section becomes the app's home: the window's root becomes a side drawer with the
// remote home in the centre and the settings menu on the left (a placeholder page when no
// settings layout is registered).
void showRCHome(Window& window)
{
    ViewController* center = SceneRegistry::instance().instantiateScene(QString::fromLatin1(kHomeStoryboard),
                                                                        QString::fromLatin1(kHomeScene));
    if (!center)
        center = new CXPlaceholderViewController(QString::fromLatin1(kHomeScene));
    HomeCenter::setCurrentCenterViewController(center);
    ViewController* left =
        NibRegistry::instance().loadFirst<ViewController>(QString::fromLatin1(SettingViewController::kLayoutName));
    if (!left)
        left = new CXPlaceholderViewController(QString::fromUtf8(kSettingsPlaceholder));
    window.setRootViewController(new SideDrawerController(center, left), true);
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

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("IR remote control and TV companion"));
    parser.addHelpOption();
    const QCommandLineOption configOption(QStringLiteral("config"), QStringLiteral("Configuration file (JSON)."),
                                          QStringLiteral("file"));
    const QCommandLineOption snapshotOption(
        QStringLiteral("snapshot"), QStringLiteral("Write a PNG of the window here whenever it changes."), QStringLiteral("png"));
    const QCommandLineOption dataOption(QStringLiteral("data-root"), QStringLiteral("Folder of the app's data."),
                                        QStringLiteral("dir"));
    const QCommandLineOption sampleOption(QStringLiteral("sample-data"),
                                          QStringLiteral("Store sample remotes and a shop entry when none are stored."));
    parser.addOptions({configOption, snapshotOption, dataOption, sampleOption});
    parser.process(app);

    if (parser.isSet(dataOption))
        AppInfo::instance().setDataRoot(QDir(parser.value(dataOption)).absolutePath());

    QString configProblem;
    if (parser.isSet(configOption)) {
        if (!Configuration::instance().load(parser.value(configOption), &configProblem))
            std::fprintf(stderr, "%s\n", qPrintable(configProblem));
    }

    // The engine cannot see the edition configuration; it asks through these.
    const corvex::Scoped<CXHostSettings> hostSettings(std::make_shared<CXHostSettings>(
        [] { return AppConfigure::appid(); }, [] { return AppConfigure::isChinese(); }));

    // IR sound goes to the sound device; without one, each image is written as a .wav file.
    const DefaultAudio audio(QDir(AppInfo::instance().tempPath()).filePath(QStringLiteral("ir-audio")));
    std::printf("IR audio: %s\n", qPrintable(audio.output().description()));

    if (parser.isSet(sampleOption))
        storeRunSampleData();

    // Each folder registers its screens, in building order.
    installEngineScreens();
    installApp();
    installData();
    installPanels();
    installSetup();
    installGuide();
    installNews();

    Window window;
    window.setWindowTitle(AppInfo::instance().displayName());
    window.makeKeyAndVisible();
    showRCHome(window);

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
