/*
 * Holds a key-to-translation hash behind a mutex and reaches it through a seam whose default is an
 * empty table; lookups fall back to the key until load or insert fills it.
 */
#include "platform/core/StringTable.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

corvex::Seam<StringTable>& StringTable::seam()
{
    static corvex::Seam<StringTable> seam([] { return std::make_shared<StringTable>(); });
    return seam;
}

StringTable& StringTable::instance()
{
    return *seam().get();
}

QString StringTable::text(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_texts.constFind(key);
    // An empty translation counts as missing, so a key mapped to "" still shows the key.
    return it == m_texts.constEnd() || it->isEmpty() ? key : *it;
}

void StringTable::insert(const QString& key, const QString& translation)
{
    std::lock_guard lock(m_mutex);
    m_texts.insert(key, translation);
}

bool StringTable::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject())
        return false;
    const QJsonObject object = doc.object();
    // The lock is taken only after parsing; load overwrites matching keys, keeps all others, and
    // skips non-string values.
    std::lock_guard lock(m_mutex);
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it->isString())
            m_texts.insert(it.key(), it->toString());
    }
    return true;
}

void StringTable::clear()
{
    std::lock_guard lock(m_mutex);
    m_texts.clear();
}

QString localizedString(const QString& key)
{
    return StringTable::instance().text(key);
}

QString localizedString(const char* utf8Key)
{
    // Decoded as UTF-8, so a non-ASCII literal matches the same key given as a QString.
    return localizedString(QString::fromUtf8(utf8Key));
}
