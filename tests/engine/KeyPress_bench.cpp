#include "engine/CXDBManager.h"
#include "engine/CXHostSettings.h"
#include "engine/ModulePageRequest.h"
#include "engine/RDConnectionManager.h"
#include "engine/RDeviceLocalControl.h"
#include "engine/RemoteDevice.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioRoute.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Scoped.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/VirtualClock.h"
#include "tests/support/RecordingAudioOutput.h"
#include "tests/support/TestAudioRoute.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kPresses = 200;
constexpr auto kPowerCode = "1,38000,342,171,21,21,21,64,21,21,21,64,21,1520";
constexpr double kStep = 0.05; // virtual seconds per step while a press plays out
constexpr auto kGiveUp = std::chrono::seconds(5);

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "corvex_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Key presses as a remote's panel sends them: the local control of a saved remote, the shared
// connection manager with the FSK accessory plugged in, a recording output on the virtual clock.
// Each press is timed from the call until its first image reaches the output; the play then
// runs out on the virtual clock, outside the timing.
void keyPressToOutput(benchmark::State& state)
{
    ensureApplication();
    QTemporaryDir root;
    corvex::Scoped<AppInfo> appInfo;
    appInfo->setDataRoot(root.path());
    corvex::Scoped<UserDefaults> defaults{nullptr};
    corvex::Scoped<VirtualClock> clock;
    corvex::Scoped<CXDBManager> dbManager{nullptr};
    corvex::Scoped<CXHostSettings> hostSettings;
    corvex::Scoped<ModulePageRequest> moduleRequest{std::make_shared<ModulePageRequest>(
        [](const QString&, const QString&, ModulePageRequest::Completion) {})};
    corvex::Scoped<corvex::test::RecordingAudioOutput> output;
    corvex::Scoped<corvex::test::TestAudioRoute> route;
    corvex::Scoped<RDConnectionManager> connectionManager{nullptr};
    auto& manager = RDConnectionManager::sharedManager();
    manager.setup();
    route->plugHeadphones();
    corvex::test::advance(0);
    manager.addConnectionWithDriver(AccessoryKind::Fsk);

    const auto remote = RemoteDevice::saveRemoteDeviceWithDictionary(QJsonObject{
        {QStringLiteral("rid"), QStringLiteral("7001")},
        {QStringLiteral("rmodel"), QStringLiteral("M-1")},
        {QStringLiteral("name"), QStringLiteral("华视")},
        {QStringLiteral("be_rc_type"), 1},
        {QStringLiteral("rc_command"),
         QJsonObject{{QStringLiteral("power"), QJsonObject{{QStringLiteral("src"), QString::fromLatin1(kPowerCode)},
                                                           {QStringLiteral("kn"), QStringLiteral("电源")}}}}}});
    if (!remote) {
        state.SkipWithError("the remote could not be saved");
        return;
    }
    RDeviceLocalControl control(remote);
    if (!manager.isConnected() || !control.validateRemoteDatasForkey(QStringLiteral("power"))) {
        state.SkipWithError(manager.isConnected() ? "the remote has no power key" : "the accessory is not connected");
        return;
    }
    // As after the first launch: each press vibrates once.
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("IsVibrateEnbable"));

    std::vector<double> micros;
    micros.reserve(kPresses);
    for (auto _ : state) {
        const int before = output->playCount();
        const auto start = std::chrono::steady_clock::now();
        control.sendSingleCMDWithKey(QStringLiteral("power"));
        while (output->playCount() == before) {
            if (std::chrono::steady_clock::now() - start > kGiveUp)
                break;
            // The main thread's loop keeps turning, as in the app (no virtual time passes).
            QCoreApplication::processEvents();
            Scheduler::instance().runDueTasks();
        }
        if (output->playCount() == before) {
            state.SkipWithError("a press reached no output");
            break;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);

        // Let the press play out (wake-up code, gap, key) before the next one.
        for (int step = 0; step < 200 && manager.isSending(); ++step) {
            corvex::test::advance(kStep);
            QThread::yieldCurrentThread();
        }
        if (manager.isSending()) {
            state.SkipWithError("a press never ended");
            break;
        }
    }
    if (!micros.empty()) {
        state.counters["median_us"] = median(micros);
        state.counters["presses"] = double(micros.size());
    }
}
BENCHMARK(keyPressToOutput)->Iterations(kPresses)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
