#pragma once

#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

// A HEAD request that follows redirects and ignores every cache, to learn where an address
// leads now. The completion runs once on the main thread with the address of the final answer,
// whatever its status, or with nothing when no answer came (transport failure, or the time-out,
// which counts on the Scheduler's clock). Nothing runs after `context` is gone.
class HeadRequest final {
public:
    using Completion = std::function<void(const std::optional<QUrl>& finalUrl)>;

    static void resolve(const QUrl& url, double timeoutSeconds, QObject* context, Completion done);
};
