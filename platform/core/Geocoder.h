#pragma once

#include "platform/core/LocationManager.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What reverse geocoding says of a place; a part the service does not know is empty.
struct Placemark {
    QString locality;           // the city
    QString administrativeArea; // the province
    QString country;
};

// Reverse geocoding: the placemarks of a position, or an error. The answer runs on the main
// thread, never inside the call, and not at all after the geocoder is gone.
class Geocoder {
public:
    using Completion = std::function<void(const QList<Placemark>& placemarks, const std::optional<QString>& error)>;

    virtual ~Geocoder() = default;

    virtual void reverseGeocodeLocation(const LocationFix& location, Completion completion) = 0;
};
