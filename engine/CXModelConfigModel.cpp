/*
 * Stores module pages per remote in the engine's managed-object store, keyed by the pair of remote
 * local id and module id. A server array flows through saveWithArray into modelWithDict, which
 * finds or inserts the row through modelWithModelId and overwrites its fields. One save inside a
 * single change scope then commits the batch. Reads and deletes filter by the remote's local id,
 * and every entry point returns nothing or false for a null local id.
 */
#include "engine/CXModelConfigModel.h"

#include "engine/CXDBManager.h"
#include "platform/core/LenientNumber.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

EntityDescriptionPtr CXModelConfigModel::entityDescription()
{
    // The last list names deviceLocalId and modId together, the same pair that modelWithModelId
    // looks rows up by.
    static const auto entity = EntityDescription::make<CXModelConfigModel>(
        QStringLiteral("CXModelConfigModel"), 1,
        {
            {QStringLiteral("appId"), AttributeType::String},
            {QStringLiteral("enterId"), AttributeType::String},
            {QStringLiteral("modContent"), AttributeType::String},
            {QStringLiteral("modId"), AttributeType::Integer},
            {QStringLiteral("modLink"), AttributeType::String},
            {QStringLiteral("modName"), AttributeType::String},
            {QStringLiteral("modOrder"), AttributeType::Integer},
            {QStringLiteral("modPic"), AttributeType::String},
            {QStringLiteral("modType"), AttributeType::Integer},
            {QStringLiteral("deviceLocalId"), AttributeType::String}
        },
        {{QStringLiteral("deviceLocalId"), QStringLiteral("modId")}});
    return entity;
}

qint64 CXModelConfigModel::lenientInteger(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        // NaN and infinities become 0; finite doubles go through the clamping conversion, so a
        // value such as 1e30 does not overflow.
        return std::isfinite(d) ? LenientNumber::clampedInt64(d) : 0;
    }
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    if (!value.isString())
        return 0;
    const QString text = value.toString().trimmed();
    int end = 0;
    if (end < text.size() && (text.at(end) == QLatin1Char('-') || text.at(end) == QLatin1Char('+')))
        ++end;
    // Only ASCII digits count, so other digit forms stop the scan. " 12" gives 12 and "-7px" gives
    // -7, while "abc" or a bare "-" fails to convert and gives 0.
    while (end < text.size() && text.at(end).isDigit() && text.at(end).unicode() < 128)
        ++end;
    bool ok = false;
    const qint64 number = text.left(end).toLongLong(&ok);
    return ok ? number : 0;
}

bool CXModelConfigModel::saveWithArray(const QJsonValue& elements, const QString& localId)
{
    const ChangeScope operation(CXDBManager::context());
    const QJsonArray array = elements.toArray();
    for (const QJsonValue& element : array)
        modelWithDict(element, localId);
    return CXDBManager::context().save();
}

std::shared_ptr<CXModelConfigModel> CXModelConfigModel::modelWithDict(const QJsonValue& element, const QString& localId)
{
    if (localId.isNull() || !element.isObject())
        return nullptr;
    const QJsonObject dict = element.toObject();
    // A missing or unreadable mod_id reads as 0, so every such element merges into the remote's
    // row with module id 0.
    const qint64 modId = lenientInteger(dict.value(QLatin1String("mod_id")));
    auto row = modelWithModelId(modId, localId);
    if (!row) {
        row = CXDBManager::context().insert<CXModelConfigModel>();
        if (!row)
            return nullptr;
        row->setDeviceLocalId(localId);
        row->setModId(modId);
    }
    // Each text field is overwritten from the element, so a key absent from it replaces the stored
    // value with whatever attributeValue makes of an undefined value.
    row->setValue(QStringLiteral("enterId"), ManagedObject::attributeValue(dict.value(QLatin1String("enter_id"))));
    row->setValue(QStringLiteral("modName"), ManagedObject::attributeValue(dict.value(QLatin1String("mod_name"))));
    row->setValue(QStringLiteral("modContent"), ManagedObject::attributeValue(dict.value(QLatin1String("mod_content"))));
    row->setValue(QStringLiteral("modPic"), ManagedObject::attributeValue(dict.value(QLatin1String("mod_pic"))));
    row->setValue(QStringLiteral("modLink"), ManagedObject::attributeValue(dict.value(QLatin1String("mod_link"))));
    row->setModOrder(lenientInteger(dict.value(QLatin1String("mod_order"))));
    row->setModType(lenientInteger(dict.value(QLatin1String("mod_type"))));
    row->setValue(QStringLiteral("appId"), ManagedObject::attributeValue(dict.value(QLatin1String("app_id"))));
    return row;
}

std::shared_ptr<CXModelConfigModel> CXModelConfigModel::modelWithModelId(const QVariant& modId, const QString& localId)
{
    if (localId.isNull() || !modId.isValid() || modId.isNull())
        return nullptr;
    const auto rows = CXDBManager::context().fetch<CXModelConfigModel>(
        Predicate::equal(QStringLiteral("modId"), modId) && Predicate::equal(QStringLiteral("deviceLocalId"), localId), {}, 1);
    return rows.isEmpty() ? nullptr : rows.first();
}

QList<std::shared_ptr<CXModelConfigModel>> CXModelConfigModel::modelsWithDeviceLocalId(const QString& localId)
{
    if (localId.isNull())
        return {};
    // Read on every opening of the remote's panel: kept until the rows change.
    return CXDBManager::context().fetchKept<CXModelConfigModel>(Predicate::equal(QStringLiteral("deviceLocalId"), localId),
                                                         {{QStringLiteral("modOrder"), true}});
}

bool CXModelConfigModel::deleteModelsWithDeviceLocalId(const QString& localId)
{
    if (localId.isNull())
        return false;
    ManagedObjectContext& context = CXDBManager::context();
    const ChangeScope operation(context);
    bool ok = false;
    // A failed fetch returns false before anything is deleted; an empty result still goes on to
    // save and returns what save reports.
    const auto rows = context.fetch<CXModelConfigModel>(Predicate::equal(QStringLiteral("deviceLocalId"), localId), {}, 0, &ok);
    if (!ok)
        return false;
    for (const auto& row : rows)
        context.deleteObject(row);
    return context.save();
}
