#pragma once

#include "platform/core/Scheduler.h"
#include "platform/net/HTTPError.h"
#include "platform/net/HTTPURLResponse.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class HTTPResponseSerializer;
class HTTPSessionManager;
class QNetworkAccessManager;
class QNetworkReply;

// One request of a session manager, as its caller holds it: it can be cancelled, and tells
// whether it is still running.
class HTTPDataTask final {
public:
    enum class State { Running, Canceling, Completed };

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] QUrl url() const { return m_url; }
    // The answer's head once it arrived.
    [[nodiscard]] const std::optional<HTTPURLResponse>& response() const { return m_response; }
    // Ends a running request; its failure receives a Cancelled error. Nothing once it ended.
    void cancel();

private:
    friend class HTTPSessionManager;
    enum class Abort { None, Cancelled, TimedOut, TooLarge, RedirectedAway };

    QUrl m_url;
    State m_state = State::Running;
    Abort m_abort = Abort::None;
    QPointer<QNetworkReply> m_reply;
    Scheduler::TaskId m_timeout = 0;
    int m_challenges = 0;
    // The body as far as it arrived.
    QByteArray m_body;
    std::optional<HTTPURLResponse> m_response;
};

// A file part of a multipart POST.
struct HTTPFilePart {
    QString name;
    QString fileName;
    QString mimeType;
    QByteArray data;
};

// The app's HTTP client: a session manager sends requests with its own headers, cookies,
// credential handling and time-out, reads every answer with its response serializer and calls
// the request's success or failure block on the main thread, exactly once. Made for one use or
// many; a manager stays alive while one of its requests runs, even when its maker dropped it.
//
// The time-out counts from the start of the request on the Scheduler's clock, so tests can
// move past it on the virtual clock. Answers coded with gzip are inflated here, and the
// "Content-Encoding" header stays visible to the serializer. A body longer than the configured
// bounds (as received, and once inflated) ends the request as a transport failure, as does a
// body cut short; a large or gzip-coded body is inflated and read by the serializer off the main
// thread (on the real clock), so the window keeps painting meanwhile.
//
// Every manager sends through one shared access manager (SharedNetwork) on the main thread, so
// open connections and a credential the server accepted serve the next request too, while the
// headers, cookies, time-out and challenge handler stay the manager's own. A credential is
// first sent in answer to a challenge; once the server accepted it, later requests to the same
// server carry it from the start. A request started on another thread is handed to the main
// thread first.
//
// A redirect is followed only to the request's own origin (scheme, host and port; or from http to
// https on the same host): the headers, cookies and credential meant for the server never reach
// another host. A redirect elsewhere ends the request as a transport failure.
class HTTPSessionManager final : public std::enable_shared_from_this<HTTPSessionManager> {
public:
    using Parameters = QList<QPair<QString, QString>>;
    using Success = std::function<void(HTTPDataTask& task, const QJsonValue& answer)>;
    using Failure = std::function<void(HTTPDataTask* task, const HTTPError& error)>;

    enum class ChallengeDisposition { UseCredential, PerformDefaultHandling };
    // Called for an authentication challenge of a request: how many challenges of the same
    // request reached the handler before, and where to put the credential when the answer is
    // UseCredential. A credential the server accepted before is tried first, without the handler;
    // the handler is asked only when that one is refused, and offering the refused credential
    // again ends the request (401).
    using ChallengeHandler =
        std::function<ChallengeDisposition(int previousFailureCount, QString* user, QString* password)>;

    // How a request carries its fields: none in a GET, url-encoded in a form POST, as text parts
    // before the files in a multipart POST.
    enum class Method { Get, FormPost, MultipartPost };

    [[nodiscard]] static std::shared_ptr<HTTPSessionManager> create();
    ~HTTPSessionManager();

    HTTPSessionManager(const HTTPSessionManager&) = delete;
    HTTPSessionManager& operator=(const HTTPSessionManager&) = delete;

    void setTimeoutInterval(double seconds) { m_timeout = seconds; }
    [[nodiscard]] double timeoutInterval() const { return m_timeout; }
    void setHTTPHeader(const QByteArray& name, const QByteArray& value);
    // Sent as "Cookie: name=value; ..." with every request of this manager.
    void addCookie(const QByteArray& name, const QByteArray& value);
    void setAuthenticationChallengeHandler(ChallengeHandler handler) { m_challengeHandler = std::move(handler); }
    void setResponseSerializer(std::shared_ptr<const HTTPResponseSerializer> serializer);

    // A URL text that does not make a valid http(s) URL sends nothing: the failure then
    // receives an InvalidRequest error (later, on the main thread) and the result is null.
    std::shared_ptr<HTTPDataTask> GET(const QString& urlString, Success success, Failure failure);
    // A form POST with the fields url-encoded in the body (an empty body without fields).
    std::shared_ptr<HTTPDataTask> POST(const QString& urlString, const Parameters& fields, Success success, Failure failure);
    // A multipart POST: the fields as text parts, then the files.
    std::shared_ptr<HTTPDataTask> POST(const QString& urlString, const Parameters& fields, const QList<HTTPFilePart>& files,
                                       Success success, Failure failure);
    // One request of any method (GET and POST above are its short forms); the files go only
    // with a multipart POST.
    std::shared_ptr<HTTPDataTask> send(Method method, const QString& urlString, const Parameters& fields,
                                       const QList<HTTPFilePart>& files, Success success, Failure failure);

private:
    HTTPSessionManager();
    void start(const std::shared_ptr<HTTPDataTask>& task, Method method, const Parameters& fields,
               const QList<HTTPFilePart>& files, const Success& success, const Failure& failure);
    void finish(const std::shared_ptr<HTTPDataTask>& task, QNetworkReply* reply, const Success& success,
                const Failure& failure);
    void deliver(const std::shared_ptr<HTTPDataTask>& task, const HTTPURLResponse& response, const QJsonValue& answer,
                 std::optional<HTTPError> error, const Success& success, const Failure& failure);

    double m_timeout = 60.0;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QList<QPair<QByteArray, QByteArray>> m_cookies;
    ChallengeHandler m_challengeHandler;
    std::shared_ptr<const HTTPResponseSerializer> m_serializer;
};
