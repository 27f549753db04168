/*
 * Keeps, under one mutex, what the app hands the push client: start settings, the registered token
 * and reported payloads, read back through the getters. The device token instead lives in the user
 * defaults.
 */
#include "platform/core/PushClient.h"

#include "platform/core/UserDefaults.h"

#include <QUuid>

PushClient& PushClient::instance()
{
    return *seam().get();
}

corvex::Seam<PushClient>& PushClient::seam()
{
    static corvex::Seam<PushClient> seam([] { return std::make_shared<PushClient>(); });
    return seam;
}

void PushClient::start(const QString& appKey, const QString& channel, bool production)
{
    std::lock_guard lock(m_mutex);
    // An empty app key leaves everything unchanged, the start count included.
    if (appKey.isEmpty())
        return;
    ++m_starts;
    m_channel = channel;
    m_production = production;
}

void PushClient::registerDeviceToken(const QByteArray& token)
{
    std::lock_guard lock(m_mutex);
    m_registeredToken = token;
}

void PushClient::handleRemoteNotification(const QJsonObject& payload)
{
    std::lock_guard lock(m_mutex);
    m_reported.append(payload);
}

QByteArray PushClient::deviceToken()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const QString key = QString::fromLatin1(kDeviceTokenKey);
    QString token = defaults.objectForKey(key).toString();
    if (token.isEmpty()) {
        // A fresh UUID's 16 bytes in hex give a 32-character token; synchronize() stores it at
        // once so later runs answer the same one.
        token = QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex());
        defaults.setObject(token, key);
        defaults.synchronize();
    }
    return token.toLatin1();
}

QString PushClient::channel() const
{
    std::lock_guard lock(m_mutex);
    return m_channel;
}

bool PushClient::production() const
{
    std::lock_guard lock(m_mutex);
    return m_production;
}

QList<QJsonObject> PushClient::reported() const
{
    std::lock_guard lock(m_mutex);
    return m_reported;
}
