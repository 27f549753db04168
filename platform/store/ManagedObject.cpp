/*
 * Keeps an object's attribute values by position in its entity and maps names to positions, so
 * every read and write goes through attributeIndex and then m_current. setValue converts the value
 * to the attribute's type and skips it when nothing would change. Before the write it tells the
 * owning context, so open scopes can snapshot the old state, and a committed object is then
 * registered as updated. isUpdated compares m_current with m_committed slot by slot.
 */
#include "platform/store/ManagedObject.h"

#include "platform/store/ManagedObjectContext.h"
#include "platform/store/StoreLog.h"

#include <QtDebug>

ManagedObject::ManagedObject() = default;
ManagedObject::~ManagedObject() = default;

int ManagedObject::attributeIndex(const QString& key) const
{
    // An object without an entity, or an unknown key, gives -1; debug builds also stop at the
    // assertion, while release builds only log and go on with -1.
    const int index = m_entity ? m_entity->indexOf(key) : -1;
    if (index < 0) {
        qCCritical(lcPlatformStore, "Entity %s has no attribute %s", m_entity ? qPrintable(m_entity->name()) : "(none)", qPrintable(key));
        Q_ASSERT_X(false, "ManagedObject", "unknown attribute");
    }
    return index;
}

QVariant ManagedObject::value(const QString& key) const
{
    const int index = attributeIndex(key);
    // An unknown key reads as null instead of indexing out of range.
    return index < 0 ? QVariant() : m_current.at(index);
}

void ManagedObject::setValue(const QString& key, const QVariant& value)
{
    const int index = attributeIndex(key);
    if (index < 0)
        return;
    const QVariant coerced = EntityDescription::coerce(m_entity->attributes().at(index).type, value);
    // Validity is compared too, so null and a value that compares equal to it are told apart.
    if (coerced == m_current.at(index) && coerced.isValid() == m_current.at(index).isValid())
        return;
    if (m_context)
        m_context->objectWillChange(*this);
    m_current[index] = coerced;
    // Only committed objects join the context's updated set; an insert is already in the insert
    // list and is written whole.
    if (m_state == State::Committed && m_context)
        m_context->objectDidChange(this);
}

QString ManagedObject::stringValue(const QString& key) const
{
    const QVariant v = value(key);
    return v.isValid() ? v.toString() : QString();
}

qint64 ManagedObject::integerValue(const QString& key) const
{
    return value(key).toLongLong();
}

double ManagedObject::doubleValue(const QString& key) const
{
    return value(key).toDouble();
}

bool ManagedObject::boolValue(const QString& key) const
{
    return value(key).toBool();
}

QDateTime ManagedObject::dateValue(const QString& key) const
{
    const QVariant v = value(key);
    return v.isValid() ? v.toDateTime() : QDateTime();
}

void ManagedObject::setString(const QString& key, const QString& text)
{
    setValue(key, text.isNull() ? QVariant() : QVariant(text));
}

bool ManagedObject::isUpdated() const
{
    // Inserted, deleted and detached objects never count as updated; their state alone says what
    // save() does with them.
    if (m_state != State::Committed)
        return false;
    for (int i = 0; i < m_current.size(); ++i) {
        if (m_current.at(i) != m_committed.at(i) || m_current.at(i).isValid() != m_committed.at(i).isValid())
            return true;
    }
    return false;
}

QVariant ManagedObject::attributeValue(const QJsonValue& value)
{
    return value.isNull() || value.isUndefined() ? QVariant() : value.toVariant();
}
