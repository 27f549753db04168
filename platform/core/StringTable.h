#pragma once

#include "platform/core/Seam.h"

#include <QHash>
#include <QString>

#include <mutex>

// The app's fixed texts, looked up with the Chinese text itself as key. Without a translation
// the key shows, so the Chinese text appears wherever nothing else was given.
class StringTable final {
public:
    // The installed table (empty until loaded).
    [[nodiscard]] static StringTable& instance();
    [[nodiscard]] static corvex::Seam<StringTable>& seam();

    StringTable() = default;

    [[nodiscard]] QString text(const QString& key) const;
    void insert(const QString& key, const QString& translation);
    // A JSON object of key -> translation; false when the file cannot be read.
    bool load(const QString& path);
    void clear();

private:

    mutable std::mutex m_mutex;
    QHash<QString, QString> m_texts;
};

// The fixed text for key in the current string table.
[[nodiscard]] QString localizedString(const QString& key);
// The same for a key written in the source as UTF-8 text.
[[nodiscard]] QString localizedString(const char* utf8Key);
