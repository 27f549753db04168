#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Our keyed archive of a record: a map of key -> value that keeps the key names, the value
// kinds (32-bit and 64-bit integers, flags, texts, nested archives, dictionaries) and the
// record's class name under "$class". Stored through the archive helpers of the app. A text
// that is absent is not written, so it reads back absent; a missing key reads as the empty
// value of its kind.
class KeyedArchive {
public:
    explicit KeyedArchive(const QString& className);

    // The archive in value, when it is one of className.
    [[nodiscard]] static std::optional<KeyedArchive> open(const QVariant& value, const QString& className);

    void encodeInt32(qint32 value, const QString& key);
    void encodeInt64(qint64 value, const QString& key);
    void encodeBool(bool value, const QString& key);
    // Texts, nested archives and dictionaries; an invalid or null value writes nothing.
    void encodeObject(const QVariant& value, const QString& key);
    void encodeObject(const QString& value, const QString& key);

    [[nodiscard]] qint32 decodeInt32(const QString& key) const;
    [[nodiscard]] qint64 decodeInt64(const QString& key) const;
    [[nodiscard]] bool decodeBool(const QString& key) const;
    [[nodiscard]] QString decodeString(const QString& key) const;
    [[nodiscard]] QVariant decodeObject(const QString& key) const;

    [[nodiscard]] QVariantMap map() const { return m_map; }

private:
    QVariantMap m_map;
};
