/*
 * Holds named layout builders behind a mutex. instance() goes through the seam, whose factory
 * makes an empty registry.
 */
#include "platform/ui/NibRegistry.h"

corvex::Seam<NibRegistry>& NibRegistry::seam()
{
    static corvex::Seam<NibRegistry> seam([] { return std::make_shared<NibRegistry>(); });
    return seam;
}

NibRegistry& NibRegistry::instance()
{
    return *seam().get();
}

void NibRegistry::registerNib(const QString& name, Builder builder)
{
    // A builder without an owner is wrapped so that it ignores the owner it is passed.
    registerNib(name, OwnedBuilder([builder = std::move(builder)](QObject*) { return builder(); }));
}

void NibRegistry::registerNib(const QString& name, OwnedBuilder builder)
{
    std::lock_guard lock(m_mutex);
    // insert replaces any builder already registered under the same name.
    m_builders.insert(name, std::move(builder));
}

void NibRegistry::unregisterNib(const QString& name)
{
    std::lock_guard lock(m_mutex);
    m_builders.remove(name);
}

bool NibRegistry::contains(const QString& name) const
{
    std::lock_guard lock(m_mutex);
    return m_builders.contains(name);
}

QStringList NibRegistry::names() const
{
    std::lock_guard lock(m_mutex);
    return m_builders.keys();
}

QList<QObject*> NibRegistry::instantiate(const QString& name) const
{
    return instantiate(name, nullptr);
}

QList<QObject*> NibRegistry::instantiate(const QString& name, QObject* owner) const
{
    // The builder is copied under the lock and run after the lock is released. A builder can
    // therefore register or instantiate layouts itself without blocking on this non-recursive
    // mutex. An unknown name gives an empty function and so an empty list.
    OwnedBuilder builder;
    {
        std::lock_guard lock(m_mutex);
        builder = m_builders.value(name);
    }
    return builder ? builder(owner) : QList<QObject*>();
}
