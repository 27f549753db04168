#pragma once

#include "platform/core/Geocoder.h"
#include "platform/core/LocationManager.h"
#include "platform/core/Seam.h"

#include <QUrl>

#include <memory>

// Where locating clients get the phone's location service, its geocoder and the settings page
// that switches locating on. A desktop has no positioning source: the installed default answers
// from a fixed position and placemark of the configuration (ConfiguredLocationManager), is always
// switched on and allowed, and knows no settings page it could open. Tests install their own.
class LocationServices {
public:
    virtual ~LocationServices() = default;

    [[nodiscard]] static LocationServices& instance();
    [[nodiscard]] static corvex::Seam<LocationServices>& seam();

    // Whether locating is switched on for the whole device.
    [[nodiscard]] virtual bool locationServicesEnabled() const;
    [[nodiscard]] virtual std::unique_ptr<LocationManager> makeLocationManager();
    [[nodiscard]] virtual std::unique_ptr<Geocoder> makeGeocoder();

    // The page of this app's own settings (permissions), if the platform has one.
    [[nodiscard]] virtual QUrl appSettingsUrl() const;
    // Whether a settings link can be opened here, and opening it; false when it cannot.
    [[nodiscard]] virtual bool canOpenSettingsUrl(const QUrl& url) const;
    virtual bool openSettingsUrl(const QUrl& url);
};
