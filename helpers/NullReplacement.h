#pragma once

#include "helpers/CXNullReplacement.h"

#include <QJsonArray>
#include <QJsonObject>

// Copies with every JSON null turned into "", through nested objects and arrays.
[[nodiscard]] inline QJsonObject dictionaryByReplacingNullsWithBlanks(const QJsonObject& dictionary)
{
    return cx_dictionaryByReplacingNullsWithBlanks(dictionary);
}

[[nodiscard]] inline QJsonArray arrayByReplacingNullsWithBlanks(const QJsonArray& array)
{
    return cx_arrayByReplacingNullsWithBlanks(array);
}
