#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// One position fix of the location service: where, how precise (a negative accuracy marks an
// invalid fix) and when it was taken.
struct LocationFix {
    double latitude = 0;
    double longitude = 0;
    double horizontalAccuracy = -1; // metres
    QDateTime timestamp;
};

// The phone's location service as one locating client sees it: its permission, and updates
// delivered to the handlers until stopped. Each client makes its own (LocationServices), and
// handlers run on the main thread, never inside the calls below.
class LocationManager {
public:
    enum class Authorization { NotDetermined, Restricted, Denied, AuthorizedAlways, AuthorizedWhenInUse };

    // Fixes, oldest first.
    using UpdateHandler = std::function<void(const QList<LocationFix>& locations)>;
    // The service could not locate (or the user refused); the text is for the log.
    using FailureHandler = std::function<void(const QString& error)>;

    virtual ~LocationManager() = default;

    void setUpdateHandler(UpdateHandler handler) { m_onUpdate = std::move(handler); }
    void setFailureHandler(FailureHandler handler) { m_onFailure = std::move(handler); }

    [[nodiscard]] virtual Authorization authorizationStatus() const = 0;
    // Asks the user once for permission to locate while the app is in use.
    virtual void requestWhenInUseAuthorization() = 0;
    // Metres the fixes should be good to; also the distance between two updates.
    virtual void setDesiredAccuracy(double metres) = 0;
    virtual void startUpdatingLocation() = 0;
    virtual void stopUpdatingLocation() = 0;

protected:
    void deliverUpdate(const QList<LocationFix>& locations) const
    {
        if (m_onUpdate)
            m_onUpdate(locations);
    }
    void deliverFailure(const QString& error) const
    {
        if (m_onFailure)
            m_onFailure(error);
    }

private:
    UpdateHandler m_onUpdate;
    FailureHandler m_onFailure;
};
