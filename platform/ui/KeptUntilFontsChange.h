#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QObject>

#include <utility>

// What was worked out from fonts for a key (a text's lines, a fitted font, a shaped line), kept
// until the fonts change (a font added to the app) or `most` are kept, when all are forgotten.
// Made once per kind as a function's static and used on the application's thread.
template <typename Key, typename Value>
class KeptUntilFontsChange final {
public:
    explicit KeptUntilFontsChange(qsizetype most)
        : m_most(most)
    {
    }

    // The value kept for `key`, or the one `make()` gives, kept from now on.
    template <typename Make>
    Value get(Key key, const Make& make)
    {
        watchFonts();
        const auto known = m_kept.constFind(key);
        if (known != m_kept.cend())
            return *known;
        if (m_kept.size() >= m_most)
            m_kept.clear();
        Value made = make();
        m_kept.insert(std::move(key), made);
        return made;
    }

private:
    void watchFonts()
    {
        if (m_watched)
            return;
        m_watched = true;
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [this] { m_kept.clear(); });
    }

    QHash<Key, Value> m_kept;
    qsizetype m_most;
    bool m_watched = false;
};
