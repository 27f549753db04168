#pragma once

#include "platform/core/Seam.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

// Stand-in for the phone's interface files: a layout is a function, registered under a name,
// that builds its top-level objects. Views that the phone would load from a file named after
// their class register a builder under their class name. A layout with an owner (the view that
// loads it, as "File's Owner") gets that owner handed to its builder, which fills the owner's
// outlets while it builds.
class NibRegistry final {
public:
    using Builder = std::function<QList<QObject*>()>;
    using OwnedBuilder = std::function<QList<QObject*>(QObject* owner)>;

    NibRegistry() = default;

    // The installed registry (empty until something registers).
    [[nodiscard]] static NibRegistry& instance();
    [[nodiscard]] static corvex::Seam<NibRegistry>& seam();

    void registerNib(const QString& name, Builder builder);
    void registerNib(const QString& name, OwnedBuilder builder);
    void unregisterNib(const QString& name);
    [[nodiscard]] bool contains(const QString& name) const;
    // Every registered layout name.
    [[nodiscard]] QStringList names() const;
    // The layout's top-level objects, newly made and owned by the caller; empty when unknown.
    [[nodiscard]] QList<QObject*> instantiate(const QString& name) const;
    // The same, with an owner for the builder to fill (null: a layout without an owner).
    [[nodiscard]] QList<QObject*> instantiate(const QString& name, QObject* owner) const;

    // The first top-level object that is a T; the other objects are deleted. nullptr when the
    // layout is unknown or holds no T.
    template <typename T>
    [[nodiscard]] T* loadFirst(const QString& name, QObject* owner = nullptr) const
    {
        T* found = nullptr;
        for (QObject* object : instantiate(name, owner)) {
            if (!found) {
                if (T* match = qobject_cast<T*>(object)) {
                    found = match;
                    continue;
                }
            }
            delete object;
        }
        return found;
    }

private:

    mutable std::mutex m_mutex;
    QHash<QString, OwnedBuilder> m_builders;
};
