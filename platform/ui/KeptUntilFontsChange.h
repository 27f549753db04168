#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <list>
#include <utility>

// What was worked out from fonts for a key (a text's lines, a fitted font, a shaped line), kept
// until the fonts change (a font added to the app). At most `most` are kept: a new one then takes
// the place of the one asked for least lately. Keys are texts, and some texts are new every day
// (a date and time beside a programme), so whatever would keep every key grows a little each day
// until its bound; forgetting all at the bound dropped what the screens on show still ask for, and
// then grew again. Made once per kind as a function's static and used on the application's thread.
template <typename Key, typename Value>
class KeptUntilFontsChange final {
public:
    explicit KeptUntilFontsChange(qsizetype most)
        : m_most(std::max<qsizetype>(1, most))
    {
    }
    ~KeptUntilFontsChange() { QObject::disconnect(m_fontsChanged); }
    KeptUntilFontsChange(const KeptUntilFontsChange&) = delete;
    KeptUntilFontsChange& operator=(const KeptUntilFontsChange&) = delete;

    // The value kept for `key`, or the one `make()` gives, kept from now on.
    template <typename Make>
    Value get(Key key, const Make& make)
    {
        watchFonts();
        const auto known = m_where.constFind(key);
        if (known != m_where.cend()) {
            m_order.splice(m_order.begin(), m_order, known.value());
            return m_order.front().second;
        }
        Value made = make();
        if (m_where.size() >= m_most) {
            m_where.remove(m_order.back().first);
            m_order.pop_back();
        }
        m_order.emplace_front(key, made);
        m_where.insert(std::move(key), m_order.begin());
        return made;
    }

    [[nodiscard]] qsizetype size() const { return m_where.size(); }
    [[nodiscard]] bool contains(const Key& key) const { return m_where.contains(key); }

private:
    using Order = std::list<std::pair<Key, Value>>;

    void watchFonts()
    {
        if (m_watched)
            return;
        m_watched = true;
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            m_fontsChanged = QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [this] {
                m_where.clear();
                m_order.clear();
            });
        }
    }

    // The kept pairs, the one asked for last first.
    Order m_order;
    QHash<Key, typename Order::iterator> m_where;
    qsizetype m_most;
    QMetaObject::Connection m_fontsChanged;
    bool m_watched = false;
};
