#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One brand of the code library as the brand step lists it and hands it to the test screen.
// common is 1 for a brand the library marks as common, -1 for the two header rows of the
// common list, anything else for an ordinary brand.
class DeviceBrandModel final {
public:
    static constexpr int kHeaderRow = -1;
    static constexpr int kCommon = 1;

    DeviceBrandModel() = default;
    DeviceBrandModel(qint64 bid, QString name, int common);

    // From one record of the brand answer: "bid" and "common" read leniently (missing: 0),
    // "name" as text (missing: "").
    [[nodiscard]] static DeviceBrandModel fromRecord(const QJsonValue& record);
    // The brands of a whole answer: a dictionary with a "result" list (which may be empty).
    // Nothing when the answer has another shape.
    [[nodiscard]] static std::optional<QList<DeviceBrandModel>> listFrom(const QJsonValue& answer);
    [[nodiscard]] static DeviceBrandModel headerRow(const QString& title);

    [[nodiscard]] qint64 bid() const { return m_bid; }
    [[nodiscard]] const QString& dis_name() const { return m_disName; }
    // The name as the alphabetical index files and sorts it: the shown name, except for brands
    // whose first character the collation reads otherwise than their users say it (长虹 is
    // "cháng hóng", not "zhǎng"), which are spelt with a character of the right reading.
    [[nodiscard]] QString indexName() const;
    [[nodiscard]] int common() const { return m_common; }
    [[nodiscard]] bool isHeaderRow() const { return m_common == kHeaderRow; }
    [[nodiscard]] bool isCommon() const { return m_common == kCommon; }

private:
    qint64 m_bid = 0;
    QString m_disName = QStringLiteral("");
    int m_common = 0;
};
