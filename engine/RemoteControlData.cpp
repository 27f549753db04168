/*
 * Stores one row per key of a remote in the shared managed-object context, matched by
 * localDevice_id and c_key. Reads use the last matching row. Updates change that row or insert a
 * new one, and deletes remove every row of a remote. Writes other than saveWithDict go through a
 * ChangeScope and save, logging a warning when the save fails.
 */
#include "engine/RemoteControlData.h"

#include "engine/CXDBManager.h"
#include "engine/EngineLog.h"
#include "engine/RemoteDevice.h"

namespace {

constexpr auto kAlternateSuffix = "_r";



QList<std::shared_ptr<RemoteControlData>> rowsOfKey(const QString& localId, const QString& key)
{
    // Only a null id or key returns nothing here; an empty but non-null string is still queried.
    if (localId.isNull() || key.isNull())
        return {};
    return CXDBManager::context().fetch<RemoteControlData>(Predicate::equal(QStringLiteral("localDevice_id"), localId)
                                                    && Predicate::equal(QStringLiteral("c_key"), key));
}

} // namespace

EntityDescriptionPtr RemoteControlData::entityDescription()
{
    static const auto entity = EntityDescription::make<RemoteControlData>(
        QStringLiteral("RemoteControlData"), 1,
        {
            {QStringLiteral("c_key"), AttributeType::String},
            {QStringLiteral("c_key_name"), AttributeType::String},
            {QStringLiteral("c_value"), AttributeType::String},
            {QStringLiteral("c_value_new"), AttributeType::String},
            {QStringLiteral("device_id"), AttributeType::String},
            {QStringLiteral("key_name"), AttributeType::String},
            {QStringLiteral("localDevice_id"), AttributeType::String},
            {QStringLiteral("type"), AttributeType::String},
            {QStringLiteral("c_short"), AttributeType::String}
        },
        {{QStringLiteral("localDevice_id"), QStringLiteral("c_key")}});
    return entity;
}

void RemoteControlData::saveWithDict(const QJsonValue& keyMap, const RemoteDevice& device)
{
    if (!keyMap.isObject())
        return;
    ManagedObjectContext& context = CXDBManager::context();
    const QJsonObject map = keyMap.toObject();
    // The remote's server id is never set, so the rows' one stays empty.
    const QString serverId = device.isNil(QStringLiteral("remote_id")) ? QString(QLatin1String(""))
                                                                      : QString::number(device.remote_id());
    // Each object entry becomes a new row: "kn" fills key_name, "src" fills c_value and "short"
    // fills c_short, while non-object entries are skipped. This method inserts rows but calls no
    // save.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.value().isObject())
            continue;
        const QJsonObject entry = it.value().toObject();
        auto row = context.insert<RemoteControlData>();
        // A failed insert stops the loop, and rows inserted before it stay in the context.
        if (!row)
            return;
        row->setC_key(it.key());
        row->setValue(QStringLiteral("key_name"), ManagedObject::attributeValue(entry.value(QLatin1String("kn"))));
        row->setValue(QStringLiteral("c_value"), ManagedObject::attributeValue(entry.value(QLatin1String("src"))));
        row->setValue(QStringLiteral("c_short"), ManagedObject::attributeValue(entry.value(QLatin1String("short"))));
        row->setDevice_id(serverId);
        row->setLocalDevice_id(device.localDevice_id());
    }
}

QList<std::shared_ptr<RemoteControlData>> RemoteControlData::fetchRemoteDatasWithRid(const QString& localId)
{
    if (localId.isNull())
        return {};
    // Read on every opening of the remote's panel: kept until the rows change.
    return CXDBManager::context().fetchKept<RemoteControlData>(Predicate::equal(QStringLiteral("localDevice_id"), localId));
}

QString RemoteControlData::remoteValueWithLocalRid(const QString& localId, const QString& key)
{
    const auto rows = rowsOfKey(localId, key);
    // When several rows share the key, the last one fetched supplies the code.
    return rows.isEmpty() ? QString() : rows.last()->c_value();
}

QString RemoteControlData::cx_remoteValueWithLocalRid(const QString& localId, const QString& key, bool isOddNumTap)
{
    const QString suffix = QLatin1String(kAlternateSuffix);
    // On an odd press "power" is tried as "power_r" first; a key already ending in "_r" is kept as
    // it is, and on an even press the plain key is used.
    const QString candidate = (!isOddNumTap || key.endsWith(suffix)) ? key : key + suffix;
    const QString value = remoteValueWithLocalRid(localId, candidate);
    // Only a null value moves on to the fallback; an empty but non-null code is returned as it is.
    if (!value.isNull())
        return value;
    if (candidate != key)
        return remoteValueWithLocalRid(localId, key);
    return {};
}

QList<std::shared_ptr<RemoteControlData>> RemoteControlData::allKeysOfDevice(const QString& localId)
{
    return fetchRemoteDatasWithRid(localId);
}

bool RemoteControlData::updateRemoteValueWithLocalRid(const QString& localId, const QString& key, const QString& value)
{
    const auto rows = rowsOfKey(localId, key);
    // An existing row is updated in place, and no new row is made.
    if (!rows.isEmpty()) {
        const ChangeScope operation(CXDBManager::context());
        rows.last()->setC_value(value);
        QString error;
        if (!CXDBManager::context().save(&error)) {
            qCWarning(lcEngine, "A key's code could not be saved: %s", qPrintable(error));
            return false;
        }
        return true;
    }
    // An empty value with no existing row reports success without writing anything.
    if (value.isEmpty() || localId.isNull() || key.isNull())
        return true; // nothing to store
    // The new row gets no device_id or key_name, since the object it is built from lacks them.
    return saveDeviceControlData(QJsonObject{{QStringLiteral("c_value"), value},
                                      {QStringLiteral("c_key"), key},
                                      {QStringLiteral("localDevice_id"), localId}});
}

bool RemoteControlData::saveDeviceControlData(const QJsonObject& values)
{
    ManagedObjectContext& context = CXDBManager::context();
    const ChangeScope operation(context);
    auto row = context.insert<RemoteControlData>();
    if (!row)
        return false;
    // Only these five fields are copied from values; c_short and the others are left unset.
    for (const auto* key : {"device_id", "localDevice_id", "c_key", "c_value", "key_name"})
        row->setValue(QString::fromLatin1(key), ManagedObject::attributeValue(values.value(QLatin1String(key))));
    QString error;
    if (!context.save(&error)) {
        qCWarning(lcEngine, "A key row could not be saved: %s", qPrintable(error));
        return false;
    }
    return true;
}

bool RemoteControlData::deleteRemoteDatasWithLocalRid(const QString& localId)
{
    if (localId.isNull())
        return false;
    ManagedObjectContext& context = CXDBManager::context();
    const ChangeScope operation(context);
    bool ok = false;
    // A failed fetch returns false before anything is deleted.
    const auto rows = context.fetch<RemoteControlData>(Predicate::equal(QStringLiteral("localDevice_id"), localId), {}, 0, &ok);
    if (!ok)
        return false;
    for (const auto& row : rows)
        context.deleteObject(row);
    // The result is the save's own outcome, with no error text logged.
    return context.save();
}
