/*
 * Keeps observers in registration order in one list under a mutex. Posting copies the matching ids
 * and shared blocks out under the lock, then calls each block unlocked, so a block may add, remove
 * or post again without deadlocking. Owned observers go when their owner's destroyed signal fires
 * and, as a fallback, at each post.
 */
#include "platform/core/NotificationCenter.h"

#include <QObject>

#include <algorithm>

corvex::Seam<NotificationCenter>& NotificationCenter::seam()
{
    static corvex::Seam<NotificationCenter> seam([] { return std::make_shared<NotificationCenter>(); });
    return seam;
}

NotificationCenter::NotificationCenter()
    : m_context(std::make_unique<QObject>())
{
}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter()
{
    return *seam().get();
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const QObject* owner, const QString& name, Block block)
{
    std::lock_guard lock(m_mutex);
    Observer observer;
    observer.id = m_nextId++;
    observer.name = name;
    observer.owned = owner != nullptr;
    // The QPointer turns null once the owner is destroyed, while ownerKey keeps the raw address so
    // removeObserver(owner, name) can still match it after that.
    observer.owner = const_cast<QObject*>(owner);
    observer.ownerKey = owner;
    // Shared so that a post which copied it can still call it after the observer has been erased
    // mid-post.
    observer.block = std::make_shared<Block>(std::move(block));
    m_observers.push_back(std::move(observer));
    const ObserverId id = m_observers.back().id;
    // A screen observing a name that is not posted again (a device connecting) would otherwise
    // leave its block, and what the block holds, here until the next post of any name.
    if (owner)
        QObject::connect(owner, &QObject::destroyed, m_context.get(), [this, id] { removeObserver(id); });
    return id;
}

void NotificationCenter::removeObserver(ObserverId id)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_observers, [id](const Observer& o) { return o.id == id; });
}

void NotificationCenter::removeObserver(const QObject* owner, const QString& name)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_observers, [&](const Observer& o) {
        // A null owner matches nothing here because unowned observers are skipped; those leave
        // only by id.
        return o.owned && o.ownerKey == owner && (name.isEmpty() || o.name == name);
    });
}

void NotificationCenter::dropDeadOwners()
{
    // Called only with m_mutex held.
    std::erase_if(m_observers, [](const Observer& o) { return o.owned && o.owner.isNull(); });
}

void NotificationCenter::postNotification(const Notification& notification)
{
    std::vector<std::pair<ObserverId, std::shared_ptr<Block>>> targets;
    {
        std::lock_guard lock(m_mutex);
        dropDeadOwners();
        for (const auto& o : m_observers) {
            if (o.name == notification.name)
                targets.emplace_back(o.id, o.block);
        }
    }
    // Each target is checked again under the lock just before its call: if the first of two
    // observers removes the second, the second's block does not run.
    for (const auto& [id, block] : targets) {
        // An earlier observer may have removed this one, or destroyed its owner.
        bool alive = false;
        {
            std::lock_guard lock(m_mutex);
            alive = std::any_of(m_observers.begin(), m_observers.end(), [id = id](const Observer& o) {
                return o.id == id && (!o.owned || !o.owner.isNull());
            });
        }
        if (alive)
            (*block)(notification);
    }
}

void NotificationCenter::postNotificationName(const QString& name, const QVariant& object, const QVariantMap& userInfo)
{
    postNotification(Notification{name, object, userInfo});
}

int NotificationCenter::observerCount(const QString& name) const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_observers.begin(), m_observers.end(), [&](const Observer& o) {
        return o.name == name && (!o.owned || !o.owner.isNull());
    }));
}
