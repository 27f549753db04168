#pragma once

#include "platform/core/LocationServices.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Scoped.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "server/ContentOperations.h"
#include "tests/engine/screens/FacadeScopes.h"
#include "tests/setup/SetupScopes.h"
#include "tests/support/ScreenTest.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

// A location service the test drives: it records what the locator asks of it, and fixes,
// failures and geocoding answers arrive when the test hands them over.
class FakeLocationServices;

class FakeLocationManager final : public LocationManager {
public:
    explicit FakeLocationManager(FakeLocationServices* services)
        : m_services(services)
    {
    }
    ~FakeLocationManager() override;

    [[nodiscard]] Authorization authorizationStatus() const override;
    void requestWhenInUseAuthorization() override { ++permissionRequests; }
    void setDesiredAccuracy(double metres) override { accuracy = metres; }
    void startUpdatingLocation() override
    {
        ++starts;
        updating = true;
    }
    void stopUpdatingLocation() override { updating = false; }

    // A fix `age` seconds old at the scheduler's clock.
    void deliverFix(double age, double horizontalAccuracy = 65) const
    {
        LocationFix fix{30.27, 120.15, horizontalAccuracy,
                        Scheduler::instance().currentDateTime().addMSecs(qint64(-age * 1000))};
        deliverUpdate({fix});
    }
    void fail(const QString& error) const { deliverFailure(error); }

    int permissionRequests = 0;
    int starts = 0;
    bool updating = false;
    double accuracy = 0;

private:
    FakeLocationServices* m_services;
};

class FakeGeocoder final : public Geocoder {
public:
    void reverseGeocodeLocation(const LocationFix&, Completion completion) override { pending.append(std::move(completion)); }
    QList<Completion> pending;
};

class FakeLocationServices final : public LocationServices {
public:
    [[nodiscard]] bool locationServicesEnabled() const override { return enabled; }
    [[nodiscard]] std::unique_ptr<LocationManager> makeLocationManager() override
    {
        auto made = std::make_unique<FakeLocationManager>(this);
        managers.append(made.get());
        return made;
    }
    [[nodiscard]] std::unique_ptr<Geocoder> makeGeocoder() override
    {
        auto made = std::make_unique<FakeGeocoder>();
        geocoders.append(made.get());
        return made;
    }
    [[nodiscard]] QUrl appSettingsUrl() const override { return QUrl(QStringLiteral("app-settings:")); }
    [[nodiscard]] bool canOpenSettingsUrl(const QUrl&) const override { return canOpen; }
    bool openSettingsUrl(const QUrl& url) override
    {
        opened.append(url);
        return canOpen;
    }

    // The locator's manager, the newest one.
    [[nodiscard]] FakeLocationManager* manager() const { return managers.isEmpty() ? nullptr : managers.last(); }
    // Geocoding requests of every geocoder, in order.
    [[nodiscard]] int geocodings() const
    {
        int count = 0;
        for (const FakeGeocoder* geocoder : geocoders)
            count += int(geocoder->pending.size());
        return count;
    }
    // Answers the newest geocoding request.
    void answerGeocoding(const QList<Placemark>& placemarks, const std::optional<QString>& error = std::nullopt)
    {
        for (auto it = geocoders.crbegin(); it != geocoders.crend(); ++it) {
            if (!(*it)->pending.isEmpty()) {
                const Geocoder::Completion completion = (*it)->pending.last();
                completion(placemarks, error);
                return;
            }
        }
        ADD_FAILURE() << "no geocoding was asked for";
    }
    // A fresh fix and its city: what locating the phone in `city` looks like.
    void locateIn(const QString& city)
    {
        ASSERT_TRUE(manager());
        manager()->deliverFix(0);
        answerGeocoding({Placemark{city, QStringLiteral("浙江省"), QStringLiteral("中国")}});
    }

    bool enabled = true;
    bool canOpen = false;
    LocationManager::Authorization authorization = LocationManager::Authorization::AuthorizedWhenInUse;
    QList<FakeLocationManager*> managers;
    QList<FakeGeocoder*> geocoders;
    QList<QUrl> opened;
};

inline FakeLocationManager::~FakeLocationManager()
{
    m_services->managers.removeAll(this);
}

inline LocationManager::Authorization FakeLocationManager::authorizationStatus() const
{
    return m_services->authorization;
}

// The setup screens with the stand-in server answering the content road, a location service the
// test drives, and helpers that find the operator sheet and the alerts on screen.
class OperatorTest : public corvex::test::ScreenTest, protected FacadeScopes, protected SetupScopes {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        setUpSetup(window(), Panels::Absent);
        ContentOperations::install(server);
    }
    void TearDown() override
    {
        tearDownSetup();
        ScreenTest::TearDown();
    }

    // Lets the road deliver what is in flight and the sheets and alerts slide in.
    static void settle()
    {
        corvex::test::processEvents(50);
        corvex::test::advance(0.5);
        corvex::test::processEvents(10);
    }

    // The operator sheet on screen, or null.
    [[nodiscard]] ActionSheet* sheet() const
    {
        for (ActionSheet* shown : window()->findChildren<ActionSheet*>()) {
            if (shown->isShowing())
                return shown;
        }
        return nullptr;
    }
    [[nodiscard]] static QStringList titles(const ActionSheet* shown)
    {
        QStringList all;
        for (int i = 0; shown && i < shown->numberOfButtons(); ++i)
            all << shown->buttonTitleAtIndex(i);
        return all;
    }
    bool waitForSheet() const
    {
        const bool shown = corvex::test::waitUntil([this] { return sheet() != nullptr; });
        corvex::test::advance(ActionSheet::kSlideDuration + 0.05);
        return shown;
    }
    // The alert on top, or null.
    [[nodiscard]] static AlertView* topAlert()
    {
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        return alerts.isEmpty() ? nullptr : alerts.last();
    }
    [[nodiscard]] static QStringList buttons(const AlertView* alert)
    {
        QStringList all;
        for (int i = 0; alert && i < alert->numberOfButtons(); ++i)
            all << alert->buttonTitleAtIndex(i);
        return all;
    }
    // Taps a button of the top alert by its title.
    void tapAlert(const QString& title)
    {
        AlertView* alert = topAlert();
        ASSERT_TRUE(alert);
        const int index = buttons(alert).indexOf(title);
        ASSERT_GE(index, 0) << title.toStdString();
        tapAlertButton(alert, index);
        corvex::test::processEvents(10);
    }

    corvex::Scoped<FakeLocationServices> location;
};
