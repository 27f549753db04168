#pragma once

#include "platform/core/Geocoder.h"
#include "platform/core/LocationManager.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The one-shot city locator: one locate request takes the first fresh, valid fix, turns it into
// a city name by reverse geocoding and answers once, then stops. When locating is switched off
// (or refused) it offers the settings alert "定位失败" instead. Used by the operator finder
// and the operator chooser; each keeps its own.
class CoreLocationManager final : public QObject {
    Q_OBJECT

public:
    // (city, no error), (empty, error) or (empty, no error); an empty city means none.
    using UpdateCompletion = std::function<void(const QString& city, const std::optional<QString>& error)>;

    static constexpr auto kServicesOffLink = "prefs:root=Privacy&path=LOCATION";
    static constexpr double kDesiredAccuracy = 100;  // metres
    static constexpr double kMaximumFixAge = 5.0;    // seconds
    static constexpr auto kSettingsAlertTitle = "定位失败";
    static constexpr auto kSettingsAlertMessage = "请在系统设置中开启定位服务后重试";
    static constexpr auto kCancel = "取消";
    static constexpr auto kSettings = "设置";
    static constexpr auto kRetryTitle = "是否要重试定位？";
    static constexpr auto kRetryMessage = "按取消使用预置城市，您之后可以在左侧菜单更换城市。";
    static constexpr auto kRetry = "重试";

    explicit CoreLocationManager(QObject* parent = nullptr);
    ~CoreLocationManager() override;

    // Replaces any pending request; the completion runs at most once, on the main thread.
    void updatingLocation(UpdateCompletion completion);
    // Drops the pending completion and stops the updates.
    void stopUpdatingLocation();

    [[nodiscard]] bool isReversing() const { return m_isReversing; }

    // The city of a placemark: its locality, else its province, else its country.
    [[nodiscard]] static QString cityOfPlacemark(const Placemark& placemark);

private:
    void didUpdateLocations(const QList<LocationFix>& locations);
    void didFail(const QString& error);
    void didReverseGeocode(quint64 request, const QList<Placemark>& placemarks, const std::optional<QString>& error);
    void showSettingsAlert(const QUrl& link);
    void askToRetry(quint64 request);
    // Hands the outcome to the request's completion, once, then stops.
    void answer(quint64 request, const QString& city, const std::optional<QString>& error);
    [[nodiscard]] LocationManager& locationManager();

    std::unique_ptr<LocationManager> m_locationManager;
    std::unique_ptr<Geocoder> m_geocoder;
    UpdateCompletion m_updateCompletion;
    quint64 m_request = 0; // the locate request the completion belongs to
    bool m_isReversing = false;
};
