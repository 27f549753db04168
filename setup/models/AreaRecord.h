#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// One area of the content server's area list ("area_list"): a province, or a city of one. Read
// leniently: an id sent as text counts, a missing name reads empty.
struct AreaRecord {
    qint64 id = 0;   // "dirst_id"
    QString name;    // "dirst_name"

    // Every element of an answer's list, in the server's order; elements that are not objects
    // become areas without id or name rather than shifting the rows after them.
    [[nodiscard]] static QList<AreaRecord> listFrom(const QJsonArray& answer);

    friend bool operator==(const AreaRecord&, const AreaRecord&) = default;
};
