#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

class EntityDescription;
class ManagedObject;

// A condition on the attributes of one entity. The same condition is checked in SQL against
// the saved rows and in memory against the context's pending objects, with SQL's rules for null
// (a comparison with null is unknown, and unknown never matches), so both give the same answer.
// Values are always bound as parameters; only attribute names from the entity reach the SQL.
//
//   Predicate::equal("localDevice_id", rid) && Predicate::equal("c_key", key)
//   Predicate::in("drive", {1, 2})
class Predicate final {
public:
    // Matches every row.
    Predicate();

    // Equal to a null value means "is null"; not equal to null means "is not null".
    [[nodiscard]] static Predicate equal(const QString& key, const QVariant& value);
    [[nodiscard]] static Predicate notEqual(const QString& key, const QVariant& value);
    [[nodiscard]] static Predicate less(const QString& key, const QVariant& value);
    [[nodiscard]] static Predicate greater(const QString& key, const QVariant& value);
    [[nodiscard]] static Predicate greaterOrEqual(const QString& key, const QVariant& value);
    // Values that cannot be read as the attribute's type match nothing.
    [[nodiscard]] static Predicate in(const QString& key, const QVariantList& values);
    // Text attribute holding the text (case-sensitive).
    [[nodiscard]] static Predicate contains(const QString& key, const QString& text);

    friend Predicate operator&&(const Predicate& a, const Predicate& b);
    friend Predicate operator||(const Predicate& a, const Predicate& b);
    friend Predicate operator!(const Predicate& a);

    [[nodiscard]] bool matches(const ManagedObject& object) const;
    // The WHERE clause for the entity, appending the values to bind in order.
    [[nodiscard]] QString sql(const EntityDescription& entity, QVariantList& binds) const;

    // The same condition: the same tree of operators and keys, with values of the same type
    // and the same content (a null text is not an empty one; -0.0 is not 0.0). Two predicates
    // the same always give the same answer, without either being made into SQL.
    [[nodiscard]] bool sameAs(const Predicate& other) const;
    // Equal for predicates that are the same; cheap, for keying answers by their predicate.
    [[nodiscard]] size_t hash() const;

    struct Node;

private:
    explicit Predicate(std::shared_ptr<const Node> node);
    std::shared_ptr<const Node> m_node;
};
