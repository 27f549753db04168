#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// The head of an HTTP answer as the client received it.
struct HTTPURLResponse {
    QUrl url;
    int statusCode = 0;
    QList<QPair<QByteArray, QByteArray>> headers;

    // The value of a header, whatever the case of its name; empty when absent.
    [[nodiscard]] QByteArray header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
    [[nodiscard]] bool hasHeader(const QByteArray& name) const
    {
        for (const auto& item : headers) {
            if (item.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
    // True when the body is coded with gzip ("Content-Encoding" names it, in any case).
    [[nodiscard]] bool isGzipCoded() const
    {
        return header("Content-Encoding").toLower().contains("gzip");
    }
    // The content type without its parameters, in lower case ("application/json"); empty when none.
    [[nodiscard]] QString mimeType() const
    {
        const QByteArray type = header("Content-Type");
        const auto semicolon = type.indexOf(';');
        return QString::fromLatin1(semicolon < 0 ? type : type.left(semicolon)).trimmed().toLower();
    }
};
