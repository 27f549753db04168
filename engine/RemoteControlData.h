#pragma once

#include "platform/store/ManagedObject.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>

class RemoteDevice;

// One key of one remote: its key name and IR code, tied to the remote by the remote's local
// id. A key press finds its code here; a toggle key keeps its alternate code under the key name
// with "_r" appended. Nothing enforces one row per key name: the one stored last counts.
class RemoteControlData final : public ManagedObject {
public:
    [[nodiscard]] static EntityDescriptionPtr entityDescription();

    // Attributes, in declaration order.
    [[nodiscard]] QString c_key() const { return stringValue(QStringLiteral("c_key")); }
    void setC_key(const QString& value) { setString(QStringLiteral("c_key"), value); }
    [[nodiscard]] QString c_key_name() const { return stringValue(QStringLiteral("c_key_name")); }
    [[nodiscard]] QString c_value() const { return stringValue(QStringLiteral("c_value")); }
    void setC_value(const QString& value) { setString(QStringLiteral("c_value"), value); }
    [[nodiscard]] QString c_value_new() const { return stringValue(QStringLiteral("c_value_new")); }
    [[nodiscard]] QString device_id() const { return stringValue(QStringLiteral("device_id")); }
    void setDevice_id(const QString& value) { setString(QStringLiteral("device_id"), value); }
    [[nodiscard]] QString key_name() const { return stringValue(QStringLiteral("key_name")); }
    [[nodiscard]] QString localDevice_id() const { return stringValue(QStringLiteral("localDevice_id")); }
    void setLocalDevice_id(const QString& value) { setString(QStringLiteral("localDevice_id"), value); }
    [[nodiscard]] QString type() const { return stringValue(QStringLiteral("type")); }
    void setType(const QString& value) { setString(QStringLiteral("type"), value); }
    [[nodiscard]] QString c_short() const { return stringValue(QStringLiteral("c_short")); }

    // Persistence (CXDB), on the engine's context, main thread only.

    // Inserts one row per entry of the key map ("rc_command": key name -> {"src", "kn",
    // "short"}) without saving; entries that are not dictionaries are skipped.
    static void saveWithDict(const QJsonValue& keyMap, const RemoteDevice& device);
    // The remote's rows, in no particular order.
    [[nodiscard]] static QList<std::shared_ptr<RemoteControlData>> fetchRemoteDatasWithRid(const QString& localId);
    // The code of the key (of the row stored last); null when there is none.
    [[nodiscard]] static QString remoteValueWithLocalRid(const QString& localId, const QString& key);
    // The code for a key press: on odd presses the key's "_r" alternate when it has one.
    [[nodiscard]] static QString cx_remoteValueWithLocalRid(const QString& localId, const QString& key, bool isOddNumTap);
    // The remote's rows; empty when it has none.
    [[nodiscard]] static QList<std::shared_ptr<RemoteControlData>> allKeysOfDevice(const QString& localId);
    // Stores a code under a key: changes the row stored last, or inserts one. A missing code
    // inserts nothing, so the key stays without a code rather than present with an empty one.
    // False when the save failed (the change is then undone): the caller tells the user.
    static bool updateRemoteValueWithLocalRid(const QString& localId, const QString& key, const QString& value);
    // Inserts one row from "device_id", "localDevice_id", "c_key", "c_value", "key_name" and
    // saves; false when the save failed (nothing was inserted).
    static bool saveDeviceControlData(const QJsonObject& values);
    // Deletes every key row of the remote and saves; for deleting a remote with its keys.
    static bool deleteRemoteDatasWithLocalRid(const QString& localId);
};
