#pragma once

#include "platform/net/HTTPError.h"
#include "platform/net/HTTPSessionManager.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The "imei" cookie of a request head: name, value, path and domain (empty: none).
struct CXRequestCookie {
    QString name;
    QString value;
    QString path;
    QString domain;
};

// Makes the session manager of every request to the maker's server: a fresh manager per
// request with the request time-out (15 s unless configured), the HTTP credential offered once
// per challenge sequence, a User-Agent "<model> CX;<language>;<version>;<check value>;" and the
// "imei" cookie, both built from one time stamp (now plus the server-time offset, in ms).
//
// The content client's head differs only in the cookie's value and domain: it derives from
// this class and overrides cookieValue() and cookieDomain(). The cookie is attached to the
// manager's requests directly, with its name and value format unchanged.
class CXRequestHead {
public:
    // The answer read by the engine's JSON serializer and no error, or no answer (undefined)
    // and the error.
    using Completion = std::function<void(const QJsonValue& answer, const std::optional<HTTPError>& error)>;

    [[nodiscard]] static CXRequestHead& shareRequestHead();

    CXRequestHead() = default;
    virtual ~CXRequestHead();
    CXRequestHead(const CXRequestHead&) = delete;
    CXRequestHead& operator=(const CXRequestHead&) = delete;

    // A new session manager carrying the head; the caller sets the response serializer and
    // starts one request with it.
    [[nodiscard]] std::shared_ptr<HTTPSessionManager> manager() const;

    // The send step of both clients of the maker's servers: one request on a fresh manager of
    // this head, read with the engine's JSON serializer. The completion runs once, on the main
    // thread, never inside this call; a missing one is never called. The files go only with a
    // multipart POST. Null when the URL cannot be sent (the completion still hears of it).
    std::shared_ptr<HTTPDataTask> send(HTTPSessionManager::Method method, const QString& urlString,
                                       const HTTPSessionManager::Parameters& fields, const QList<HTTPFilePart>& files,
                                       Completion complete) const;

    [[nodiscard]] QString requestUserAgent(const QString& timeStamp) const;
    [[nodiscard]] CXRequestCookie requestCookie(const QString& timeStamp) const;

    // Milliseconds since 1970 of now plus the "SystemTimeKey" offset (seconds, single
    // precision), rounded to a whole number.
    [[nodiscard]] static QString timeStamp();
    // The first five characters of the MD5 hex digest of the shared constant and the stamp.
    [[nodiscard]] static QString checkValue(const QString& timeStamp);
    // The configured request time-out in seconds (15 by default).
    [[nodiscard]] static double timeoutInterval();

protected:
    // "<vendor id>;model=<model>;time=<stamp>;app=<display name>;bapp_id=CorvexSDK;city=0;channel=CorvexSDK"
    [[nodiscard]] virtual QString cookieValue(const QString& timeStamp) const;
    // The engine's cookie has no domain attribute.
    [[nodiscard]] virtual QString cookieDomain() const;
};
