/*
 * Turns remote records of the IR code library into stored remotes and derives what screens show of
 * a stored one. saveRemoteDeviceWithArray opens one StoreTransaction on CXDBManager's context and
 * hands each record to saveRemoteDeviceWithDictionary. That method picks a free local id, inserts
 * the remote, copies the record's fields, has RemoteControlData insert the key rows, and saves all
 * of it as one ChangeScope. After the commit, requestDevicePannelConfig asks the server for the
 * remote's module pages by enterId and stores them under the local id. The other methods derive a
 * type label, a type image and a display name.
 */
#include "engine/RemoteDevice.h"

#include "engine/CXDBManager.h"
#include "engine/CXDateUtils.h"
#include "engine/CXDeviceType.h"
#include "engine/CXHostSettings.h"
#include "engine/CXModelConfigModel.h"
#include "engine/CXRemoteDeviceTypeModel.h"
#include "engine/CXRequestHelper.h"
#include "engine/ModulePageRequest.h"
#include "engine/RemoteControlData.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StringTable.h"
#include "platform/store/StoreTransaction.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

namespace {

// Format of every candidate after the first. There is one value per second, so step n reads as now
// plus n seconds.
constexpr auto kLocalIdFormat = "yyyyMMddHHmmss";
// Bounds the search in nextLocalDeviceId: 100000 one-second steps reach a little under 28 hours
// past now.
constexpr int kMostLocalIdSteps = 100000;

// An id is taken when a remote, a key row or a module page row already carries it, so rows left by
// a removed remote still block it. Each fetch stops at one row because only existence matters.
bool localIdTaken(const QString& localId)
{
    ManagedObjectContext& context = CXDBManager::context();
    return !context.fetch<RemoteDevice>(Predicate::equal(QStringLiteral("localDevice_id"), localId), {}, 1).isEmpty()
        || !context.fetch<RemoteControlData>(Predicate::equal(QStringLiteral("localDevice_id"), localId), {}, 1).isEmpty()
        || !context.fetch<CXModelConfigModel>(Predicate::equal(QStringLiteral("deviceLocalId"), localId), {}, 1).isEmpty();
}

} // namespace

EntityDescriptionPtr RemoteDevice::entityDescription()
{
    // Built on the first call and shared afterwards. The second list names localDevice_id and
    // device_type, the attributes this file's fetches filter by.
    static const auto entity = EntityDescription::make<RemoteDevice>(
        QStringLiteral("RemoteDevice"), 1,
        {
            {QStringLiteral("brandName"), AttributeType::String},
            {QStringLiteral("cn_name"), AttributeType::String},
            {QStringLiteral("control_model"), AttributeType::String},
            {QStringLiteral("device_desc"), AttributeType::String},
            {QStringLiteral("device_id"), AttributeType::String},
            {QStringLiteral("device_model"), AttributeType::String},
            {QStringLiteral("device_name"), AttributeType::String},
            {QStringLiteral("device_type"), AttributeType::String},
            {QStringLiteral("en_name"), AttributeType::String},
            {QStringLiteral("localDevice_id"), AttributeType::String},
            {QStringLiteral("remote_id"), AttributeType::Integer},
            {QStringLiteral("remoteDeviceType"), AttributeType::Integer},
            {QStringLiteral("remoteDeviceUUID"), AttributeType::String},
            {QStringLiteral("server_deviceid"), AttributeType::String},
            {QStringLiteral("show_name"), AttributeType::String},
            {QStringLiteral("source"), AttributeType::String},
            {QStringLiteral("uid"), AttributeType::Integer},
            {QStringLiteral("update_time"), AttributeType::Date},
            {QStringLiteral("codeset"), AttributeType::Integer},
            {QStringLiteral("version"), AttributeType::Integer},
            {QStringLiteral("sharedLink"), AttributeType::String}
        },
        {{QStringLiteral("localDevice_id")}, {QStringLiteral("device_type")}});
    return entity;
}

bool RemoteDevice::initialDefaultRemoteDevices()
{
    // Each early return stores nothing: the language check, the file and a top-level JSON array
    // all come before any insert. A parse error also leaves the document not an array.
    if (!CXHostSettings::isChinese())
        return false;
    QFile file(AppInfo::instance().pathForResource(QStringLiteral("default_devices_list"), QStringLiteral("json")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isArray())
        return false;
    return saveRemoteDeviceWithArray(document.array());
}

bool RemoteDevice::save()
{
    ManagedObjectContext* context = managedObjectContext();
    // False both for an object detached from any context and for a failed save.
    return context && context->save();
}

QList<std::shared_ptr<RemoteDevice>> RemoteDevice::loadAllTV()
{
    // device_type is stored as text, hence the string "2". update_time is set at insert, so
    // sorting on it ascending gives the order in which the remotes were added.
    return CXDBManager::context().fetch<RemoteDevice>(Predicate::equal(QStringLiteral("device_type"), QStringLiteral("2")),
                                               {{QStringLiteral("update_time"), true}});
}

bool RemoteDevice::saveRemoteDeviceWithArray(const QJsonValue& records)
{
    return saveRemoteDeviceWithArray(records, {});
}

bool RemoteDevice::saveRemoteDeviceWithArray(const QJsonValue& records, const QStringList& names,
                                             QList<std::shared_ptr<RemoteDevice>>* saved)
{
    if (!records.isArray())
        return false;
    const QJsonArray array = records.toArray();
    // Named only when there is one name per remote.
    const bool named = !names.isEmpty() && array.size() == names.size();
    // Every remote with its keys and its name is one commit: an import is all there or not at all.
    StoreTransaction action(CXDBManager::context());
    QList<std::shared_ptr<RemoteDevice>> devices;
    for (int i = 0; i < array.size(); ++i) {
        const auto device = saveRemoteDeviceWithDictionary(array.at(i));
        // The first failing record ends the import before the commit, and later records are not
        // tried.
        if (!device)
            return false;
        // The name is set after that record's own save, so it stays pending until the commit below
        // writes it. For example, three records with two names leave all three unnamed.
        if (named)
            device->setShow_name(names.at(i));
        devices << device;
    }
    if (!action.commit())
        return false;
    // Remotes are handed out only after a successful commit, and they are appended to whatever
    // *saved already holds.
    if (saved)
        *saved << devices;
    return true;
}

std::shared_ptr<RemoteDevice> RemoteDevice::saveRemoteDeviceWithDictionary(const QJsonValue& record)
{
    if (!record.isObject())
        return nullptr;
    const QJsonObject dict = record.toObject();
    ManagedObjectContext& context = CXDBManager::context();
    // The remote with its keys is one operation: a failed save takes back exactly these rows
    // and leaves what other screens have pending for their own save.
    const ChangeScope operation(context);
    // Chosen before the insert, so the new row itself does not count as taken.
    const QString localId = nextLocalDeviceId();
    auto device = context.insert<RemoteDevice>();
    if (!device)
        return nullptr;

    // Record keys differ from attribute names: rid, rmodel and name fill device_id, device_model
    // and brandName. Further down, be_rc_type and be_rmodel fill device_type and control_model.
    device->setValue(QStringLiteral("device_id"), ManagedObject::attributeValue(dict.value(QLatin1String("rid"))));
    device->setValue(QStringLiteral("device_model"), ManagedObject::attributeValue(dict.value(QLatin1String("rmodel"))));
    device->setValue(QStringLiteral("brandName"), ManagedObject::attributeValue(dict.value(QLatin1String("name"))));
    // Brand, one blank, model; an empty model still leaves the blank ("B "). A record that lacks
    // one of the two keys names the remote by the part it has, and one lacking both has no name.
    const bool hasBrand = device->value(QStringLiteral("brandName")).isValid();
    const bool hasModel = device->value(QStringLiteral("device_model")).isValid();
    if (hasBrand && hasModel)
        device->setDevice_name(device->brandName() + QLatin1Char(' ') + device->device_model());
    else if (hasBrand || hasModel)
        device->setDevice_name(hasBrand ? device->brandName() : device->device_model());
    device->setValue(QStringLiteral("device_type"), ManagedObject::attributeValue(dict.value(QLatin1String("be_rc_type"))));
    device->setValue(QStringLiteral("control_model"), ManagedObject::attributeValue(dict.value(QLatin1String("be_rmodel"))));
    const QJsonValue description = dict.value(QLatin1String("rdesc"));
    // An explicit JSON null description is stored as an empty string. Any other value, a missing
    // key included, goes through attributeValue.
    if (description.isNull())
        device->setDevice_desc(QString(QLatin1String("")));
    else
        device->setValue(QStringLiteral("device_desc"), ManagedObject::attributeValue(description));
    device->setLocalDevice_id(localId);
    // Stamped from the scheduler's clock at insert; loadAllTV orders by this value.
    device->setUpdate_time(Scheduler::instance().currentDateTime());
    device->setVersion(ManagedObject::attributeValue(dict.value(QLatin1String("v"))));
    device->setCodeset(ManagedObject::attributeValue(dict.value(QLatin1String("codeset"))));
    device->setValue(QStringLiteral("sharedLink"), ManagedObject::attributeValue(dict.value(QLatin1String("shared_link"))));

    // Key rows are inserted without a save of their own; the save below writes them together with
    // the remote.
    RemoteControlData::saveWithDict(dict.value(QLatin1String("rc_command")), *device);

    if (!context.save())
        return nullptr;
    // Asked only once the remote is in the store (after the whole import, when it is part of
    // one): the answer is stored under the remote's id.
    context.afterCommit([device] { requestDevicePannelConfig(device); });
    return device;
}

void RemoteDevice::requestDevicePannelConfig(const std::shared_ptr<RemoteDevice>& device)
{
    if (!device)
        return;
    // Both values are copied now, so the completion can store the answer by local id without
    // holding the remote.
    const QString enterId = device->enterId();
    const QString localId = device->localDevice_id();
    // Without a brand there is no key to ask the server by.
    if (enterId.isNull() || localId.isEmpty())
        return;
    auto completion = [enterId, localId](const QJsonValue& answer, bool failed) {
        // A failed request, or an answer that is not an object, is dropped. Only an array found
        // under the remote's enterId is stored.
        if (failed || !answer.isObject())
            return;
        const QJsonValue modules = answer.toObject().value(enterId);
        if (modules.isArray())
            CXModelConfigModel::saveWithArray(modules, localId);
    };
    // An installed ModulePageRequest takes the request. Otherwise the HTTP helper sends it, and
    // its optional error becomes the failed flag of the same completion.
    if (const auto request = ModulePageRequest::seam().get()) {
        request->send(CXHostSettings::appid(), enterId, completion);
        return;
    }
    CXRequestHelper::requestHelper().requestDeviceModWithAppId(
        CXHostSettings::appid(), enterId,
        [completion](const QJsonValue& answer, const std::optional<HTTPError>& error) { completion(answer, error.has_value()); });
}

QString RemoteDevice::deviceTypeNameForType(int type)
{
    // DVD is matched before the table. Any number outside both gets the fallback label, and every
    // label goes through localizedString.
    if (type == static_cast<int>(CXDeviceType::DVD))
        return QStringLiteral("DVD");
    static const QHash<int, QString> labels{
        {1, QStringLiteral("机顶盒")},
        {2, QStringLiteral("电视机")},
        {4, QStringLiteral("IPTV机顶盒")},
        {5, QStringLiteral("投影仪")},
        {6, QStringLiteral("风扇")},
        {7, QStringLiteral("空调")},
        {8, QStringLiteral("智能灯泡")},
        {10, QStringLiteral("互联网机顶盒")},
        {11, QStringLiteral("卫星机顶盒")},
        {12, QStringLiteral("扫地机")},
        {13, QStringLiteral("音响")},
        {14, QStringLiteral("照相机")},
        {15, QStringLiteral("空气净化器")},
    };
    return localizedString(labels.value(type, QStringLiteral("自定义类型")));
}

QString RemoteDevice::deviceTypeName() const
{
    // The type is stored as text: it is trimmed and read as an integer, and text that is not a
    // number reads as 0.
    return deviceTypeNameForType(device_type().trimmed().toInt());
}

QImage RemoteDevice::deviceTypeImage() const
{
    return CXRemoteDeviceTypeModel::imageWithTid(device_type().trimmed().toInt());
}

QString RemoteDevice::enterId() const
{
    const QString brand = brandName();
    // Only a null brand yields no id; an empty brand still builds one. Device type "2", brand "B"
    // and device id "7" give "_rc@2@B@7".
    if (brand.isNull())
        return {};
    return QStringLiteral("_rc@%1@%2@%3").arg(device_type(), brand, device_id());
}

QString RemoteDevice::displayName() const
{
    // An empty user name falls through to device_name, and an empty device_name falls through to
    // the localized default.
    if (!show_name().isEmpty())
        return show_name();
    if (!device_name().isEmpty())
        return device_name();
    return localizedString(QStringLiteral("未命名"));
}

QString RemoteDevice::nextLocalDeviceId()
{
    // Every stepped candidate is computed from this one reading of the clock, so step 3 is now
    // plus three seconds however long the checks took. The first candidate comes from
    // cx_currentDateString instead.
    const QDateTime now = Scheduler::instance().currentDateTime();
    QString candidate = cx_currentDateString();
    for (int step = 1; step <= kMostLocalIdSteps && localIdTaken(candidate); ++step)
        candidate = cx_stringFromDate(now.addSecs(step), QString::fromLatin1(kLocalIdFormat));
    return candidate;
}
