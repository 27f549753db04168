#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class RemoteDevice;

// A TV operator of one city, as the server's operator list gives it and as a set-top-box
// remote keeps it (JSON text in its "source"). The members carry the JSON keys' names.
class ProviderModel final {
public:
    QString provider;   // operator name, shown to the user and sent with channel requests
    qint64 prov_id = 0; // operator id: key of its channel tables
    qint64 area_id = 0; // city id
    QString area_name;
    qint64 cooperate = 0;
    QString local_type;

    // All six keys are required; a missing or null one gives no model. Whole numbers may come
    // as JSON numbers or numeric texts, texts as strings or numbers.
    [[nodiscard]] static std::optional<ProviderModel> fromJson(const QJsonObject& object);
    // Empty or unreadable text, or an incomplete object, gives no model.
    [[nodiscard]] static std::optional<ProviderModel> fromJsonText(const QString& text);
    // The operator a set-top-box remote was set up with (its "source"); none without a remote
    // or when the remote has no complete operator.
    [[nodiscard]] static std::optional<ProviderModel> ofRemote(const RemoteDevice* remote);
    // The complete operators of an array, in order; other items are skipped.
    [[nodiscard]] static QList<ProviderModel> listFromJson(const QJsonArray& array);

    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] QString toJsonText() const;

    friend bool operator==(const ProviderModel&, const ProviderModel&) = default;
};
