#pragma once

#include "platform/core/Seam.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QObject;

// A named notification with an optional object and user info.
struct Notification {
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

// Delivers named notifications to the observers registered for the name, on the posting thread,
// in the order they registered. An observer tied to an owner is let go (with what its block
// holds) as the owner is destroyed, so a screen that goes away needs no clean-up and leaves
// nothing behind, even when the name it observed is never posted again.
class NotificationCenter final {
public:
    using ObserverId = quint64;
    using Block = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    [[nodiscard]] static NotificationCenter& defaultCenter();
    [[nodiscard]] static corvex::Seam<NotificationCenter>& seam();

    // owner may be null: the observer then lasts until removed.
    ObserverId addObserver(const QObject* owner, const QString& name, Block block);
    void removeObserver(ObserverId id);
    // Every observer of this owner (of one name when name is not empty).
    void removeObserver(const QObject* owner, const QString& name = QString());

    void postNotification(const Notification& notification);
    void postNotificationName(const QString& name, const QVariant& object = QVariant(),
                              const QVariantMap& userInfo = QVariantMap());

    [[nodiscard]] int observerCount(const QString& name) const;

private:
    struct Observer {
        ObserverId id = 0;
        QString name;
        bool owned = false;
        QPointer<QObject> owner;
        const QObject* ownerKey = nullptr;
        std::shared_ptr<Block> block;
    };

    void dropDeadOwners();

    mutable std::mutex m_mutex;
    std::vector<Observer> m_observers;
    // The context of the owners' destroyed connections: they end with the center.
    std::unique_ptr<QObject> m_context;
    ObserverId m_nextId = 1;
};
