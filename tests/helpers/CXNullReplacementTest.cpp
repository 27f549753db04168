/*
 * Checks that the null-replacing helpers turn every JSON null into an empty string at any depth of
 * objects and arrays, while other values such as 0 and "x" pass through unchanged.
 */
#include "helpers/CXNullReplacement.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

TEST(CXNullReplacement, TurnsNullsIntoBlanksThroughNestedContainers)
{
    const auto source = QJsonDocument::fromJson(
        R"({"a":null,"b":[1,null,{"c":null}],"d":{"e":null,"f":"x"},"g":0})").object();
    const QJsonObject cleaned = cx_dictionaryByReplacingNullsWithBlanks(source);
    const auto expected = QJsonDocument::fromJson(
        R"({"a":"","b":[1,"",{"c":""}],"d":{"e":"","f":"x"},"g":0})").object();
    EXPECT_EQ(cleaned, expected);
    EXPECT_EQ(cx_arrayByReplacingNullsWithBlanks(QJsonArray{QJsonValue::Null, 2}), (QJsonArray{QStringLiteral(""), 2}));
}
