// Entry point: reads the configuration, prepares the platform, lets each folder register its
// screens and opens the phone-sized window on the remote home.
#include "shell/AppDelegate.h"
#include "shell/HandOver.h"
#include "shell/RunSampleData.h"
#include "shell/ShellInstall.h"
#include "helpers/AppConfigure.h"
#include "kit/KitInstall.h"
#include "account/AccountInstall.h"
#include "engine/CXHostSettings.h"
#include "guide/GuideInstall.h"
#include "guide/reservations/HelperShareSheet.h"
#include "guide/reservations/PlatformReminderScheduler.h"
#include "news/NewsInstall.h"
#include "panels/PanelsInstall.h"
#include "platform/audio/DefaultAudio.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/EventDispatcherPolicy.h"
#include "platform/core/HeapPolicy.h"
#include "platform/core/LocalNotificationCenter.h"
#include "platform/core/PrivateDataFolder.h"
#include "platform/core/PushClient.h"
#include "platform/core/Scoped.h"
#include "platform/core/StopSignals.h"
#include "platform/media/MediaBackend.h"
#include "platform/net/SingleInstance.h"
#include "platform/ui/AfterFirstPaint.h"
#include "platform/ui/AppFonts.h"
#include "platform/ui/AppLifecycle.h"
#include "platform/ui/CaptureDevice.h"
#include "platform/ui/DesktopNotifier.h"
#include "platform/ui/MotionSource.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowSnapshotter.h"
#include "platform/web/WebEngine.h"
#include "setup/SetupInstall.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStringList>
#include <QJsonObject>
#include <QUrl>

#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

// The statuses a start ends with before the app runs.
constexpr int kHandedOverStatus = 0;
constexpr int kNotHandedOverStatus = 1;
constexpr int kBadPushFileStatus = 2;
constexpr int kDamagedLockStatus = 3;

// What the command line asks for; a valued option that was not given is empty.
struct CommandLine {
    std::optional<QString> configFile;
    std::optional<QString> snapshotPath;
    std::optional<QString> describePath;
    std::optional<QString> dataRoot;
    bool sampleData = false;
    std::optional<QString> pushFile;
    std::optional<QString> qrPicture;
    std::optional<QString> qrText;
    QString openedUrl;
};

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// What must be chosen before the application object exists. True when the app runs without a
// display (and then draws offscreen).
bool prepareProcess()
{
    // Before anything large is allocated: pictures freed as screens close go back to the system.
    HeapPolicy::apply();
    const bool headless = !hasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web engine itself is loaded with the first web page. The web pages' in-page command
    // links, and the attribution page's answer through the app's URL scheme, only reach the app
    // when the engine knows their schemes from its start.
    WebEngine::prepareBeforeApplication();
    WebEngine::registerAppSchemes({AppDelegate::kAppScheme});

    MediaBackend::chooseBeforeApplication();
    // Qt's own event loop rather than GLib's: GLib's makes a system call for every event posted,
    // two for each view a screen makes (unless the user chose with QT_NO_GLIB themselves).
    EventDispatcherPolicy::chooseBeforeApplication();
    return headless;
}

void settleApplication(QApplication& app)
{
    EventDispatcherPolicy::settleAfterApplication();
    QApplication::setApplicationName(QStringLiteral("CorVexTV"));
    AppFonts::install(app);
}

std::optional<QString> valueIfSet(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    return parser.isSet(option) ? std::optional<QString>(parser.value(option)) : std::nullopt;
}

// Ends the process on --help or an unknown option, as the parser does.
CommandLine readCommandLine(const QApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("IR remote control and TV companion"));
    parser.addHelpOption();
    const QCommandLineOption configOption(QStringLiteral("config"), QStringLiteral("Configuration file (JSON)."),
                                          QStringLiteral("file"));
    const QCommandLineOption snapshotOption(
        QStringLiteral("snapshot"), QStringLiteral("Write a PNG of the window here whenever it changes."), QStringLiteral("png"));
    const QCommandLineOption describeOption(
        QStringLiteral("describe"),
        QStringLiteral("Write what the window shows (texts, names and places of its views) as JSON here whenever it changes."),
        QStringLiteral("json"));
    const QCommandLineOption dataOption(QStringLiteral("data-root"), QStringLiteral("Folder of the app's data."),
                                        QStringLiteral("dir"));
    const QCommandLineOption sampleOption(QStringLiteral("sample-data"),
                                          QStringLiteral("Store sample remotes and a shop entry when none are stored."));
    const QCommandLineOption pushOption(QStringLiteral("push"),
                                        QStringLiteral("A push payload (JSON file): launch from it, or hand it to the running app."),
                                        QStringLiteral("file"));
    const QCommandLineOption qrPictureOption(QStringLiteral("qr-picture"),
                                             QStringLiteral("The QR scanner reads this picture instead of a camera."),
                                             QStringLiteral("png"));
    const QCommandLineOption qrTextOption(QStringLiteral("qr-text"),
                                          QStringLiteral("The QR scanner reads this text instead of a camera."), QStringLiteral("text"));
    parser.addOptions({configOption, snapshotOption, describeOption, dataOption, sampleOption, pushOption, qrPictureOption, qrTextOption});
    parser.addPositionalArgument(QStringLiteral("url"), QStringLiteral("A URL to open with the app (zappomaticus:...)."));
    parser.process(app);

    CommandLine line;
    line.configFile = valueIfSet(parser, configOption);
    line.snapshotPath = valueIfSet(parser, snapshotOption);
    line.describePath = valueIfSet(parser, describeOption);
    line.dataRoot = valueIfSet(parser, dataOption);
    line.sampleData = parser.isSet(sampleOption);
    line.pushFile = valueIfSet(parser, pushOption);
    line.qrPicture = valueIfSet(parser, qrPictureOption);
    line.qrText = valueIfSet(parser, qrTextOption);
    line.openedUrl = parser.positionalArguments().value(0);
    return line;
}

void chooseDataFolder(const CommandLine& line)
{
    if (line.dataRoot)
        AppInfo::instance().setDataRoot(QDir(*line.dataRoot).absolutePath());
    // What the app keeps is the user's alone: what it makes from here on, and what an earlier
    // run left open to others.
    PrivateDataFolder::makeNewFilesPrivate();
    PrivateDataFolder::closeToOthers(AppInfo::instance().dataRoot());
}

// A push payload from a file: a JSON object, or nothing (with a message) when it is not one.
std::optional<QJsonObject> readPushFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Cannot read the push file %s\n", qPrintable(path));
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(1 << 20), &error);
    if (!document.isObject()) {
        std::fprintf(stderr, "The push file %s holds no JSON object\n", qPrintable(path));
        return std::nullopt;
    }
    return document.object();
}

// What a later start hands the running app: the opened URL, the push payload and what the QR
// scanner is to read (a picture by its absolute path: the running app has its own folder).
QByteArray handOverMessage(const CommandLine& line, const std::optional<QJsonObject>& launchPush)
{
    HandOver::Content content;
    content.url = line.openedUrl;
    content.push = launchPush.value_or(QJsonObject());
    content.qrText = line.qrText;
    if (line.qrPicture)
        content.qrPicture = QFileInfo(*line.qrPicture).absoluteFilePath();
    return HandOver::message(content);
}

// The options given to a later start that only a new start can take: the running app keeps its own.
QStringList optionsNotHandedOver(const CommandLine& line)
{
    QStringList options;
    if (line.configFile)
        options << QStringLiteral("--config");
    if (line.sampleData)
        options << QStringLiteral("--sample-data");
    if (line.snapshotPath)
        options << QStringLiteral("--snapshot");
    if (line.describePath)
        options << QStringLiteral("--describe");
    return options;
}

// One running app per data folder: the start that takes the folder runs (nothing is returned); a
// later one hands its URL, push or QR code over and ends with the status returned (waiting for
// the running one to listen if it started a moment before).
std::optional<int> takeDataFolderOrHandOver(SingleInstance& instance, const CommandLine& line,
                                            const std::optional<QJsonObject>& launchPush)
{
    const QByteArray message = handOverMessage(line, launchPush);
    const SingleInstance::Claim claim = instance.claim(message.isEmpty() ? QByteArray("{}") : message);
    if (!instance.notice().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(instance.notice()));
    switch (claim) {
    case SingleInstance::Claim::Running:
        break;
    case SingleInstance::Claim::HandedOver:
        std::printf("Handed over to the running app.\n");
        if (const QStringList kept = optionsNotHandedOver(line); !kept.isEmpty())
            std::printf("Not handed over (the running app keeps its own): %s\n", qPrintable(kept.join(QStringLiteral(", "))));
        return kHandedOverStatus;
    case SingleInstance::Claim::Refused:
    case SingleInstance::Claim::Failed:
        std::fprintf(stderr, "Not handed over: %s\n", qPrintable(instance.problem()));
        return kNotHandedOverStatus;
    case SingleInstance::Claim::Damaged:
        // Not another app that runs: the lock file itself is wrong, and the user can mend it.
        std::fprintf(stderr, "%s\n", qPrintable(instance.problem()));
        return kDamagedLockStatus;
    }
    return std::nullopt;
}

void loadConfiguration(const CommandLine& line)
{
    QString configProblem;
    if (line.configFile) {
        if (!Configuration::instance().load(*line.configFile, &configProblem))
            std::fprintf(stderr, "%s\n", qPrintable(configProblem));
    }
}

// The services the screens reach through seams, replaced by the desktop's own for as long as the
// app runs. The members are made in this order and let go in the reverse one.
struct DesktopServices {
    explicit DesktopServices(const CommandLine& line);

    // The engine cannot see the edition configuration; it asks through these.
    const corvex::Scoped<CXHostSettings> hostSettings{std::make_shared<CXHostSettings>(
        [] { return AppConfigure::appid(); }, [] { return AppConfigure::isChinese(); })};
    // IR sound goes to the sound device; without one, each image is written as a .wav file.
    // Which of the two is asked of the sound server after the first picture (or at the first
    // sound), with the route: both need the multimedia module, which the first picture does not
    // wait for.
    const DefaultAudio audio{QDir(AppInfo::instance().tempPath()).filePath(QStringLiteral("ir-audio"))};
    // The guide's reminders and share sheet are the platform's and the app's.
    const corvex::Scoped<ReminderScheduler> reminders{std::make_shared<PlatformReminderScheduler>()};
    const corvex::Scoped<ShareSheet> shareSheet{std::make_shared<HelperShareSheet>()};
    // The QR scanner's camera: the machine's, or a picture or text given on the command line.
    const corvex::Scoped<CaptureDevice> captureDevice;
};

DesktopServices::DesktopServices(const CommandLine& line)
{
    if (line.qrPicture)
        captureDevice->usePictureFile(QFileInfo(*line.qrPicture).absoluteFilePath());
    else if (line.qrText)
        captureDevice->useText(*line.qrText);
}

// Each folder registers its screens, in building order. The engine itself is registered when the
// home is entered: its accessory chooser then shows over the home, never over the splash or the
// welcome guide.
void installFloors()
{
    installKit();
    installAccount();
    installPanels();
    installSetup();
    installGuide();
    installNews();
    installShell();
}

void storeSampleData(const CommandLine& line)
{
    if (line.sampleData)
        storeRunSampleData();
}

// What a later start hands over reaches the delegate, and the window comes to the front.
void listenForHandOvers(SingleInstance& instance, AppDelegate& delegate)
{
    const auto receive = [&delegate](const QByteArray& received) {
        HandOver::deliver(received, delegate);
        if (Window* shown = delegate.window()) {
            shown->raise();
            shown->activateWindow();
        }
    };
    // A later start is told when the QR codes handed over before wait in too great a number.
    const bool listening = instance.listen(receive, [&delegate](const QByteArray& received) {
        return HandOver::admits(received, delegate);
    });
    if (!listening)
        std::fprintf(stderr, "Later starts cannot hand over to this one: %s\n", qPrintable(instance.problem()));
}

// Reminders that come due while the app runs show on the desktop and reach the app.
void showRemindersOnDesktop(DesktopNotifier& notifier, AppDelegate& delegate)
{
    LocalNotificationCenter::instance().setPresenter([&notifier](const ScheduledNotification& due) { notifier.present(due); });
    LocalNotificationCenter::instance().setHandler([&delegate](const ScheduledNotification& due) {
        delegate.didReceiveLocalNotification(due.identifier, due.userInfo);
    });
}

// The desktop session's comings and goings reach the delegate as the phone's would.
AppLifecycle followDesktopLifecycle(AppDelegate& delegate)
{
    return AppLifecycle({[&delegate] { delegate.applicationDidEnterBackground(); },
                         [&delegate] { delegate.applicationWillEnterForeground(); },
                         [&delegate] { delegate.applicationDidBecomeActive(); },
                         [&delegate] { delegate.applicationWillTerminate(); }});
}

// Launches the app as the phone would (from the push, then with the opened URL) and returns its
// window.
Window& showWindow(AppDelegate& delegate, const CommandLine& line, const std::optional<QJsonObject>& launchPush)
{
    AppDelegate::LaunchOptions options;
    options.remoteNotification = launchPush;
    delegate.didFinishLaunchingWithOptions(options);
    delegate.didRegisterForRemoteNotificationsWithDeviceToken(PushClient::instance().deviceToken());
    if (!line.openedUrl.isEmpty())
        delegate.openURL(QUrl(line.openedUrl));
    Window& window = *delegate.window();
    // No motion sensor on a desktop: a shortcut shakes the phone.
    MotionSource::instance().installShortcut(&window);
    return window;
}

// The window's picture (and what it shows) written whenever it changes: where asked, and always
// without a display, where nobody could see it otherwise.
std::unique_ptr<WindowSnapshotter> snapshotWindow(Window& window, const CommandLine& line, bool headless)
{
    if (!headless && !line.snapshotPath && !line.describePath)
        return nullptr;
    QString path;
    if (line.snapshotPath)
        path = QDir(*line.snapshotPath).absolutePath();
    else if (headless)
        path = QDir::current().filePath(QStringLiteral("build/run/window.png"));
    auto snapshotter = std::make_unique<WindowSnapshotter>(&window, path);
    if (line.describePath)
        snapshotter->setDescriptionPath(QDir(*line.describePath).absolutePath());
    if (!path.isEmpty())
        std::printf("Writing the window to %s whenever it changes.\n", qPrintable(snapshotter->filePath()));
    std::fflush(stdout);
    return snapshotter;
}

void chooseAudioAfterFirstPaint(Window& window, const DefaultAudio& audio)
{
    AfterFirstPaint::run(&window, [&audio] {
        audio.choose();
        std::printf("IR audio: %s\n", qPrintable(audio.output().description()));
        std::fflush(stdout);
    });
}

} // namespace

int main(int argc, char** argv)
{
    const bool headless = prepareProcess();
    QApplication app(argc, argv);
    settleApplication(app);
    const CommandLine line = readCommandLine(app);
    chooseDataFolder(line);
    std::optional<QJsonObject> launchPush;
    if (line.pushFile && !(launchPush = readPushFile(*line.pushFile)))
        return kBadPushFileStatus;
    SingleInstance instance(AppInfo::instance().dataRoot());
    if (const std::optional<int> status = takeDataFolderOrHandOver(instance, line, launchPush))
        return *status;
    loadConfiguration(line);
    const DesktopServices services(line);
    installFloors();

    AppDelegate delegate;
    storeSampleData(line);
    listenForHandOvers(instance, delegate);
    DesktopNotifier notifier(AppInfo::instance().displayName());
    showRemindersOnDesktop(notifier, delegate);
    const AppLifecycle lifecycle = followDesktopLifecycle(delegate);
    Window& window = showWindow(delegate, line, launchPush);
    const std::unique_ptr<WindowSnapshotter> snapshotter = snapshotWindow(window, line, headless);
    chooseAudioAfterFirstPaint(window, services.audio);
    // Ctrl-C and a polite kill end the app as its window's close button does: through the event
    // loop, so everything is let go while Qt still stands, and the status is 0.
    const StopSignals stopSignals([] { QCoreApplication::quit(); });
    return QApplication::exec();
}
