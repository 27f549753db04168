#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// One file part of a multipart request.
struct StandInFilePart {
    QString name;
    QString filename;
    QString contentType;
    QByteArray content;
};

// One request as the stand-in server received it, recorded for tests to read.
struct StandInRequest {
    QString method;
    QString path;
    QByteArray rawQuery;                   // the query exactly as sent, without "?"
    QList<QPair<QString, QString>> query;  // decoded, in order
    QMap<QString, QString> fields;         // form or multipart text fields
    QList<StandInFilePart> files;
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
    QString m;                             // from the query, else from the body
    QString c;
    QString remoteAddress;                 // the client's address, as the server saw it

    [[nodiscard]] QString queryValue(const QString& key) const;
    [[nodiscard]] bool hasQueryItem(const QString& key) const;
    [[nodiscard]] QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};
