#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class ManagedObject;

// The kinds of value an attribute holds. Every attribute may also be null (no value).
enum class AttributeType {
    String,
    Integer, // 64-bit signed
    Double,
    Bool,
    Date, // stored as milliseconds since the epoch
};

struct AttributeDescription {
    QString name;
    AttributeType type = AttributeType::String;
};

// One table of the object store: its name, its attributes in declaration order, the indexes
// the queries need, a schema version and the factory of its object class.
//
// The schema lives in code. A store file only ever grows: a higher version may add attributes
// and indexes, and opening the file adds what is missing; nothing is renamed or dropped, so an
// older and a newer stack can share the file.
class EntityDescription final {
public:
    using Factory = std::function<std::shared_ptr<ManagedObject>()>;

    EntityDescription(QString name, int version, QList<AttributeDescription> attributes,
                      QList<QStringList> indexes, Factory factory);

    // The description of an entity whose objects are of class T (derived from ManagedObject,
    // default-constructible).
    template <class T>
    [[nodiscard]] static std::shared_ptr<const EntityDescription> make(QString name, int version,
                                                                      QList<AttributeDescription> attributes,
                                                                      QList<QStringList> indexes = {})
    {
        return std::make_shared<const EntityDescription>(std::move(name), version, std::move(attributes),
                                                         std::move(indexes), [] { return std::make_shared<T>(); });
    }

    [[nodiscard]] const QString& name() const { return m_name; }
    [[nodiscard]] int version() const { return m_version; }
    [[nodiscard]] const QList<AttributeDescription>& attributes() const { return m_attributes; }
    [[nodiscard]] const QList<QStringList>& indexes() const { return m_indexes; }
    // Position of the attribute, -1 when the entity has none of that name.
    [[nodiscard]] int indexOf(const QString& attribute) const { return m_index.value(attribute, -1); }
    [[nodiscard]] std::shared_ptr<ManagedObject> create() const;

    // Table and attribute names are written into SQL, so they must be plain identifiers.
    [[nodiscard]] static bool isValidIdentifier(const QString& name);
    // The value as the attribute type holds it; null (an invalid QVariant) when it is null or
    // cannot be read as that type.
    [[nodiscard]] static QVariant coerce(AttributeType type, const QVariant& value);
    // A coerced value as it is bound for SQLite, and a column value read back.
    [[nodiscard]] static QVariant toStorage(AttributeType type, const QVariant& value);
    [[nodiscard]] static QVariant fromStorage(AttributeType type, const QVariant& stored);
    // Orders two non-null coerced values of the type: negative, 0 or positive.
    [[nodiscard]] static int compare(AttributeType type, const QVariant& a, const QVariant& b);

private:
    QString m_name;
    int m_version = 1;
    QList<AttributeDescription> m_attributes;
    QList<QStringList> m_indexes;
    QHash<QString, int> m_index;
    Factory m_factory;
};

using EntityDescriptionPtr = std::shared_ptr<const EntityDescription>;
