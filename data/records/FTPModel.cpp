/*
 * Builds the upload account from the login answer's liveFtp dictionary and converts it to and from
 * a KeyedArchive map tagged with kClassName. Reading from JSON is lenient through JsonLenient.
 * Reading from an archive gives nothing unless the value is a map carrying the matching class
 * name.
 */
#include "data/records/FTPModel.h"

#include "data/records/JsonLenient.h"
#include "data/records/KeyedArchive.h"

FTPModel FTPModel::initWithDict(const QJsonObject& liveFtp)
{
    FTPModel ftp;
    // Missing keys give null texts and port 0.
    ftp.username = JsonLenient::textValue(liveFtp.value(QStringLiteral("user")));
    ftp.password = JsonLenient::textValue(liveFtp.value(QStringLiteral("pwd")));
    ftp.urlString = JsonLenient::textValue(liveFtp.value(QStringLiteral("ip")));
    ftp.directory = JsonLenient::textValue(liveFtp.value(QStringLiteral("dir")));
    ftp.port = JsonLenient::int32Value(liveFtp.value(QStringLiteral("port")));
    return ftp;
}

QVariantMap FTPModel::encodeWithCoder() const
{
    KeyedArchive archive(QString::fromLatin1(kClassName));
    // encodeObject skips null texts, so they read back null through decodeString. The directory is
    // written and read under "dir", not "directory"; both sides must keep the same key.
    archive.encodeInt64(port, QStringLiteral("port"));
    archive.encodeObject(username, QStringLiteral("username"));
    archive.encodeObject(password, QStringLiteral("password"));
    archive.encodeObject(urlString, QStringLiteral("urlString"));
    archive.encodeObject(directory, QStringLiteral("dir"));
    return archive.map();
}

std::optional<FTPModel> FTPModel::initWithCoder(const QVariant& value)
{
    const auto archive = KeyedArchive::open(value, QString::fromLatin1(kClassName));
    if (!archive)
        return std::nullopt;
    FTPModel ftp;
    // A missing or non-numeric port reads 0.
    ftp.port = archive->decodeInt64(QStringLiteral("port"));
    ftp.username = archive->decodeString(QStringLiteral("username"));
    ftp.password = archive->decodeString(QStringLiteral("password"));
    ftp.urlString = archive->decodeString(QStringLiteral("urlString"));
    ftp.directory = archive->decodeString(QStringLiteral("dir"));
    return ftp;
}
