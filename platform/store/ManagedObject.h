#pragma once

#include "platform/store/EntityDescription.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class ManagedObjectContext;

// One row of an entity, as a context holds it. Its values are read and written by attribute
// name; entity classes derive from it and add typed accessors. Changes stay in the object's
// context until the context saves them.
//
// An object belongs to the context that inserted or fetched it, and is used on that context's
// thread (the main thread). After its deletion is saved, or its insertion rolled back or undone
// (a failed ChangeScope), it is detached: it keeps its values but belongs to no context.
class ManagedObject : public std::enable_shared_from_this<ManagedObject> {
public:
    ManagedObject();
    virtual ~ManagedObject();

    ManagedObject(const ManagedObject&) = delete;
    ManagedObject& operator=(const ManagedObject&) = delete;

    [[nodiscard]] const EntityDescription& entity() const { return *m_entity; }
    [[nodiscard]] ManagedObjectContext* managedObjectContext() const { return m_context; }

    // The value of the attribute as the context sees it (own pending changes included); an
    // invalid QVariant for null.
    [[nodiscard]] QVariant value(const QString& key) const;
    // Sets the attribute; the value is converted to the attribute's type (null when it cannot be).
    void setValue(const QString& key, const QVariant& value);
    // A JSON value as an attribute value: a JSON null and a missing value give no value.
    [[nodiscard]] static QVariant attributeValue(const QJsonValue& value);
    [[nodiscard]] bool isNil(const QString& key) const { return !value(key).isValid(); }

    // Typed reads: null reads as a null string, 0, 0.0, false or an invalid date.
    [[nodiscard]] QString stringValue(const QString& key) const;
    [[nodiscard]] qint64 integerValue(const QString& key) const;
    [[nodiscard]] double doubleValue(const QString& key) const;
    [[nodiscard]] bool boolValue(const QString& key) const;
    [[nodiscard]] QDateTime dateValue(const QString& key) const;
    // A null QString sets no value, an empty one the empty text.
    void setString(const QString& key, const QString& text);

    // The row's key in the store; 0 until the object has been saved.
    [[nodiscard]] qint64 objectId() const { return m_pk; }
    [[nodiscard]] bool isInserted() const { return m_state == State::Inserted; }
    [[nodiscard]] bool isDeleted() const { return m_state == State::Deleted; }
    [[nodiscard]] bool isUpdated() const;
    [[nodiscard]] bool hasChanges() const { return isInserted() || isDeleted() || isUpdated(); }

private:
    friend class ManagedObjectContext;

    enum class State { Detached, Inserted, Committed, Deleted };

    [[nodiscard]] int attributeIndex(const QString& key) const;

    EntityDescriptionPtr m_entity;
    ManagedObjectContext* m_context = nullptr;
    State m_state = State::Detached;
    qint64 m_pk = 0;
    quint64 m_insertSequence = 0;
    QList<QVariant> m_committed; // the values as the store holds them
    QList<QVariant> m_current;   // the values with this context's changes
};

using ManagedObjectPtr = std::shared_ptr<ManagedObject>;
