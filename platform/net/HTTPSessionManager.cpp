#include "platform/net/HTTPSessionManager.h"

#include "platform/core/Configuration.h"
#include "platform/net/Gzip.h"
#include "platform/net/HTTPResponseSerializer.h"
#include "platform/net/SharedNetwork.h"

#include <QAuthenticator>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>

#include <limits>
#include <utility>

namespace {

constexpr int kHttpUnauthorized = 401;
// Bodies at least this long, and every coded one, are read off the main thread (on the real clock).
constexpr qsizetype kBackgroundDecodeBytes = 256 * 1024;
// How far the access manager may read a body ahead of what was taken from it.
constexpr qint64 kReadAheadBytes = 256 * 1024;
// Network errors of Qt below this one are the connection's own (reset, closed early, ...); the
// ones above it stand for HTTP statuses, which the serializer judges.
constexpr int kFirstStatusError = 100;

qsizetype configuredBound(const char* key)
{
    const double bytes = Configuration::instance().number(QString::fromLatin1(key));
    if (!(bytes > 0.0))
        return std::numeric_limits<qsizetype>::max();
    return bytes >= double(std::numeric_limits<qsizetype>::max()) ? std::numeric_limits<qsizetype>::max() : qsizetype(bytes);
}

HTTPError tooLargeError(int statusCode = 0)
{
    return HTTPError::make(HTTPError::Kind::Transport, QStringLiteral("服务器的回答过大"), statusCode);
}

struct Decoded {
    QJsonValue answer;
    std::optional<HTTPError> error;
};

// Inflates (when coded with gzip) and reads one answer; safe on any thread.
Decoded decode(const HTTPResponseSerializer& serializer, const HTTPURLResponse& response, QByteArray body,
               qsizetype maxInflated)
{
    Decoded result;
    if (response.isGzipCoded()) {
        bool tooLarge = false;
        auto inflated = Gzip::inflate(body, maxInflated, &tooLarge);
        body.clear();
        if (!inflated) {
            result.error = tooLarge ? tooLargeError(response.statusCode)
                                    : HTTPError::make(HTTPError::Kind::Transport, QStringLiteral("无法读取服务器的回答"),
                                                      response.statusCode);
            return result;
        }
        body = std::move(*inflated);
    }
    result.answer = serializer.responseObject(response, body, &result.error);
    return result;
}

QByteArray formBody(const HTTPSessionManager::Parameters& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

bool isSendable(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && !url.host().isEmpty();
}

int effectivePort(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

// Whether a redirect from the request's address may be followed with everything the request
// carries: to the same origin, or from http up to https on the same host's standard port.
bool staysWithTheServer(const QUrl& from, const QUrl& to)
{
    if (!isSendable(to) || from.host().compare(to.host(), Qt::CaseInsensitive) != 0)
        return false;
    if (from.scheme() == to.scheme())
        return effectivePort(from) == effectivePort(to);
    return from.scheme() == QLatin1String("http") && to.scheme() == QLatin1String("https") && effectivePort(to) == 443;
}

} // namespace

void HTTPDataTask::cancel()
{
    if (m_state != State::Running)
        return;
    m_state = State::Canceling;
    m_abort = Abort::Cancelled;
    // Aborting emits the reply's end at once; let the caller finish what it is doing first.
    if (m_reply)
        QMetaObject::invokeMethod(m_reply.data(), &QNetworkReply::abort, Qt::QueuedConnection);
}

std::shared_ptr<HTTPSessionManager> HTTPSessionManager::create()
{
    return std::shared_ptr<HTTPSessionManager>(new HTTPSessionManager());
}

HTTPSessionManager::HTTPSessionManager()
    : m_serializer(std::make_shared<HTTPResponseSerializer>())
{
}

HTTPSessionManager::~HTTPSessionManager() = default;

void HTTPSessionManager::setHTTPHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto& header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    m_headers.append({name, value});
}

void HTTPSessionManager::addCookie(const QByteArray& name, const QByteArray& value)
{
    for (auto& cookie : m_cookies) {
        if (cookie.first == name) {
            cookie.second = value;
            return;
        }
    }
    m_cookies.append({name, value});
}

void HTTPSessionManager::setResponseSerializer(std::shared_ptr<const HTTPResponseSerializer> serializer)
{
    m_serializer = serializer ? std::move(serializer) : std::make_shared<HTTPResponseSerializer>();
}

std::shared_ptr<HTTPDataTask> HTTPSessionManager::GET(const QString& urlString, Success success, Failure failure)
{
    return send(Method::Get, urlString, {}, {}, std::move(success), std::move(failure));
}

std::shared_ptr<HTTPDataTask> HTTPSessionManager::POST(const QString& urlString, const Parameters& fields, Success success,
                                                       Failure failure)
{
    return send(Method::FormPost, urlString, fields, {}, std::move(success), std::move(failure));
}

std::shared_ptr<HTTPDataTask> HTTPSessionManager::POST(const QString& urlString, const Parameters& fields,
                                                       const QList<HTTPFilePart>& files, Success success, Failure failure)
{
    return send(Method::MultipartPost, urlString, fields, files, std::move(success), std::move(failure));
}

std::shared_ptr<HTTPDataTask> HTTPSessionManager::send(Method method, const QString& urlString, const Parameters& fields,
                                                       const QList<HTTPFilePart>& files, Success success, Failure failure)
{
    const QUrl url(urlString, QUrl::StrictMode);
    if (!isSendable(url)) {
        Scheduler::instance().runOnMain([failure] {
            if (failure)
                failure(nullptr, HTTPError::make(HTTPError::Kind::InvalidRequest, QStringLiteral("请求地址无效")));
        });
        return nullptr;
    }
    auto task = std::make_shared<HTTPDataTask>();
    task->m_url = url;
    if (Scheduler::isMainThread()) {
        start(task, method, fields, files, success, failure);
    } else {
        // The shared access manager belongs to the main thread.
        Scheduler::instance().runOnMain([self = shared_from_this(), task, method, fields, files, success, failure] {
            self->start(task, method, fields, files, success, failure);
        });
    }
    return task;
}

void HTTPSessionManager::start(const std::shared_ptr<HTTPDataTask>& task, Method method, const Parameters& fields,
                               const QList<HTTPFilePart>& files, const Success& success, const Failure& failure)
{
    if (task->m_abort == HTTPDataTask::Abort::Cancelled) {
        // Cancelled before it reached the main thread: nothing was sent.
        task->m_state = HTTPDataTask::State::Completed;
        if (failure)
            failure(task.get(), HTTPError::make(HTTPError::Kind::Cancelled, QStringLiteral("已取消")));
        return;
    }
    QNetworkAccessManager* network = SharedNetwork::current();
    const QUrl url = task->m_url;
    QNetworkRequest request(url);
    for (const auto& [name, value] : m_headers)
        request.setRawHeader(name, value);
    // Asked for explicitly, the gzip coding is left to us, so the header stays visible.
    request.setRawHeader("Accept-Encoding", "gzip");
    if (!m_cookies.isEmpty()) {
        QByteArrayList pairs;
        for (const auto& [name, value] : m_cookies)
            pairs << name + '=' + value;
        request.setRawHeader("Cookie", pairs.join("; "));
    }
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // The access manager would copy every header onto the next hop, wherever it goes.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);

    QNetworkReply* reply = nullptr;
    switch (method) {
    case Method::Get:
        reply = network->get(request);
        break;
    case Method::FormPost:
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
        reply = network->post(request, formBody(fields));
        break;
    case Method::MultipartPost: {
        auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto& [name, value] : fields) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(name));
            part.setBody(value.toUtf8());
            multipart->append(part);
        }
        for (const auto& file : files) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(file.name, file.fileName));
            part.setHeader(QNetworkRequest::ContentTypeHeader, file.mimeType);
            part.setBody(file.data);
            multipart->append(part);
        }
        reply = network->post(request, multipart);
        multipart->setParent(reply);
        break;
    }
    }

    task->m_reply = reply;

    // The body is bounded as it arrives: a promised length past the bound stops it at once,
    // and so does a body that grows past it. The access manager reads on its own thread; the
    // body is taken from it as it comes, and it may read only a little ahead of what was taken,
    // so a body without a length stops at the bound even while the main thread is busy.
    const qsizetype maxBody = configuredBound(Configuration::kMaxAnswerBytes);
    reply->setReadBufferSize(kReadAheadBytes);
    const auto stopWhenTooLarge = [weak = std::weak_ptr<HTTPDataTask>(task), reply, maxBody] {
        const auto t = weak.lock();
        if (!t || t->m_state == HTTPDataTask::State::Completed || t->m_abort != HTTPDataTask::Abort::None)
            return;
        t->m_body += reply->readAll();
        const QVariant promised = reply->header(QNetworkRequest::ContentLengthHeader);
        if (t->m_body.size() > maxBody || (promised.isValid() && promised.toLongLong() > maxBody)) {
            t->m_abort = HTTPDataTask::Abort::TooLarge;
            t->m_body = QByteArray();
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::redirected, reply,
                     [weak = std::weak_ptr<HTTPDataTask>(task), reply, from = url](const QUrl& to) {
                         const auto t = weak.lock();
                         if (!t || t->m_state == HTTPDataTask::State::Completed || t->m_abort != HTTPDataTask::Abort::None)
                             return;
                         if (staysWithTheServer(from, to)) {
                             emit reply->redirectAllowed();
                             return;
                         }
                         t->m_abort = HTTPDataTask::Abort::RedirectedAway;
                         reply->abort();
                     });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, stopWhenTooLarge);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, stopWhenTooLarge);

    // A challenge is answered through the handler, counting the challenges of this request. The
    // access manager answers a challenge itself once with a credential it holds for the server;
    // the handler hears only of challenges that remain.
    QObject::connect(network, &QNetworkAccessManager::authenticationRequired, reply,
                     [self = shared_from_this(), task, reply](QNetworkReply* challenged, QAuthenticator* authenticator) {
                         if (challenged != reply)
                             return;
                         const int previous = task->m_challenges++;
                         if (!self->m_challengeHandler)
                             return;
                         QString user;
                         QString password;
                         if (self->m_challengeHandler(previous, &user, &password) == ChallengeDisposition::UseCredential) {
                             authenticator->setUser(user);
                             authenticator->setPassword(password);
                         }
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [self = shared_from_this(), task, reply, success, failure] { self->finish(task, reply, success, failure); });
    task->m_timeout = Scheduler::instance().after(m_timeout, [weak = std::weak_ptr<HTTPDataTask>(task)] {
        const auto t = weak.lock();
        if (!t || t->m_state == HTTPDataTask::State::Completed || !t->m_reply)
            return;
        if (t->m_abort == HTTPDataTask::Abort::None)
            t->m_abort = HTTPDataTask::Abort::TimedOut;
        t->m_reply->abort();
    });
}

void HTTPSessionManager::finish(const std::shared_ptr<HTTPDataTask>& task, QNetworkReply* reply, const Success& success,
                                const Failure& failure)
{
    if (task->m_state == HTTPDataTask::State::Completed)
        return;
    Scheduler::instance().cancel(task->m_timeout);
    task->m_state = HTTPDataTask::State::Completed;
    reply->deleteLater();

    const auto fail = [&](const HTTPError& error) {
        if (failure)
            failure(task.get(), error);
    };
    if (task->m_abort == HTTPDataTask::Abort::Cancelled)
        return fail(HTTPError::make(HTTPError::Kind::Cancelled, QStringLiteral("已取消")));
    if (task->m_abort == HTTPDataTask::Abort::TimedOut)
        return fail(HTTPError::make(HTTPError::Kind::TimedOut, QStringLiteral("请求超时")));
    if (task->m_abort == HTTPDataTask::Abort::TooLarge)
        return fail(tooLargeError());
    if (task->m_abort == HTTPDataTask::Abort::RedirectedAway)
        return fail(HTTPError::make(HTTPError::Kind::Transport, QStringLiteral("服务器把请求转到了别的网站，已停止")));

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return fail(HTTPError::make(HTTPError::Kind::Transport, QStringLiteral("无法连接到服务器")));

    HTTPURLResponse response;
    response.url = reply->url();
    response.statusCode = status.toInt();
    response.headers = reply->rawHeaderPairs();
    task->m_response = response;

    // A connection that broke off (closed before the promised length, reset) is no answer,
    // whatever arrived of it.
    const HTTPError cutShort =
        HTTPError::make(HTTPError::Kind::Transport, QStringLiteral("服务器的回答不完整"), response.statusCode);
    const auto networkError = reply->error();
    if (networkError != QNetworkReply::NoError && int(networkError) < kFirstStatusError)
        return fail(cutShort);
    const qsizetype maxBody = configuredBound(Configuration::kMaxAnswerBytes);
    QByteArray body = std::exchange(task->m_body, QByteArray());
    body += reply->readAll();
    if (body.size() > maxBody)
        return fail(tooLargeError(response.statusCode));
    const QVariant promised = reply->header(QNetworkRequest::ContentLengthHeader);
    if (promised.isValid() && body.size() < promised.toLongLong())
        return fail(cutShort);

    const qsizetype maxInflated = configuredBound(Configuration::kMaxInflatedBytes);
    if ((body.size() >= kBackgroundDecodeBytes || response.isGzipCoded()) && !Scheduler::instance().isVirtual()) {
        // Inflating (a small coded body may inflate to a large one) and deciphering a large body
        // would stop the window from painting.
        QThreadPool::globalInstance()->start([self = shared_from_this(), task, response, body = std::move(body), maxInflated,
                                              serializer = m_serializer, success, failure]() mutable {
            Decoded decoded = decode(*serializer, response, std::move(body), maxInflated);
            Scheduler::instance().runOnMain([self, task, response, decoded = std::move(decoded), success, failure] {
                self->deliver(task, response, decoded.answer, decoded.error, success, failure);
            });
        });
        return;
    }
    Decoded decoded = decode(*m_serializer, response, std::move(body), maxInflated);
    deliver(task, response, decoded.answer, decoded.error, success, failure);
}

void HTTPSessionManager::deliver(const std::shared_ptr<HTTPDataTask>& task, const HTTPURLResponse& response,
                                 const QJsonValue& answer, std::optional<HTTPError> error, const Success& success,
                                 const Failure& failure)
{
    if (error) {
        if (error->kind == HTTPError::Kind::BadStatus && response.statusCode == kHttpUnauthorized)
            error = HTTPError::make(HTTPError::Kind::Authentication, QStringLiteral("身份验证失败"), response.statusCode);
        if (failure)
            failure(task.get(), *error);
        return;
    }
    if (success)
        success(*task, answer);
}
