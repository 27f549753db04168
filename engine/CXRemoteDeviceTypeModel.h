#pragma once

#include "platform/store/ManagedObject.h"

#include <QImage>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

// One device type offered by the code library when a remote is added, merged by its number.
class CXRemoteDeviceTypeModel final : public ManagedObject {
public:
    [[nodiscard]] static EntityDescriptionPtr entityDescription();

    // Attributes, in declaration order.
    [[nodiscard]] QString enName() const { return stringValue(QStringLiteral("enName")); }
    [[nodiscard]] QString name() const { return stringValue(QStringLiteral("name")); }
    void setName(const QString& value) { setString(QStringLiteral("name"), value); }
    [[nodiscard]] qint64 tid() const { return integerValue(QStringLiteral("tid")); }
    void setTid(const QVariant& value) { setValue(QStringLiteral("tid"), value); }

    // Persistence (CXDB), on the engine's context, main thread only.

    [[nodiscard]] static QList<std::shared_ptr<CXRemoteDeviceTypeModel>> fetchRemoteDeviceType();
    // Upserts the element ({"tid", "name"}) and saves.
    static bool saveWithDictionary(const QJsonValue& element);
    [[nodiscard]] static std::shared_ptr<CXRemoteDeviceTypeModel> modelWithTid(const QVariant& tid);
    // The row of the element's "tid" (inserted when new) with its name; not saved. Null for an
    // element without a readable "tid".
    static std::shared_ptr<CXRemoteDeviceTypeModel> modelWithDict(const QJsonValue& element);
    // Deletes every row; the next save commits it.
    static void cleanRemoteDeviceType();

    // The icon of a device type, and its name among the app's images; null for 0, 9 and
    // every number outside 1 to 15.
    [[nodiscard]] static QImage imageWithTid(int tid);
    [[nodiscard]] static QString imageNameWithTid(int tid);
};
