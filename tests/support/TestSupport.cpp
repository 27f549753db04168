#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QPixmap>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <vector>

#include "platform/AppInfo.h"
#include "platform/Configuration.h"
#include "platform/Scheduler.h"
#include "platform/StringTable.h"
#include "platform/UserDefaults.h"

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

void advance(double seconds)
{
    QCoreApplication::processEvents();
    Scheduler::instance().advance(seconds);
    QCoreApplication::processEvents();
    Scheduler::instance().runDueTasks();
}

QString grabPng(QWidget* widget, const QString& name)
{
#ifdef CORVEX_TEST_OUTPUT_DIR
    const QString dir = QStringLiteral(CORVEX_TEST_OUTPUT_DIR);
#else
    const QString dir = QDir::tempPath();
#endif
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    widget->grab().save(path, "PNG");
    return path;
}

AppTest::AppTest() = default;
AppTest::~AppTest() = default;

void AppTest::SetUp()
{
    m_root = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_root->isValid());
    auto& info = AppInfo::instance();
    info.reset();
    info.setDataRoot(m_root->path());
    info.setPreferredLanguages({QStringLiteral("zh-Hans-CN"), QStringLiteral("en-US")});
    UserDefaults::resetStandardUserDefaults();
    Configuration::instance().reset();
    StringTable::instance().clear();
    Scheduler::instance().useVirtualClock();
}

void AppTest::TearDown()
{
    processEvents();
    Scheduler::instance().useVirtualClock();
    UserDefaults::resetStandardUserDefaults();
}

QString AppTest::dataRoot() const
{
    return m_root ? m_root->path() : QString();
}

} // namespace corvex::test
