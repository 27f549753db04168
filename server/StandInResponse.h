#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// An answer of the stand-in server.
struct StandInResponse {
    int status = 200;
    // Not "application/json" alone: the HTTP library would compress that on its own.
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    static StandInResponse json(const QByteArray& body, int status = 200);
};
