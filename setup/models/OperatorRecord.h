#pragma once

#include "helpers/ProviderModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// One TV operator the content server offers for an area ("provider_list" and the located list):
// what the choosers show and compare, read leniently, and the record as received, from which the
// chosen operator is made once the user confirms it.
class OperatorRecord final {
public:
    OperatorRecord() = default;
    explicit OperatorRecord(QJsonObject record);

    // Every element of an answer's list, in the server's order.
    [[nodiscard]] static QList<OperatorRecord> listFrom(const QJsonArray& answer);

    [[nodiscard]] const QString& name() const { return m_name; }         // "provider"
    [[nodiscard]] qint64 id() const { return m_id; }                     // "prov_id"
    [[nodiscard]] qint64 areaId() const { return m_areaId; }             // "area_id"
    [[nodiscard]] const QString& areaName() const { return m_areaName; } // "area_name"
    [[nodiscard]] const QJsonObject& record() const { return m_record; }

    // The operator to keep, or nothing when the record lacks what the settings need.
    [[nodiscard]] std::optional<ProviderModel> provider() const;

    friend bool operator==(const OperatorRecord& a, const OperatorRecord& b) { return a.m_record == b.m_record; }

private:
    QJsonObject m_record;
    QString m_name;
    qint64 m_id = 0;
    qint64 m_areaId = 0;
    QString m_areaName;
};
