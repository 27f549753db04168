#pragma once

#include "platform/core/Analytics.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Scoped.h"
#include "platform/core/StringTable.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/VirtualClock.h"
#include "platform/net/SharedNetwork.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QTemporaryDir;
class QWidget;

namespace corvex::test {

// Hooks a test binary can add to run before the QApplication exists (for example registering
// a URL scheme of the web engine). Call from a static initialiser.
void addBeforeApplicationHook(std::function<void()> hook);
void runBeforeApplication();
// Sets the process up before the application object exists: offscreen platform, the test time
// zone, a private runtime folder, then the hooks above. Asked for the X platform without a
// display, the process ends at once with kSkippedExitCode.
void prepareTestProcess();
// What CTest counts as a skipped test (SKIP_RETURN_CODE of the registered suites).
constexpr int kSkippedExitCode = 77;

// Spins the event loop until pred holds or timeoutMs of real time passed; true when it holds.
bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 5000);
// Spins the event loop until pred holds, for work done outside the test's thread (the web
// engine, a real process): not within one fixed time but while it visibly gets on. It gives up
// once neither the processor time of the process's other threads and of the processes under it
// (helpersSign) nor any of `signs` has moved for stallMs, or after capMs whatever moves; true
// when pred holds.
bool waitWithProgress(const std::function<bool()>& pred, const QList<std::function<QByteArray()>>& signs = {},
                      int stallMs = 15000, int capMs = 180000);
// Spins the event loop for a while (real time), running posted work and deferred deletes.
void processEvents(int ms = 0);
// Moves the virtual clock forward and lets the event loop deliver what became due.
void advance(double seconds);
// Sets the virtual wall clock forward (or back, for a negative count) without time passing, as a
// clock correction or a machine waking from sleep does.
void jumpWallClock(qint64 msecs);

// Writes a PNG of the widget under <build>/test-output/<name>.png and returns its path.
QString grabPng(QWidget* widget, const QString& name);

// Base fixture: a fresh data root, app info, user defaults, configuration, string table and
// notification center for every test, a virtual clock at 0 s, the default screen and Chinese as
// the first language. Analytics record into the test's data root, and no app-store lookup leaves
// the machine (a test that wants one points the configuration at the stand-in). Each is installed through a scoped object, so the test leaves the ones
// before it in place.
class AppTest : public ::testing::Test {
protected:
    AppTest();
    ~AppTest() override;
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] QString dataRoot() const;
    [[nodiscard]] VirtualClock& clock() const { return *m_clock; }

private:
    std::unique_ptr<QTemporaryDir> m_root;
    corvex::Scoped<AppInfo> m_appInfo;
    corvex::Scoped<Configuration> m_configuration;
    corvex::Scoped<StringTable> m_strings;
    corvex::Scoped<NotificationCenter> m_notifications;
    corvex::Scoped<UserDefaults> m_defaults{nullptr}; // read from the data root on first use
    corvex::Scoped<VirtualClock> m_clock;
    corvex::Scoped<Analytics> m_analytics;
    // No connection or accepted credential of an earlier test serves this one.
    corvex::Scoped<SharedNetwork> m_network;
};

} // namespace corvex::test
