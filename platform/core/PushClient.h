#pragma once

#include "platform/core/Seam.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <mutex>

// The hosted push service's client. There is no push service on the desktop: this stand-in
// keeps what the app hands it (start, device token, the payloads it reports) and makes the
// installation's device token once, keeping it in the user defaults. Payloads reach the app
// from outside through a second start of the program ("--push FILE.json").
class PushClient final {
public:
    static constexpr auto kDeviceTokenKey = "PushDeviceToken";

    [[nodiscard]] static PushClient& instance();
    [[nodiscard]] static corvex::Seam<PushClient>& seam();

    // The app key is only checked for presence; it is never kept or written anywhere.
    void start(const QString& appKey, const QString& channel, bool production);
    void registerDeviceToken(const QByteArray& token);
    // A payload delivered to the running app, reported back to the service.
    void handleRemoteNotification(const QJsonObject& payload);

    // This installation's token: made on first use and kept.
    [[nodiscard]] QByteArray deviceToken();

    [[nodiscard]] QString channel() const;
    [[nodiscard]] bool production() const;
    [[nodiscard]] QList<QJsonObject> reported() const;

private:
    mutable std::mutex m_mutex;
    int m_starts = 0;
    QString m_channel;
    bool m_production = false;
    QByteArray m_registeredToken;
    QList<QJsonObject> m_reported;
};
