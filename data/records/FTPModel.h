#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <optional>

// The upload account the server hands a "live" user with the login answer. Pure data.
class FTPModel {
public:
    QString directory;
    QString urlString;
    QString username;
    QString password;
    qint64 port = 0;

    static constexpr auto kClassName = "FTPModel";

    // From the login answer's "liveFtp": "dir", "ip", "user", "pwd", "port" (a number or
    // numeric text, read as a 32-bit integer).
    [[nodiscard]] static FTPModel initWithDict(const QJsonObject& liveFtp);

    // Keys "port", "username", "password", "urlString", "dir".
    [[nodiscard]] QVariantMap encodeWithCoder() const;
    [[nodiscard]] static std::optional<FTPModel> initWithCoder(const QVariant& archive);
};
