/*
 * Gives the desktop's answers for locating: the seam's default LocationServices hands out managers
 * and geocoders built from the configuration, reports locating as on, and has no settings page to
 * show or open.
 */
#include "platform/core/LocationServices.h"

#include "platform/core/ConfiguredGeocoder.h"
#include "platform/core/ConfiguredLocationManager.h"

LocationServices& LocationServices::instance()
{
    return *seam().get();
}

corvex::Seam<LocationServices>& LocationServices::seam()
{
    static corvex::Seam<LocationServices> seam([] { return std::make_shared<LocationServices>(); });
    return seam;
}

bool LocationServices::locationServicesEnabled() const
{
    return true;
}

std::unique_ptr<LocationManager> LocationServices::makeLocationManager()
{
    return std::make_unique<ConfiguredLocationManager>();
}

std::unique_ptr<Geocoder> LocationServices::makeGeocoder()
{
    return std::make_unique<ConfiguredGeocoder>();
}

QUrl LocationServices::appSettingsUrl() const
{
    return {};
}

bool LocationServices::canOpenSettingsUrl(const QUrl&) const
{
    // The phone's settings links ("prefs:", the app's own page) mean nothing on a desktop.
    return false;
}

bool LocationServices::openSettingsUrl(const QUrl& url)
{
    // Opening succeeds exactly when canOpenSettingsUrl allows it; here that is never, so nothing
    // opens and false comes back.
    return canOpenSettingsUrl(url);
}
