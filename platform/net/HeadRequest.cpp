/*
 * Finds where an http(s) address leads by sending an uncached HEAD request through one lazily made
 * access manager, following only redirects that are no less safe. It reports the final URL, or
 * nothing on a bad address, a time-out or no HTTP answer. The completion runs at most once, shared
 * by the time-out and the finish handler, and never after the context is destroyed.
 */
#include "platform/net/HeadRequest.h"

#include "platform/core/Scheduler.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

namespace {

QNetworkAccessManager* network()
{
    // The manager is parented to the application, and the QPointer makes a new one if it was
    // destroyed.
    static QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    return shared;
}

} // namespace

void HeadRequest::resolve(const QUrl& url, double timeoutSeconds, QObject* context, Completion done)
{
    QPointer<QObject> guard(context);
    auto finish = std::make_shared<Completion>(std::move(done));
    const auto deliver = [guard, finish](const std::optional<QUrl>& result) {
        if (!*finish)
            return;
        // Taking the completion out before calling it turns any later deliver into a no-op.
        const Completion completion = std::exchange(*finish, nullptr);
        if (guard)
            completion(result);
    };
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        Scheduler::instance().runOnMain([deliver] { deliver(std::nullopt); });
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QPointer<QNetworkReply> reply = network()->head(request);
    const Scheduler::TaskId timeout = Scheduler::instance().after(timeoutSeconds, [reply, deliver] {
        // Delivering before aborting settles the result, since abort emits finished at once and
        // that deliver finds the completion already taken.
        deliver(std::nullopt);
        if (reply)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, deliver, timeout] {
        Scheduler::instance().cancel(timeout);
        // Any HTTP answer tells where the address leads; what is there is for the caller to find.
        const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        deliver(answered ? std::optional<QUrl>(reply->url()) : std::nullopt);
        reply->deleteLater();
    });
}
