/*
 * Implements the keyed archive as a QVariantMap that carries the class name under "$class". A
 * writer creates it with the class name and fills it through the encode methods. A reader gets one
 * from open, which checks the map type and the class name before any decode runs. Decodes never
 * fail: a missing key gives the default of the requested kind.
 */
#include "data/records/KeyedArchive.h"

namespace {

constexpr auto kClassKey = "$class";

} // namespace

KeyedArchive::KeyedArchive(const QString& className)
{
    m_map.insert(QString::fromLatin1(kClassKey), className);
}

std::optional<KeyedArchive> KeyedArchive::open(const QVariant& value, const QString& className)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    if (map.value(QString::fromLatin1(kClassKey)).toString() != className)
        return std::nullopt;
    KeyedArchive archive(className);
    // The whole stored map replaces the fresh one, so every stored key is kept, including keys
    // this class never decodes.
    archive.m_map = map;
    return archive;
}

void KeyedArchive::encodeInt32(qint32 value, const QString& key)
{
    // fromValue keeps the integer's exact width, so 32-bit and 64-bit values stay distinct kinds
    // in the map.
    m_map.insert(key, QVariant::fromValue<qint32>(value));
}

void KeyedArchive::encodeInt64(qint64 value, const QString& key)
{
    m_map.insert(key, QVariant::fromValue<qint64>(value));
}

void KeyedArchive::encodeBool(bool value, const QString& key)
{
    m_map.insert(key, value);
}

void KeyedArchive::encodeObject(const QVariant& value, const QString& key)
{
    // Nothing is stored rather than a null, which keeps the rule that an absent value reads back
    // absent.
    if (!value.isValid() || value.isNull())
        return;
    m_map.insert(key, value);
}

void KeyedArchive::encodeObject(const QString& value, const QString& key)
{
    if (value.isNull())
        return;
    m_map.insert(key, value);
}

qint32 KeyedArchive::decodeInt32(const QString& key) const
{
    // A value written with more bits keeps only its low 32, as a 32-bit read of it does.
    return static_cast<qint32>(m_map.value(key).toLongLong());
}

qint64 KeyedArchive::decodeInt64(const QString& key) const
{
    // toLongLong gives 0 for a missing key or a value that does not convert.
    return m_map.value(key).toLongLong();
}

bool KeyedArchive::decodeBool(const QString& key) const
{
    return m_map.value(key).toBool();
}

QString KeyedArchive::decodeString(const QString& key) const
{
    const QVariant value = m_map.value(key);
    // Only a stored QString counts; a number under the key reads back as null text rather than
    // being converted.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QVariant KeyedArchive::decodeObject(const QString& key) const
{
    return m_map.value(key);
}
