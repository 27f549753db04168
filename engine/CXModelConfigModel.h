#pragma once

#include "platform/store/ManagedObject.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

// One module page of one remote's tab container (type 1 built-in module by name, 2 web link,
// 3 HTML text), merged by module id and the remote's local id.
class CXModelConfigModel final : public ManagedObject {
public:
    [[nodiscard]] static EntityDescriptionPtr entityDescription();

    // Attributes, in declaration order.
    [[nodiscard]] QString appId() const { return stringValue(QStringLiteral("appId")); }
    [[nodiscard]] QString enterId() const { return stringValue(QStringLiteral("enterId")); }
    [[nodiscard]] QString modContent() const { return stringValue(QStringLiteral("modContent")); }
    [[nodiscard]] qint64 modId() const { return integerValue(QStringLiteral("modId")); }
    void setModId(const QVariant& value) { setValue(QStringLiteral("modId"), value); }
    [[nodiscard]] QString modLink() const { return stringValue(QStringLiteral("modLink")); }
    [[nodiscard]] QString modName() const { return stringValue(QStringLiteral("modName")); }
    [[nodiscard]] qint64 modOrder() const { return integerValue(QStringLiteral("modOrder")); }
    void setModOrder(const QVariant& value) { setValue(QStringLiteral("modOrder"), value); }
    [[nodiscard]] QString modPic() const { return stringValue(QStringLiteral("modPic")); }
    [[nodiscard]] qint64 modType() const { return integerValue(QStringLiteral("modType")); }
    void setModType(const QVariant& value) { setValue(QStringLiteral("modType"), value); }
    [[nodiscard]] QString deviceLocalId() const { return stringValue(QStringLiteral("deviceLocalId")); }
    void setDeviceLocalId(const QString& value) { setString(QStringLiteral("deviceLocalId"), value); }

    // Persistence (CXDB), on the engine's context, main thread only.

    // Upserts every module element for the remote and saves.
    static bool saveWithArray(const QJsonValue& elements, const QString& localId);
    // The row of the element's "mod_id" for the remote (inserted when new), filled from the
    // element with "mod_id", "mod_order" and "mod_type" read leniently as integers; not saved.
    // Null for a null local id.
    static std::shared_ptr<CXModelConfigModel> modelWithDict(const QJsonValue& element, const QString& localId);
    [[nodiscard]] static std::shared_ptr<CXModelConfigModel> modelWithModelId(const QVariant& modId, const QString& localId);
    // The remote's pages by tab position.
    [[nodiscard]] static QList<std::shared_ptr<CXModelConfigModel>> modelsWithDeviceLocalId(const QString& localId);
    // Deletes the remote's pages and saves; true when there was nothing to delete.
    static bool deleteModelsWithDeviceLocalId(const QString& localId);

    // An integer the way the server's values are read: a number, or the leading digits of a
    // text (with sign); 0 for anything else.
    [[nodiscard]] static qint64 lenientInteger(const QJsonValue& value);
};
