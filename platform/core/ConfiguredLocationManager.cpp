/*
 * Provides a location manager that reports one fixed position, read from the configuration or
 * falling back to the centre of 杭州. Starting queues a single fix to the main thread. The fix is
 * skipped if the manager was destroyed or stopped before it runs.
 */
#include "platform/core/ConfiguredLocationManager.h"

#include "platform/core/Configuration.h"
#include "platform/core/Scheduler.h"

namespace {

// 杭州's centre.
constexpr double kDefaultLatitude = 30.2741;
constexpr double kDefaultLongitude = 120.1551;

} // namespace

ConfiguredLocationManager::ConfiguredLocationManager() = default;

ConfiguredLocationManager::~ConfiguredLocationManager()
{
    *m_alive = false;
}

// A missing key, or a value that does not convert, such as "abc", gives the fallback.
double ConfiguredLocationManager::configured(const char* key, double fallback)
{
    const QVariant value = Configuration::instance().value(QString::fromLatin1(key));
    bool ok = false;
    const double number = value.toDouble(&ok);
    return value.isValid() && ok ? number : fallback;
}

void ConfiguredLocationManager::startUpdatingLocation()
{
    // A repeated start while updating queues nothing more, so at most one fix is pending.
    if (m_updating)
        return;
    m_updating = true;
    std::weak_ptr<bool> alive = m_alive;
    // One fix is delivered per start, not a stream. Capturing this is guarded by the liveness
    // flag, checked before any member is used.
    Scheduler::instance().runOnMain([this, alive] {
        const auto living = alive.lock();
        if (!living || !*living || !m_updating)
            return;
        LocationFix fix;
        fix.latitude = configured(kLatitudeKey, kDefaultLatitude);
        fix.longitude = configured(kLongitudeKey, kDefaultLongitude);
        fix.horizontalAccuracy = m_accuracy;
        fix.timestamp = Scheduler::instance().currentDateTime();
        deliverUpdate({fix});
    });
}

// A start after this queues a new fix. A fix still pending from before is dropped because
// m_updating is false when it runs.
void ConfiguredLocationManager::stopUpdatingLocation()
{
    m_updating = false;
}
