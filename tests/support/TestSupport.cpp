#include "tests/support/TestSupport.h"

#include "tests/support/ProgressWait.h"

#include "platform/core/EventDispatcherPolicy.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StringTable.h"
#include "platform/core/UserDefaults.h"
#include "platform/media/MediaBackend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace corvex::test {

namespace {

std::vector<std::function<void()>>& hooks()
{
    static std::vector<std::function<void()>> list;
    return list;
}

} // namespace

void addBeforeApplicationHook(std::function<void()> hook)
{
    hooks().push_back(std::move(hook));
}

void prepareTestProcess()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The run on an X display needs one (scripts/run-tests starts a virtual one); without it the
    // binary says so and reports itself skipped to CTest instead of aborting in QApplication.
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "No X display (DISPLAY is not set): skipped.\n");
        std::exit(kSkippedExitCode);
    }
    // Dates are checked in a zone far from the server's (UTC+8), so zone mistakes show. CTest's
    // discovered tests keep only the first entry of the environment list, so set it here too.
    if (qEnvironmentVariableIsEmpty("TZ")) {
        qputenv("TZ", "America/New_York");
        tzset();
    }
    // The stand-in's password keys take a fraction of a second each at their real strength;
    // the suites log in hundreds of times (child servers of the desktop roads inherit this).
    if (qEnvironmentVariableIsEmpty("CORVEX_SERVER_KEY_ROUNDS"))
        qputenv("CORVEX_SERVER_KEY_ROUNDS", "1000");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    MediaBackend::chooseBeforeApplication();
    // The event loop the app runs (QT_NO_GLIB set empty keeps GLib's, to compare).
    EventDispatcherPolicy::chooseBeforeApplication();
    // A private runtime folder keeps parallel test processes apart and Qt quiet; it lives as
    // long as the process.
    static QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid()) {
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    runBeforeApplication();
}

void runBeforeApplication()
{
    for (const auto& hook : hooks())
        hook();
}

void processEvents(int ms)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scheduler::instance().runDueTasks();
        if (ms > 0)
            QThread::msleep(1);
    } while (timer.elapsed() < ms);
}

bool waitUntil(const std::function<bool()>& pred, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scheduler::instance().runDueTasks();
        QThread::msleep(1);
    }
    return true;
}

bool waitWithProgress(const std::function<bool()>& pred, const QList<std::function<QByteArray()>>& signs, int stallMs, int capMs)
{
    // Reading the processes is not free: the signs are read this often.
    constexpr int kSignEveryMs = 100;
    constexpr int kCpuStepMs = 50;
    QList<ProgressWait::Sign> all{helpersSign(kCpuStepMs)};
    all << signs;
    ProgressWait wait(stallMs, capMs, all);
    QElapsedTimer sinceSigns;
    sinceSigns.start();
    while (!pred()) {
        if (sinceSigns.hasExpired(kSignEveryMs)) {
            sinceSigns.restart();
            if (!wait.goesOn()) {
                if (pred())
                    return true;
                ADD_FAILURE() << "gave up waiting: " << wait.why().toStdString();
                return false;
            }
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scheduler::instance().runDueTasks();
        QThread::msleep(1);
    }
    return true;
}

void advance(double seconds)
{
    QCoreApplication::processEvents();
    Scheduler::instance().advance(seconds);
    QCoreApplication::processEvents();
    Scheduler::instance().runDueTasks();
}

void jumpWallClock(qint64 msecs)
{
    Scheduler& scheduler = Scheduler::instance();
    const qint64 start = scheduler.currentMSecsSinceEpoch() - qint64(std::llround(scheduler.now() * 1000.0));
    scheduler.setVirtualWallStart(start + msecs);
}


AppTest::AppTest() = default;
AppTest::~AppTest() = default;

void AppTest::SetUp()
{
    m_root = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_root->isValid());
    m_appInfo->setDataRoot(m_root->path());
    m_appInfo->setPreferredLanguages({QStringLiteral("zh-Hans-CN"), QStringLiteral("en-US")});
    m_configuration->set(QString::fromLatin1(Configuration::kStoreLookupBaseUrl), QString());
}

void AppTest::TearDown()
{
    // Deferred deletes and posted work of the test run while its instances are still in place.
    processEvents();
}

QString AppTest::dataRoot() const
{
    return m_root ? m_root->path() : QString();
}

} // namespace corvex::test
