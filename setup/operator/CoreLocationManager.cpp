/*
 * Answers one locate request at a time with a city name. updatingLocation starts the platform
 * manager, didUpdateLocations takes a fresh fix and reverse geocodes it, and answer hands the
 * result to the pending completion once. m_request counts requests so that callbacks from a
 * replaced request are dropped. m_isReversing keeps a second fix from starting another geocoding.
 * When locating is off or denied, alerts offer the settings and then a retry.
 */
#include "setup/operator/CoreLocationManager.h"

#include "kit/AlertViewCompatibility.h"
#include "platform/core/LocationServices.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StringTable.h"
#include "setup/SetupLog.h"

#include <QPointer>

CoreLocationManager::CoreLocationManager(QObject* parent)
    : QObject(parent)
{
}

CoreLocationManager::~CoreLocationManager()
{
    stopUpdatingLocation();
}

LocationManager& CoreLocationManager::locationManager()
{
    // Made lazily on the first locate. The handlers hold a guarded pointer, so a callback arriving
    // after destruction does nothing.
    if (!m_locationManager) {
        m_locationManager = LocationServices::instance().makeLocationManager();
        m_locationManager->setDesiredAccuracy(kDesiredAccuracy);
        QPointer<CoreLocationManager> self(this);
        m_locationManager->setUpdateHandler([self](const QList<LocationFix>& locations) {
            if (self)
                self->didUpdateLocations(locations);
        });
        m_locationManager->setFailureHandler([self](const QString& error) {
            if (self)
                self->didFail(error);
        });
    }
    return *m_locationManager;
}

QString CoreLocationManager::cityOfPlacemark(const Placemark& placemark)
{
    if (!placemark.locality.isEmpty())
        return placemark.locality;
    if (!placemark.administrativeArea.isEmpty())
        return placemark.administrativeArea;
    return placemark.country;
}

void CoreLocationManager::updatingLocation(UpdateCompletion completion)
{
    // A request still running gives way: its updates stop and its geocoding answer is dropped.
    if (m_locationManager)
        m_locationManager->stopUpdatingLocation();
    // Clearing the flag lets the new request geocode even while the old one's geocoding is still
    // out. That older answer is later dropped because its request number is stale.
    m_isReversing = false;
    m_updateCompletion = std::move(completion);
    ++m_request;
    LocationServices& services = LocationServices::instance();
    // With services off, nothing is started and the alert decides the answer.
    if (!services.locationServicesEnabled()) {
        showSettingsAlert(QUrl(QString::fromLatin1(kServicesOffLink)));
        return;
    }
    LocationManager& manager = locationManager();
    manager.requestWhenInUseAuthorization();
    manager.startUpdatingLocation();
    // Updates are started before the status is checked, so an undetermined status still proceeds.
    // A denied status gets the settings alert, and a refusal also reported through didFail is
    // answered only once.
    if (manager.authorizationStatus() == LocationManager::Authorization::Denied)
        showSettingsAlert(services.appSettingsUrl());
}

void CoreLocationManager::stopUpdatingLocation()
{
    m_updateCompletion = nullptr;
    if (m_locationManager)
        m_locationManager->stopUpdatingLocation();
}

void CoreLocationManager::didUpdateLocations(const QList<LocationFix>& locations)
{
    if (locations.isEmpty() || m_isReversing || !m_updateCompletion)
        return;
    const LocationFix& newest = locations.last();
    // Age in seconds from the fix's timestamp to now, e.g. a fix 7200 ms old is 7.2 s and is
    // skipped for exceeding the 5-second limit.
    const double age = double(newest.timestamp.msecsTo(Scheduler::instance().currentDateTime())) / 1000.0;
    // A negative horizontal accuracy marks an unusable fix; later updates are waited for.
    if (!newest.timestamp.isValid() || age > kMaximumFixAge || newest.horizontalAccuracy < 0)
        return;
    if (!m_geocoder)
        m_geocoder = LocationServices::instance().makeGeocoder();
    m_isReversing = true;
    // The request number is taken now, so a geocoding answer for a replaced request is recognised
    // in answer().
    const quint64 request = m_request;
    QPointer<CoreLocationManager> self(this);
    m_geocoder->reverseGeocodeLocation(newest, [self, request](const QList<Placemark>& placemarks,
                                                               const std::optional<QString>& error) {
        if (self)
            self->didReverseGeocode(request, placemarks, error);
    });
}

void CoreLocationManager::didReverseGeocode(quint64 request, const QList<Placemark>& placemarks,
                                            const std::optional<QString>& error)
{
    m_isReversing = false;
    if (error) {
        qCInfo(lcSetup).noquote() << QStringLiteral("reverseGeocodeLocation error:%1").arg(*error);
        answer(request, QString(), error);
        return;
    }
    // No placemark and no error: no city, which the callers treat as a failed location.
    answer(request, placemarks.isEmpty() ? QString() : cityOfPlacemark(placemarks.first()), std::nullopt);
}

void CoreLocationManager::didFail(const QString& error)
{
    qCInfo(lcSetup).noquote() << QStringLiteral("location failed: %1").arg(error);
    answer(m_request, QString(), error);
}

void CoreLocationManager::answer(quint64 request, const QString& city, const std::optional<QString>& error)
{
    // Each request is answered once: a later answer (a refusal reported by the platform as well
    // as by the settings alert, an old alert's button) finds no completion and is dropped.
    if (request != m_request || !m_updateCompletion)
        return;
    // Moved out before stopping, because stopUpdatingLocation clears the stored completion. It is
    // called last, so a completion that starts a new request is not undone.
    const UpdateCompletion completion = std::move(m_updateCompletion);
    stopUpdatingLocation();
    completion(city, error);
}

void CoreLocationManager::showSettingsAlert(const QUrl& link)
{
    LocationServices& services = LocationServices::instance();
    // The Settings button is offered only for a link the platform can open. Index 0 is treated as
    // Cancel and answers with no city.
    const bool canOpen = link.isValid() && !link.isEmpty() && services.canOpenSettingsUrl(link);
    const quint64 request = m_request;
    QPointer<CoreLocationManager> self(this);
    AlertViewCompatibility::instance().showSimpleAlertInViewController(
        nullptr, localizedString(kSettingsAlertTitle), localizedString(kSettingsAlertMessage), localizedString(kCancel),
        canOpen ? localizedString(kSettings) : QString(), [self, request, link](AlertView*, QObject*, int index) {
            if (!self)
                return;
            if (index == 0) {
                self->answer(request, QString(), std::nullopt);
                return;
            }
            LocationServices::instance().openSettingsUrl(link);
            // Leaving for the settings does not answer; the retry alert decides.
            self->askToRetry(request);
        });
}

void CoreLocationManager::askToRetry(quint64 request)
{
    QPointer<CoreLocationManager> self(this);
    AlertViewCompatibility::instance().showSimpleAlertInViewController(
        nullptr, localizedString(kRetryTitle), localizedString(kRetryMessage), localizedString(kCancel), localizedString(kRetry),
        [self, request](AlertView*, QObject*, int index) {
            // Dropped if another request has replaced this one, or if it has already been
            // answered.
            if (!self || request != self->m_request || !self->m_updateCompletion)
                return;
            if (index == 0) {
                self->answer(request, QString(), std::nullopt);
                return;
            }
            // Locating again answers the same caller: with the city when one came, else with
            // nothing at all.
            UpdateCompletion original = std::move(self->m_updateCompletion);
            // The wrapper turns every failure of the second attempt into (empty, no error), e.g. a
            // geocoding error reaches the caller without its text.
            self->updatingLocation([original](const QString& city, const std::optional<QString>& error) {
                if (city.isEmpty())
                    original(QString(), std::nullopt);
                else
                    original(city, error);
            });
        });
}
