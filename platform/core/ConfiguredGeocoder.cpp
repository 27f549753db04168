/*
 * Answers every reverse-geocoding request with one placemark built from configured locality, area
 * and country texts. The answer is always posted to the main thread and is dropped if the geocoder
 * is destroyed first.
 */
#include "platform/core/ConfiguredGeocoder.h"

#include "platform/core/Configuration.h"
#include "platform/core/Scheduler.h"

namespace {

QString configuredText(const char* key, const char* fallback)
{
    // These keys are absent from defaults(), so a loaded file cannot set them and only set() can.
    // A key that is present but empty gives its empty text rather than the fallback.
    const QVariant value = Configuration::instance().value(QString::fromLatin1(key));
    return value.isValid() ? value.toString() : QString::fromUtf8(fallback);
}

} // namespace

// Queued answers hold only a weak reference to this flag. Once the geocoder is destroyed they see
// false and are dropped.
ConfiguredGeocoder::~ConfiguredGeocoder()
{
    *m_alive = false;
}

Placemark ConfiguredGeocoder::configuredPlacemark()
{
    return Placemark{configuredText(kLocalityKey, "杭州"), configuredText(kAdministrativeAreaKey, "浙江省"),
                     configuredText(kCountryKey, "中国")};
}

void ConfiguredGeocoder::reverseGeocodeLocation(const LocationFix&, Completion completion)
{
    std::weak_ptr<bool> alive = m_alive;
    Scheduler::instance().runOnMain([alive, completion = std::move(completion)] {
        const auto living = alive.lock();
        if (living && *living && completion)
            completion({configuredPlacemark()}, std::nullopt);
    });
}
