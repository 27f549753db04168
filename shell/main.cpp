// Entry point: reads the configuration, prepares the platform, lets each folder register its
// screens and opens the phone-sized window on the remote home.
#include "shell/AppDelegate.h"
#include "shell/HandOver.h"
#include "shell/LockProblemWindow.h"
#include "shell/RunSampleData.h"
#include "shell/ShellInstall.h"
#include "shell/StartOptions.h"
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
#include "platform/core/QuietLog.h"
#include "platform/core/Scoped.h"
#include "platform/core/StopSignals.h"
#include "platform/media/MediaBackend.h"
#include "platform/net/SingleInstance.h"
#include "platform/ui/AfterFirstPaint.h"
#include "platform/ui/AppFonts.h"
#include "platform/ui/AppLifecycle.h"
#include "platform/ui/CaptureDevice.h"
#include "platform/ui/DesktopIdentity.h"
#include "platform/ui/DesktopNotifier.h"
#include "platform/ui/MotionSource.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowSnapshotter.h"
#include "platform/web/WebEngine.h"
#include "setup/SetupInstall.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStringList>
#include <QJsonObject>
#include <QMessageBox>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

// The statuses a start ends with before the app runs.
constexpr int kHandedOverStatus = 0;
constexpr int kNotHandedOverStatus = 1;
constexpr int kBadPushFileStatus = 2;
constexpr int kDamagedLockStatus = 3;
constexpr int kUnusableLockStatus = 4;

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
    DesktopIdentity::apply();
    AppFonts::install(app);
}

// Ends the process on --help, --version or a mistake, printing the answer.
StartOptions readCommandLine(const QApplication& app)
{
    StartRequest request = readStartOptions(QCoreApplication::arguments());
    if (request.exitStatus) {
        std::fputs(qPrintable(request.answer), *request.exitStatus == 0 ? stdout : stderr);
        std::exit(*request.exitStatus);
    }
    return std::move(request.options);
}

void chooseDataFolder(const StartOptions& line)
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
QByteArray handOverMessage(const StartOptions& line, const std::optional<QJsonObject>& launchPush)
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
QStringList optionsNotHandedOver(const StartOptions& line)
{
    QStringList options;
    if (!line.configFiles.isEmpty())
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
std::optional<int> takeDataFolderOrHandOver(SingleInstance& instance, const StartOptions& line,
                                            const std::optional<QJsonObject>& launchPush, bool headless)
{
    const QByteArray message = handOverMessage(line, launchPush);
    const SingleInstance::Claim claim = instance.claim(message.isEmpty() ? QByteArray("{}") : message);
    if (!instance.notice().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(instance.notice()));
    switch (claim) {
    case SingleInstance::Claim::Running:
        break;
    case SingleInstance::Claim::HandedOver:
        for (const QString& told : HandOver::toldAfterHandOver(message, optionsNotHandedOver(line)))
            std::printf("%s\n", qPrintable(told));
        return kHandedOverStatus;
    case SingleInstance::Claim::Refused:
    case SingleInstance::Claim::Failed:
        std::fprintf(stderr, "Not handed over: %s\n", qPrintable(instance.problem()));
        return kNotHandedOverStatus;
    case SingleInstance::Claim::Damaged:
    case SingleInstance::Claim::Unusable:
        // Not another app that runs: the lock file itself is wrong, and the user can mend it.
        // Nothing was handed over, and a start from a launcher has no terminal: a window says so.
        std::fprintf(stderr, "%s\n", qPrintable(instance.problem()));
        if (!headless) {
            QMessageBox* window = LockProblemWindow::make(claim, instance.lockFilePath(), instance.problem());
            window->exec();
        }
        return claim == SingleInstance::Claim::Damaged ? kDamagedLockStatus : kUnusableLockStatus;
    }
    return std::nullopt;
}

void loadConfiguration(const StartOptions& line)
{
    for (const QString& problem : loadConfigurations(line.configFiles))
        std::fprintf(stderr, "%s\n", qPrintable(problem));
}

// The services the screens reach through seams, replaced by the desktop's own for as long as the
// app runs. The members are made in this order and let go in the reverse one.
struct DesktopServices {
    explicit DesktopServices(const StartOptions& line);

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

DesktopServices::DesktopServices(const StartOptions& line)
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

void storeSampleData(const StartOptions& line)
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
Window& showWindow(AppDelegate& delegate, const StartOptions& line, const std::optional<QJsonObject>& launchPush)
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
std::unique_ptr<WindowSnapshotter> snapshotWindow(Window& window, const StartOptions& line, bool headless)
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
    // A normal run's terminal holds what the user can act on; it lives past the application object,
    // whose end still logs.
    const QuietLog quietLog;
    const bool headless = prepareProcess();
    QApplication app(argc, argv);
    settleApplication(app);
    const StartOptions line = readCommandLine(app);
    chooseDataFolder(line);
    std::optional<QJsonObject> launchPush;
    if (line.pushFile && !(launchPush = readPushFile(*line.pushFile)))
        return kBadPushFileStatus;
    SingleInstance instance(AppInfo::instance().dataRoot());
    if (const std::optional<int> status = takeDataFolderOrHandOver(instance, line, launchPush, headless))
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
