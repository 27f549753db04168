#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Reads the XML form of a property list (the phone's resource format): <dict> becomes a
// QVariantMap, <array> a QVariantList, <string> a QString, <integer> a qint64, <real> a double,
// <true/>/<false/> a bool, <date> a QDateTime (UTC) and <data> a QByteArray. Anything malformed
// gives an invalid QVariant and a message in *error; external entities are never fetched, and
// containers nested more than 256 deep are refused.
[[nodiscard]] QVariant readPropertyList(const QByteArray& xml, QString* error = nullptr);
[[nodiscard]] QVariant readPropertyListFile(const QString& path, QString* error = nullptr);

// Writes the XML form of a property list from the same kinds (other values are written as
// strings; an invalid value as an empty string). Keys of a dictionary are written sorted.
[[nodiscard]] QByteArray writePropertyList(const QVariant& value);
// Writes it to the file whole (through a temporary file); false when it cannot be written.
bool writePropertyListFile(const QVariant& value, const QString& path);
