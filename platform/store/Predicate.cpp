/*
 * Holds an immutable tree of nodes that the factory functions and the &&, || and ! operators
 * build, where each operator shares its operands' subtrees rather than copying them. Two walks
 * read the same tree. evaluate() checks a ManagedObject in memory with three-valued logic, and
 * matches() treats unknown as no match. toSql() writes a WHERE clause with one "?" per value and
 * appends the binds in placeholder order. Both walks give a fixed false for unknown keys and for
 * values that do not coerce. sameNode() and nodeHash() compare and hash the tree strictly, so that
 * predicates that are the same always hash equal.
 */
#include "platform/store/Predicate.h"

#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/StoreLog.h"

#include <QHashFunctions>
#include <QtDebug>

#include <algorithm>
#include <cstring>

namespace {

// True is the match-all leaf. The comparisons use one value, In uses a list and Contains uses one
// text. And and Or use left and right, while Not uses only left.
enum class Op { True, Eq, Ne, Lt, Le, Gt, Ge, In, Contains, And, Or, Not };

// Wraps an attribute name in double quotes so it reaches SQL as an identifier: age becomes "age".
QString quoted(const QString& identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

} // namespace

// Held only through shared_ptr to const, so a node is never changed after it is built and can
// safely be a subtree of several predicates.
struct Predicate::Node {
    Op op = Op::True;
    QString key;
    QVariantList values;
    std::shared_ptr<const Node> left;
    std::shared_ptr<const Node> right;
};

namespace {

using NodePtr = std::shared_ptr<const Predicate::Node>;

// Builds a comparison, In or Contains node, and leaves both child pointers null.
NodePtr leaf(Op op, const QString& key, QVariantList values)
{
    auto node = std::make_shared<Predicate::Node>();
    node->op = op;
    node->key = key;
    node->values = std::move(values);
    return node;
}

// The "=" fallback is never reached from toSql(), because True, And, Or, Not, In and Contains all
// return before this is called.
const char* comparisonOperator(Op op)
{
    switch (op) {
    case Op::Eq:
        return "=";
    case Op::Ne:
        return "<>";
    case Op::Lt:
        return "<";
    case Op::Le:
        return "<=";
    case Op::Gt:
        return ">";
    case Op::Ge:
        return ">=";
    default:
        return "=";
    }
}

// Reads the sign of a compare() result: Le with order -1 holds, and Gt with order 0 does not.
bool comparisonHolds(Op op, int order)
{
    switch (op) {
    case Op::Eq:
        return order == 0;
    case Op::Ne:
        return order != 0;
    case Op::Lt:
        return order < 0;
    case Op::Le:
        return order <= 0;
    case Op::Gt:
        return order > 0;
    case Op::Ge:
        return order >= 0;
    default:
        return false;
    }
}

bool isNilValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    // The extra check also counts a null QString inside a valid variant as nil, while an empty
    // non-null QString stays a real value to compare against.
    return value.metaType().id() == QMetaType::QString && value.toString().isNull();
}

// Gives -1 for an unknown key after logging it, and Q_ASSERT_X stops debug builds. Callers then
// answer a fixed false, or "0" in SQL.
int attributeIndex(const EntityDescription& entity, const QString& key)
{
    const int index = entity.indexOf(key);
    if (index < 0) {
        qCCritical(lcPlatformStore, "Predicate names the unknown attribute %s of %s", qPrintable(key), qPrintable(entity.name()));
        Q_ASSERT_X(false, "Predicate", "unknown attribute");
    }
    return index;
}

// SQL's three-valued logic: nullopt is "unknown".
std::optional<bool> evaluate(const Predicate::Node& node, const ManagedObject& object)
{
    const EntityDescription& entity = object.entity();
    switch (node.op) {
    case Op::True:
        return true;
    case Op::And: {
        const auto a = evaluate(*node.left, object);
        const auto b = evaluate(*node.right, object);
        // False beats unknown: (false, unknown) gives false and (true, unknown) gives unknown.
        // Only both true gives true.
        if (a == false || b == false)
            return false;
        if (a && b)
            return true;
        return std::nullopt;
    }
    case Op::Or: {
        const auto a = evaluate(*node.left, object);
        const auto b = evaluate(*node.right, object);
        // True beats unknown: (true, unknown) gives true. Only both false gives false.
        if (a == true || b == true)
            return true;
        if (a && b)
            return false;
        return std::nullopt;
    }
    case Op::Not: {
        const auto a = evaluate(*node.left, object);
        // NOT unknown stays unknown, so !equal("x", 5) does not match an object whose x is null,
        // just as in SQL.
        if (!a)
            return std::nullopt;
        return !*a;
    }
    default:
        break;
    }

    const int index = attributeIndex(entity, node.key);
    if (index < 0)
        return false;
    const AttributeType type = entity.attributes().at(index).type;
    // An invalid current value is handled as the attribute being null.
    const QVariant current = object.value(node.key);

    // Values that do not coerce are dropped, the same way toSql() drops them. When none are left
    // the answer is false even for a null attribute, matching the "0" in SQL. Otherwise a null
    // attribute is unknown.
    if (node.op == Op::In) {
        bool any = false;
        bool hit = false;
        for (const QVariant& raw : node.values) {
            const QVariant value = EntityDescription::coerce(type, raw);
            if (!value.isValid())
                continue;
            any = true;
            if (current.isValid() && EntityDescription::compare(type, current, value) == 0)
                hit = true;
        }
        if (!any)
            return false;
        if (!current.isValid())
            return std::nullopt;
        return hit;
    }
    if (node.op == Op::Contains) {
        // Only text attributes can hold text; any other type is false, like the "0" toSql()
        // writes.
        if (type != AttributeType::String)
            return false;
        if (!current.isValid())
            return std::nullopt;
        // The text is not coerced. It is case-sensitive, like instr(), and an empty text is found
        // in any non-null value.
        return current.toString().contains(node.values.value(0).toString());
    }

    const QVariant raw = node.values.value(0);
    const bool rawNil = isNilValue(raw);
    // Against a nil value, Eq and Ne turn into a null test that is never unknown, matching IS NULL
    // and IS NOT NULL.
    if (rawNil && (node.op == Op::Eq || node.op == Op::Ne))
        return node.op == Op::Eq ? !current.isValid() : current.isValid();
    const QVariant value = EntityDescription::coerce(type, raw);
    // A value that does not coerce gives false. After that a null attribute is unknown, so
    // notEqual("x", 5) does not match a null x, like x <> 5 in SQL.
    if (!value.isValid())
        return false;
    if (!current.isValid())
        return std::nullopt;
    return comparisonHolds(node.op, EntityDescription::compare(type, current, value));
}

// Mirrors evaluate() case by case. Every fixed false there is the constant "0" here, so the
// database and memory agree.
QString toSql(const Predicate::Node& node, const EntityDescription& entity, QVariantList& binds)
{
    switch (node.op) {
    case Op::True:
        return QStringLiteral("1");
    case Op::And:
    case Op::Or: {
        // One after the other: the binds must follow the order of the placeholders.
        const QString left = toSql(*node.left, entity, binds);
        const QString right = toSql(*node.right, entity, binds);
        // Each And and Or is wrapped in parentheses so the tree's grouping survives SQL
        // precedence: (a || b) && c gives ((a OR b) AND c).
        return QLatin1Char('(') + left + (node.op == Op::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + right
            + QLatin1Char(')');
    }
    case Op::Not:
        return QStringLiteral("(NOT ") + toSql(*node.left, entity, binds) + QLatin1Char(')');
    default:
        break;
    }

    const int index = attributeIndex(entity, node.key);
    if (index < 0)
        return QStringLiteral("0");
    const AttributeType type = entity.attributes().at(index).type;
    // The column name comes from the entity's attribute list, not from the node's key.
    const QString column = quoted(entity.attributes().at(index).name);

    // Writes one "?" and one stored bind per value that coerces. With three values of which one
    // fails, the result is "col" IN (?,?) with two binds.
    if (node.op == Op::In) {
        QStringList marks;
        for (const QVariant& raw : node.values) {
            const QVariant value = EntityDescription::coerce(type, raw);
            if (!value.isValid())
                continue;
            marks << QStringLiteral("?");
            binds << EntityDescription::toStorage(type, value);
        }
        if (marks.isEmpty())
            return QStringLiteral("0");
        return column + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    if (node.op == Op::Contains) {
        if (type != AttributeType::String)
            return QStringLiteral("0");
        // Binds the text as given, without toStorage(), and without coercing it.
        binds << node.values.value(0).toString();
        // instr() gives a 1-based position or 0. A NULL column gives NULL, so the row is dropped,
        // like evaluate()'s unknown.
        return QStringLiteral("(instr(") + column + QStringLiteral(", ?) > 0)");
    }

    const QVariant raw = node.values.value(0);
    const bool rawNil = isNilValue(raw);
    if (rawNil && (node.op == Op::Eq || node.op == Op::Ne))
        return column + (node.op == Op::Eq ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL"));
    const QVariant value = EntityDescription::coerce(type, raw);
    if (!value.isValid())
        return QStringLiteral("0");
    // Appends the bind just before its placeholder. less("age", 30) gives "age" < ? with the
    // stored form of 30 bound.
    binds << EntityDescription::toStorage(type, value);
    return column + QLatin1Char(' ') + QLatin1String(comparisonOperator(node.op)) + QStringLiteral(" ?");
}

// Strict: a value that would give another SQL bind or another match is another value, even
// where QVariant's own comparison calls them equal (a null and an empty text, 1 and 1.0).
bool sameValue(const QVariant& a, const QVariant& b)
{
    // Types must match exactly, so an int 1 and a double 1.0 are different values.
    if (a.metaType() != b.metaType() || a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    switch (a.metaType().id()) {
    case QMetaType::QString: {
        const QString& x = *static_cast<const QString*>(a.constData());
        const QString& y = *static_cast<const QString*>(b.constData());
        // Content alone is not enough: a null text and an empty text differ.
        return x.isNull() == y.isNull() && x == y;
    }
    case QMetaType::QByteArray: {
        const QByteArray& x = *static_cast<const QByteArray*>(a.constData());
        const QByteArray& y = *static_cast<const QByteArray*>(b.constData());
        return x.isNull() == y.isNull() && x == y;
    }
    case QMetaType::Double:
        // Compares bytes, so -0.0 and 0.0 differ, and a NaN equals itself when its bits are the
        // same.
        return std::memcmp(a.constData(), b.constData(), sizeof(double)) == 0;
    case QMetaType::Float:
        return std::memcmp(a.constData(), b.constData(), sizeof(float)) == 0;
    case QMetaType::QVariantList: {
        const auto& x = *static_cast<const QVariantList*>(a.constData());
        const auto& y = *static_cast<const QVariantList*>(b.constData());
        // Compares lists element by element with the same strict rule.
        return x.size() == y.size() && std::equal(x.cbegin(), x.cend(), y.cbegin(), sameValue);
    }
    default:
        return a == b;
    }
}

// Mixes in the type id first, then the content only for text and integer-like types. Other types
// add only their type. Values that sameValue() calls the same therefore always hash the same.
size_t valueHash(const QVariant& value, size_t seed)
{
    seed = qHashMulti(seed, value.metaType().id());
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return qHash(*static_cast<const QString*>(value.constData()), seed);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return qHash(value.toLongLong(), seed);
    default:
        return seed; // told apart by sameValue()
    }
}

bool sameNode(const Predicate::Node& a, const Predicate::Node& b)
{
    // Shared subtrees let identical pointers answer at once, without a walk.
    if (&a == &b)
        return true;
    if (a.op != b.op || a.key != b.key || a.values.size() != b.values.size())
        return false;
    if (!std::equal(a.values.cbegin(), a.values.cend(), b.values.cbegin(), sameValue))
        return false;
    if (bool(a.left) != bool(b.left) || bool(a.right) != bool(b.right))
        return false;
    // Child presence must match before recursing, so a Not never equals a leaf.
    return (!a.left || sameNode(*a.left, *b.left)) && (!a.right || sameNode(*a.right, *b.right));
}

// The right subtree is hashed on the seed left by the left one, plus one. Order counts, and
// sameNode() also tells a && b apart from b && a.
size_t nodeHash(const Predicate::Node& node, size_t seed)
{
    seed = qHashMulti(seed, int(node.op), node.key);
    for (const QVariant& value : node.values)
        seed = valueHash(value, seed);
    if (node.left)
        seed = nodeHash(*node.left, seed);
    if (node.right)
        seed = nodeHash(*node.right, seed + 1);
    return seed;
}

} // namespace

// The default is a True leaf: every object matches, and the SQL is "1".
Predicate::Predicate()
    : m_node(leaf(Op::True, {}, {}))
{
}

Predicate::Predicate(std::shared_ptr<const Node> node)
    : m_node(std::move(node))
{
}

Predicate Predicate::equal(const QString& key, const QVariant& value)
{
    return Predicate(leaf(Op::Eq, key, {value}));
}

Predicate Predicate::notEqual(const QString& key, const QVariant& value)
{
    return Predicate(leaf(Op::Ne, key, {value}));
}

Predicate Predicate::less(const QString& key, const QVariant& value)
{
    return Predicate(leaf(Op::Lt, key, {value}));
}

Predicate Predicate::greater(const QString& key, const QVariant& value)
{
    return Predicate(leaf(Op::Gt, key, {value}));
}

Predicate Predicate::greaterOrEqual(const QString& key, const QVariant& value)
{
    return Predicate(leaf(Op::Ge, key, {value}));
}

Predicate Predicate::in(const QString& key, const QVariantList& values)
{
    return Predicate(leaf(Op::In, key, values));
}

Predicate Predicate::contains(const QString& key, const QString& text)
{
    // A null text becomes empty, so the bind is never null and a non-null text column always
    // contains it.
    return Predicate(leaf(Op::Contains, key, {text.isNull() ? QString(QLatin1String("")) : text}));
}

// Only new parent nodes are made; a and b stay as they are and keep sharing their nodes.
Predicate operator&&(const Predicate& a, const Predicate& b)
{
    auto node = std::make_shared<Predicate::Node>();
    node->op = Op::And;
    node->left = a.m_node;
    node->right = b.m_node;
    return Predicate(node);
}

Predicate operator||(const Predicate& a, const Predicate& b)
{
    auto node = std::make_shared<Predicate::Node>();
    node->op = Op::Or;
    node->left = a.m_node;
    node->right = b.m_node;
    return Predicate(node);
}

Predicate operator!(const Predicate& a)
{
    auto node = std::make_shared<Predicate::Node>();
    node->op = Op::Not;
    node->left = a.m_node;
    return Predicate(node);
}

bool Predicate::matches(const ManagedObject& object) const
{
    // Unknown counts as no match, the same way a WHERE clause drops rows it cannot decide.
    return evaluate(*m_node, object).value_or(false);
}

QString Predicate::sql(const EntityDescription& entity, QVariantList& binds) const
{
    // The binds are appended, not cleared, so this clause's binds follow any already in the list.
    return toSql(*m_node, entity, binds);
}

bool Predicate::sameAs(const Predicate& other) const
{
    return sameNode(*m_node, *other.m_node);
}

size_t Predicate::hash() const
{
    // Starts from seed 0, so the same tree always gives the same hash.
    return nodeHash(*m_node, 0);
}
