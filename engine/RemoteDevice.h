#pragma once

#include "platform/store/ManagedObject.h"

#include <QDateTime>
#include <QImage>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// One remote the user has added: made from a remote record of the IR code library (its answers,
// the default remotes resource, a QR import), always as a new row. Its local id is the key by
// which its key codes, module pages and panel state refer to it.
class RemoteDevice final : public ManagedObject {
public:
    [[nodiscard]] static EntityDescriptionPtr entityDescription();

    // Attributes, in declaration order.
    [[nodiscard]] QString brandName() const { return stringValue(QStringLiteral("brandName")); }
    [[nodiscard]] QString cn_name() const { return stringValue(QStringLiteral("cn_name")); }
    [[nodiscard]] QString control_model() const { return stringValue(QStringLiteral("control_model")); }
    [[nodiscard]] QString device_desc() const { return stringValue(QStringLiteral("device_desc")); }
    void setDevice_desc(const QString& value) { setString(QStringLiteral("device_desc"), value); }
    [[nodiscard]] QString device_id() const { return stringValue(QStringLiteral("device_id")); }
    void setDevice_id(const QString& value) { setString(QStringLiteral("device_id"), value); }
    [[nodiscard]] QString device_model() const { return stringValue(QStringLiteral("device_model")); }
    [[nodiscard]] QString device_name() const { return stringValue(QStringLiteral("device_name")); }
    void setDevice_name(const QString& value) { setString(QStringLiteral("device_name"), value); }
    [[nodiscard]] QString device_type() const { return stringValue(QStringLiteral("device_type")); }
    void setDevice_type(const QString& value) { setString(QStringLiteral("device_type"), value); }
    [[nodiscard]] QString en_name() const { return stringValue(QStringLiteral("en_name")); }
    [[nodiscard]] QString localDevice_id() const { return stringValue(QStringLiteral("localDevice_id")); }
    void setLocalDevice_id(const QString& value) { setString(QStringLiteral("localDevice_id"), value); }
    [[nodiscard]] qint64 remote_id() const { return integerValue(QStringLiteral("remote_id")); }
    [[nodiscard]] qint64 remoteDeviceType() const { return integerValue(QStringLiteral("remoteDeviceType")); }
    [[nodiscard]] QString remoteDeviceUUID() const { return stringValue(QStringLiteral("remoteDeviceUUID")); }
    [[nodiscard]] QString server_deviceid() const { return stringValue(QStringLiteral("server_deviceid")); }
    [[nodiscard]] QString show_name() const { return stringValue(QStringLiteral("show_name")); }
    void setShow_name(const QString& value) { setString(QStringLiteral("show_name"), value); }
    [[nodiscard]] QString source() const { return stringValue(QStringLiteral("source")); }
    void setSource(const QString& value) { setString(QStringLiteral("source"), value); }
    [[nodiscard]] qint64 uid() const { return integerValue(QStringLiteral("uid")); }
    void setUid(const QVariant& value) { setValue(QStringLiteral("uid"), value); }
    [[nodiscard]] QDateTime update_time() const { return dateValue(QStringLiteral("update_time")); }
    void setUpdate_time(const QDateTime& value) { setValue(QStringLiteral("update_time"), value); }
    [[nodiscard]] qint64 codeset() const { return integerValue(QStringLiteral("codeset")); }
    void setCodeset(const QVariant& value) { setValue(QStringLiteral("codeset"), value); }
    [[nodiscard]] qint64 version() const { return integerValue(QStringLiteral("version")); }
    void setVersion(const QVariant& value) { setValue(QStringLiteral("version"), value); }
    [[nodiscard]] QString sharedLink() const { return stringValue(QStringLiteral("sharedLink")); }

    // Persistence (CXDB). All run on the engine's context, on the main thread.

    // First launch: stores the remotes of the resource "default_devices_list.json" when the
    // first preferred language is Chinese; false otherwise or when the file is not an array.
    static bool initialDefaultRemoteDevices();
    // Saves the engine's context (the error ignored).
    bool save();
    // Every TV remote (device type "2"), oldest first.
    [[nodiscard]] static QList<std::shared_ptr<RemoteDevice>> loadAllTV();
    // Saves every record, in order, in one commit; false for a non-array or when any record
    // fails, and then none of them is kept.
    static bool saveRemoteDeviceWithArray(const QJsonValue& records);
    // The same, each remote named by the name at its position; without exactly one name per
    // record the names are ignored. The remotes kept are added to *saved, in order.
    static bool saveRemoteDeviceWithArray(const QJsonValue& records, const QStringList& names,
                                          QList<std::shared_ptr<RemoteDevice>>* saved = nullptr);
    // A new remote from one record, with its key codes; its module pages are requested after
    // the save. Null when the record is not a dictionary or the save failed (then nothing of it
    // is stored).
    static std::shared_ptr<RemoteDevice> saveRemoteDeviceWithDictionary(const QJsonValue& record);
    // Asks the code library for the remote's module pages and stores them when they arrive.
    static void requestDevicePannelConfig(const std::shared_ptr<RemoteDevice>& device);
    // (By the installed ModulePageRequest when there is one.)

    // Derived properties (CXProperty).

    // The label of the device type ("自定义类型" for a number outside the table).
    [[nodiscard]] QString deviceTypeName() const;
    [[nodiscard]] static QString deviceTypeNameForType(int type);
    [[nodiscard]] QImage deviceTypeImage() const;
    // "_rc@<device_type>@<brandName>@<device_id>", the key of the remote's module pages on the
    // server; null without a brand name.
    [[nodiscard]] QString enterId() const;
    // The user's name, else brand and model, else "未命名".
    [[nodiscard]] QString displayName() const;

    // A 14-digit "yyyyMMddHHmmss" id from now, stepped one second on while another remote (or
    // rows left by one) already uses it.
    [[nodiscard]] static QString nextLocalDeviceId();
};
