#pragma once

#include <functional>
#include <mutex>

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "platform/core/Seam.h"

// Stand-in for the phone's interface files: a layout is a function, registered under a name,
// that builds its top-level objects. Views that the phone would load from a file named after
// their class register a builder under their class name.
class NibRegistry final {
public:
    using Builder = std::function<QList<QObject*>()>;

    NibRegistry() = default;

    // The installed registry (empty until something registers).
    [[nodiscard]] static NibRegistry& instance();
    [[nodiscard]] static corvex::Seam<NibRegistry>& seam();

    void registerNib(const QString& name, Builder builder);
    void unregisterNib(const QString& name);
    [[nodiscard]] bool contains(const QString& name) const;
    // The layout's top-level objects, newly made and owned by the caller; empty when unknown.
    [[nodiscard]] QList<QObject*> instantiate(const QString& name) const;

    // The first top-level object that is a T; the other objects are deleted. nullptr when the
    // layout is unknown or holds no T.
    template <typename T>
    [[nodiscard]] T* loadFirst(const QString& name) const
    {
        T* found = nullptr;
        for (QObject* object : instantiate(name)) {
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
    QHash<QString, Builder> m_builders;
};
