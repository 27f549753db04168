#pragma once

#include "platform/core/LocationManager.h"

#include <QString>

#include <memory>

// The desktop's location service: allowed at once, and each start delivers one fresh fix at the
// position of the configuration ("locationLatitude", "locationLongitude"; a point in 杭州
// unless set), as accurate as asked for.
class ConfiguredLocationManager final : public LocationManager {
public:
    static constexpr auto kLatitudeKey = "locationLatitude";
    static constexpr auto kLongitudeKey = "locationLongitude";

    ConfiguredLocationManager();
    ~ConfiguredLocationManager() override;

    [[nodiscard]] Authorization authorizationStatus() const override { return Authorization::AuthorizedWhenInUse; }
    void requestWhenInUseAuthorization() override {}
    void setDesiredAccuracy(double metres) override { m_accuracy = metres; }
    void startUpdatingLocation() override;
    void stopUpdatingLocation() override;

    // A configured number, or the fallback when the configuration has none.
    [[nodiscard]] static double configured(const char* key, double fallback);

private:
    double m_accuracy = 100;
    bool m_updating = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
