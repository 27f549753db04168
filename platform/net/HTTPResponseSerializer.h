#pragma once

#include "platform/net/HTTPError.h"
#include "platform/net/HTTPURLResponse.h"

#include <QByteArray>
#include <QJsonValue>
#include <QSet>
#include <QString>

#include <optional>

// Reads the answers of the HTTP client's requests. This plain serializer only validates the
// answer (status and content type); derived serializers parse the body. A session manager asks
// its serializer about every answer that arrived, whatever its status: the serializer, not the
// transport, decides what is a failure.
class HTTPResponseSerializer {
public:
    HTTPResponseSerializer();
    virtual ~HTTPResponseSerializer();
    HTTPResponseSerializer(const HTTPResponseSerializer&) = default;
    HTTPResponseSerializer& operator=(const HTTPResponseSerializer&) = default;

    // Content types a non-empty body may carry; an empty set accepts any.
    QSet<QString> acceptableContentTypes;
    // Statuses counted as success; 200 to 299 by default.
    QSet<int> acceptableStatusCodes;

    // Nothing when the answer is acceptable, else why not.
    [[nodiscard]] std::optional<HTTPError> validateResponse(const HTTPURLResponse& response, const QByteArray& data) const;

    // The answer the request's success receives (undefined for "no answer"), or the error its
    // failure receives (set in *error).
    [[nodiscard]] virtual QJsonValue responseObject(const HTTPURLResponse& response, const QByteArray& data,
                                                    std::optional<HTTPError>* error) const;
};
