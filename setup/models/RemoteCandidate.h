#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One remote the IR code library offers for a brand and device type ("area_fname"): its id, its
// model name and its command table (key → {"order", "src"}), read leniently. The add-remote step
// tries the candidates one after another with their first test key.
class RemoteCandidate final {
public:
    RemoteCandidate() = default;
    explicit RemoteCandidate(const QJsonObject& record);

    // The candidates of an answer: the objects of its "result" list, in order. Nothing when the
    // answer is not an object (a failed request); an empty list when it lists none.
    [[nodiscard]] static std::optional<QList<RemoteCandidate>> listFrom(const QJsonValue& answer);

    [[nodiscard]] const QString& rid() const { return m_rid; }       // "rid"
    [[nodiscard]] const QString& model() const { return m_model; }   // "rmodel"

    // The keys of the command table in test order: numeric "order" values by value first, then
    // the others by their text (a missing order reads as empty text); equal orders by key name.
    [[nodiscard]] QStringList testKeys() const;
    // The code ("src") of a key, or nothing when the table holds no entry for it.
    [[nodiscard]] std::optional<QString> code(const QString& key) const;

private:
    QString m_rid;
    QString m_model;
    QJsonObject m_commands;
};
