#pragma once

#include "platform/net/HTTPSessionManager.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One content operation as it goes out on the server's single endpoint: the query items in
// the order of the operation's table (for most operations "m", "c" and then the parameters),
// an optional form or multipart body, and the operation's name for the log.
//
// Values are written as the server reads them: text unchanged, integers in decimal, an empty
// text as nothing after "=", a missing (null) text as "(null)". Each name and value is then
// escaped on its own as a query component by the rule both server clients share
// (CXRequestURL), so "&", "=", "?", "#" or "+" inside a value can never add or change a
// parameter, while a blank becomes "%20" and a Chinese character three escapes.
class ContentRequest final {
public:
    // The network layer's methods: GET, form POST, multipart POST.
    using Method = HTTPSessionManager::Method;

    struct FilePart {
        QString name;
        QString fileName;
        QString contentType;
        QByteArray content;
    };

    // "?m=live&c=<operation>" and "?m=vod&c=<operation>", sent with GET unless changed.
    [[nodiscard]] static ContentRequest live(const QString& operation);
    [[nodiscard]] static ContentRequest vod(const QString& operation);
    // A request whose operation travels in the body ("m" and "c" as fields), for multipart uploads.
    [[nodiscard]] static ContentRequest multipart(const QString& family, const QString& operation);

    ContentRequest& query(const QString& name, const QString& value);
    ContentRequest& query(const QString& name, const char* value) { return query(name, QString::fromUtf8(value)); }
    ContentRequest& query(const QString& name, qint64 value);
    ContentRequest& query(const QString& name, int value) { return query(name, qint64(value)); }
    ContentRequest& query(const QString& name, quint64 value);
    ContentRequest& query(const QString& name, uint value) { return query(name, quint64(value)); }
    // A body field: form-encoded for a form POST (which the call turns the request into), a
    // text part for a multipart POST.
    ContentRequest& field(const QString& name, const QString& value);
    ContentRequest& file(FilePart part);

    [[nodiscard]] Method method() const { return m_method; }
    [[nodiscard]] QString operation() const { return m_operation; }
    [[nodiscard]] const QList<QPair<QString, QString>>& fields() const { return m_fields; }
    [[nodiscard]] const QList<FilePart>& files() const { return m_files; }

    // The escaped query text without "?" ("m=live&c=init&appid=1002&c_v=remote").
    [[nodiscard]] QByteArray encodedQuery() const;
    // The form body of a form POST, escaped the same way.
    [[nodiscard]] QByteArray encodedForm() const;
    // The configured endpoint URL + "?" + the query.
    [[nodiscard]] QString urlString() const;

    // How a text value is written: a null text is "(null)".
    [[nodiscard]] static QString textValue(const QString& value);

private:
    ContentRequest(QString operation, Method method);

    QString m_operation;
    Method m_method;
    QList<QPair<QString, QString>> m_query;
    QList<QPair<QString, QString>> m_fields;
    QList<FilePart> m_files;
};
