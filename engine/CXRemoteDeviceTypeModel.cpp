/*
 * Keeps the device types in the engine's store, one row per tid, and maps tids to icon names.
 * saveWithDictionary upserts one element through modelWithDict, which coerces the tid to an
 * integer and looks it up with modelWithTid before inserting.
 */
#include "engine/CXRemoteDeviceTypeModel.h"

#include "engine/CXDBManager.h"
#include "platform/image/ImageNamed.h"

#include <QHash>
#include <QJsonObject>

EntityDescriptionPtr CXRemoteDeviceTypeModel::entityDescription()
{
    static const auto entity = EntityDescription::make<CXRemoteDeviceTypeModel>(
        QStringLiteral("CXRemoteDeviceTypeModel"), 1,
        {
            {QStringLiteral("enName"), AttributeType::String},
            {QStringLiteral("name"), AttributeType::String},
            {QStringLiteral("tid"), AttributeType::Integer}
        },
        {{QStringLiteral("tid")}});
    return entity;
}

QList<std::shared_ptr<CXRemoteDeviceTypeModel>> CXRemoteDeviceTypeModel::fetchRemoteDeviceType()
{
    return CXDBManager::context().fetch<CXRemoteDeviceTypeModel>();
}

bool CXRemoteDeviceTypeModel::saveWithDictionary(const QJsonValue& element)
{
    const ChangeScope operation(CXDBManager::context());
    modelWithDict(element);
    return CXDBManager::context().save();
}

std::shared_ptr<CXRemoteDeviceTypeModel> CXRemoteDeviceTypeModel::modelWithTid(const QVariant& tid)
{
    if (!tid.isValid() || tid.isNull())
        return nullptr;
    const auto rows = CXDBManager::context().fetch<CXRemoteDeviceTypeModel>(Predicate::equal(QStringLiteral("tid"), tid), {}, 1);
    return rows.isEmpty() ? nullptr : rows.first();
}

std::shared_ptr<CXRemoteDeviceTypeModel> CXRemoteDeviceTypeModel::modelWithDict(const QJsonValue& element)
{
    if (!element.isObject())
        return nullptr;
    const QJsonObject dict = element.toObject();
    // The tid goes through the attribute's integer coercion, so the lookup compares a value of the
    // stored type. A value that coerce cannot turn into an integer returns null before any insert.
    const QVariant tid = EntityDescription::coerce(AttributeType::Integer, ManagedObject::attributeValue(dict.value(QLatin1String("tid"))));
    if (!tid.isValid())
        return nullptr;
    auto row = modelWithTid(tid);
    if (!row) {
        row = CXDBManager::context().insert<CXRemoteDeviceTypeModel>();
        if (!row)
            return nullptr;
        row->setTid(tid);
    }
    // Only the name is refreshed from the element; an existing row keeps its tid as found.
    row->setValue(QStringLiteral("name"), ManagedObject::attributeValue(dict.value(QLatin1String("name"))));
    return row;
}

void CXRemoteDeviceTypeModel::cleanRemoteDeviceType()
{
    ManagedObjectContext& context = CXDBManager::context();
    for (const auto& row : context.fetch<CXRemoteDeviceTypeModel>())
        context.deleteObject(row);
}

QString CXRemoteDeviceTypeModel::imageNameWithTid(int tid)
{
    // The keys follow CXDeviceType's numbers, and the lookup's default for a missing key is a null
    // string.
    static const QHash<int, QString> names{
        {1, QStringLiteral("icon_rc_tvbox")},
        {2, QStringLiteral("icon_rc_tv")},
        {3, QStringLiteral("icon_rc_dvd")},
        {4, QStringLiteral("icon_rc_iptv")},
        {5, QStringLiteral("icon_rc_projector")},
        {6, QStringLiteral("icon_rc_fan")},
        {7, QStringLiteral("icon_rc_airconditioner")},
        {8, QStringLiteral("icon_rc_light")},
        {10, QStringLiteral("icon_rc_internet_box")},
        {11, QStringLiteral("icon_rc_sattellite")},
        {12, QStringLiteral("icon_rc_sweeper")},
        {13, QStringLiteral("icon_rc_soundspeaker")},
        {14, QStringLiteral("CameraDeviceType")},
        {15, QStringLiteral("icon_rc_airpurifier")},
    };
    return names.value(tid);
}

QImage CXRemoteDeviceTypeModel::imageWithTid(int tid)
{
    const QString name = imageNameWithTid(tid);
    // Tests isNull rather than isEmpty, matching the lookup's null default, so unknown tids never
    // reach imageNamed.
    return name.isNull() ? QImage() : imageNamed(name);
}
