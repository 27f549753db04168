/*
 * Describes one entity's table and converts attribute values between loose input, their typed
 * in-memory form and their SQLite column form. The constructor checks every name and builds the
 * name-to-position map, and it ends the process on bad input. coerce() normalises incoming values
 * to the attribute type. toStorage() gives what is bound for SQLite, and fromStorage() maps a
 * column back, reusing coerce() for the types stored as they are. compare() orders coerced values
 * of one type.
 */
#include "platform/store/EntityDescription.h"

#include "platform/core/LenientNumber.h"
#include "platform/store/ManagedObject.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QtDebug>

#include <cmath>

EntityDescription::EntityDescription(QString name, int version, QList<AttributeDescription> attributes,
                                     QList<QStringList> indexes, Factory factory)
    : m_name(std::move(name))
    , m_version(version)
    , m_attributes(std::move(attributes))
    , m_indexes(std::move(indexes))
    , m_factory(std::move(factory))
{
    // qFatal ends the process, so a description with an unusable name is never constructed.
    if (!isValidIdentifier(m_name))
        qFatal("Entity name is not a plain identifier: %s", qPrintable(m_name));
    for (int i = 0; i < m_attributes.size(); ++i) {
        const QString& attribute = m_attributes.at(i).name;
        // m_index doubles as the duplicate check: attributes {id, name} map to {id: 0, name: 1},
        // and a second "id" is already present.
        if (!isValidIdentifier(attribute) || m_index.contains(attribute))
            qFatal("Bad or repeated attribute %s in entity %s", qPrintable(attribute), qPrintable(m_name));
        m_index.insert(attribute, i);
    }
    // Every column of every index must name a declared attribute; this relies on m_index being
    // complete after the loop above.
    for (const QStringList& index : std::as_const(m_indexes)) {
        for (const QString& column : index) {
            if (!m_index.contains(column))
                qFatal("Index of entity %s names the unknown attribute %s", qPrintable(m_name), qPrintable(column));
        }
    }
}

std::shared_ptr<ManagedObject> EntityDescription::create() const
{
    // Without a factory, the object is a plain ManagedObject.
    return m_factory ? m_factory() : std::make_shared<ManagedObject>();
}

bool EntityDescription::isValidIdentifier(const QString& name)
{
    // A letter followed by up to 62 letters, digits or underscores, so 1 to 63 characters; "a1"
    // passes, while "_a" and "1a" do not, and "SQLITE_x" fails the prefix check in any case.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,62}$"));
    // SQLite keeps the names that start with "sqlite_" for itself.
    return pattern.match(name).hasMatch() && !name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

QVariant EntityDescription::coerce(AttributeType type, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const auto id = value.metaType().id();
    switch (type) {
    case AttributeType::String:
        if (id == QMetaType::QString)
            return value.toString().isNull() ? QVariant() : value;
        if (id == QMetaType::Double || id == QMetaType::Float) {
            // A whole number given as a JSON double prints without a fraction.
            const double d = value.toDouble();
            // Below 9e15 a whole double is exact and fits in qint64, so 3.0 becomes "3"; any other
            // value prints with 17 significant digits, enough to read back the same double, e.g.
            // 2.5 gives "2.5".
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
                return QString::number(static_cast<qint64>(d));
            return QString::number(d, 'g', 17);
        }
        if (value.canConvert<QString>()) {
            const QString text = value.toString();
            return text.isNull() ? QVariant() : QVariant(text);
        }
        return {};
    case AttributeType::Integer: {
        // Non-finite doubles give null; finite ones go through LenientNumber::clampedInt64.
        if (id == QMetaType::Double || id == QMetaType::Float) {
            const double d = value.toDouble();
            if (!std::isfinite(d))
                return {};
            return QVariant::fromValue<qint64>(LenientNumber::clampedInt64(d));
        }
        if (id == QMetaType::Bool)
            return QVariant::fromValue<qint64>(value.toBool() ? 1 : 0);
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        if (ok)
            return QVariant::fromValue<qint64>(n);
        // Text that is not a plain integer is tried as a trimmed double: " 4.0 " fails toLongLong,
        // parses as 4.0 and becomes 4, while "abc" gives null.
        const double d = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return QVariant::fromValue<qint64>(LenientNumber::clampedInt64(d));
        return {};
    }
    case AttributeType::Double: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case AttributeType::Bool:
        // Text is read case-insensitively after trimming: "Yes" is true and "no" is false. A
        // number is true unless zero ("0.0" false, "2" true), and anything else is null.
        if (id == QMetaType::QString) {
            const QString text = value.toString().trimmed().toLower();
            if (text == QLatin1String("true") || text == QLatin1String("yes"))
                return true;
            if (text == QLatin1String("false") || text == QLatin1String("no"))
                return false;
            bool ok = false;
            const double d = text.toDouble(&ok);
            return ok ? QVariant(d != 0.0) : QVariant();
        }
        return value.canConvert<bool>() ? QVariant(value.toBool()) : QVariant();
    case AttributeType::Date:
        // Only a valid QDateTime is kept; text and numbers give null.
        if (id == QMetaType::QDateTime) {
            const QDateTime date = value.toDateTime();
            return date.isValid() ? QVariant(date) : QVariant();
        }
        return {};
    }
    return {};
}

QVariant EntityDescription::toStorage(AttributeType type, const QVariant& value)
{
    // Null binds as a typed null: a QString for String attributes, a qint64 for all others.
    if (!value.isValid()) {
        // A typed null, so the driver binds NULL.
        return type == AttributeType::String ? QVariant(QMetaType::fromType<QString>()) : QVariant(QMetaType::fromType<qint64>());
    }
    switch (type) {
    case AttributeType::String:
        return value.toString();
    case AttributeType::Integer:
        return QVariant::fromValue<qint64>(value.toLongLong());
    case AttributeType::Double:
        return value.toDouble();
    case AttributeType::Bool:
        // Bool and Date columns hold integers: 0 or 1, and milliseconds since the epoch.
        return QVariant::fromValue<qint64>(value.toBool() ? 1 : 0);
    case AttributeType::Date:
        return QVariant::fromValue<qint64>(value.toDateTime().toMSecsSinceEpoch());
    }
    return {};
}

QVariant EntityDescription::fromStorage(AttributeType type, const QVariant& stored)
{
    if (!stored.isValid() || stored.isNull())
        return {};
    switch (type) {
    case AttributeType::String: {
        // The driver may hand back an empty text as a null QString; a non-NULL column is text.
        const QString text = stored.toString();
        // Keeps a non-NULL empty column apart from a null attribute.
        return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
    }
    case AttributeType::Date: {
        bool ok = false;
        const qint64 ms = stored.toLongLong(&ok);
        return ok ? QVariant(QDateTime::fromMSecsSinceEpoch(ms)) : QVariant();
    }
    default:
        // Integer, Double and Bool go through coerce(); a stored 0 or 1 for a Bool converts back
        // through canConvert<bool>.
        return coerce(type, stored);
    }
}

int EntityDescription::compare(AttributeType type, const QVariant& a, const QVariant& b)
{
    switch (type) {
    case AttributeType::String:
        return QString::compare(a.toString(), b.toString());
    case AttributeType::Integer:
    // Bool values compare as 0 and 1, so false sorts before true.
    case AttributeType::Bool: {
        const qint64 x = a.toLongLong();
        const qint64 y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case AttributeType::Double: {
        const double x = a.toDouble();
        const double y = b.toDouble();
        // A NaN is neither less nor greater, so it compares equal to any value.
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case AttributeType::Date: {
        const qint64 x = a.toDateTime().toMSecsSinceEpoch();
        const qint64 y = b.toDateTime().toMSecsSinceEpoch();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    }
    // Reached only for a value outside the enum.
    return 0;
}
