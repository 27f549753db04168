#pragma once

#include <QJsonArray>
#include <QJsonObject>

// Copies of server answers with every JSON null turned into "", through nested objects and
// arrays; every other value stays.
[[nodiscard]] QJsonObject cx_dictionaryByReplacingNullsWithBlanks(const QJsonObject& dictionary);
[[nodiscard]] QJsonArray cx_arrayByReplacingNullsWithBlanks(const QJsonArray& array);
