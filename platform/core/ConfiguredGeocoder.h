#pragma once

#include "platform/core/Geocoder.h"

#include <memory>

// The desktop's geocoder: every position lies in the place of the configuration
// ("locationLocality", "locationAdministrativeArea", "locationCountry"; 杭州, 浙江省, 中国
// unless set; an empty text leaves that part unknown).
class ConfiguredGeocoder final : public Geocoder {
public:
    static constexpr auto kLocalityKey = "locationLocality";
    static constexpr auto kAdministrativeAreaKey = "locationAdministrativeArea";
    static constexpr auto kCountryKey = "locationCountry";

    ConfiguredGeocoder() = default;
    ~ConfiguredGeocoder() override;

    void reverseGeocodeLocation(const LocationFix& location, Completion completion) override;

    [[nodiscard]] static Placemark configuredPlacemark();

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
