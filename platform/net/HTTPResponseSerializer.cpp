/*
 * Fills the default accepted statuses and checks an answer's status before its content type; the
 * plain responseObject only reports that check and always returns an undefined answer.
 */
#include "platform/net/HTTPResponseSerializer.h"

namespace {

constexpr int kFirstSuccess = 200;
constexpr int kLastSuccess = 299;

} // namespace

HTTPResponseSerializer::HTTPResponseSerializer()
{
    // Every status from 200 through 299 inclusive is inserted, so 204 passes and 300 does not.
    for (int status = kFirstSuccess; status <= kLastSuccess; ++status)
        acceptableStatusCodes.insert(status);
}

HTTPResponseSerializer::~HTTPResponseSerializer() = default;

std::optional<HTTPError> HTTPResponseSerializer::validateResponse(const HTTPURLResponse& response, const QByteArray& data) const
{
    // A bad status says more than a bad type, so it is the one reported.
    if (!acceptableStatusCodes.contains(response.statusCode)) {
        return HTTPError::make(HTTPError::Kind::BadStatus,
                               QStringLiteral("请求失败：服务器返回错误 (%1)").arg(response.statusCode), response.statusCode);
    }
    // An empty body skips the type check, so a 204 without Content-Type still passes.
    if (!data.isEmpty() && !acceptableContentTypes.isEmpty() && !acceptableContentTypes.contains(response.mimeType())) {
        const QString type = response.mimeType().isEmpty() ? QStringLiteral("无") : response.mimeType();
        return HTTPError::make(HTTPError::Kind::BadContentType, QStringLiteral("请求失败：无法识别的内容类型 %1").arg(type),
                               response.statusCode);
    }
    return std::nullopt;
}

QJsonValue HTTPResponseSerializer::responseObject(const HTTPURLResponse& response, const QByteArray& data,
                                                  std::optional<HTTPError>* error) const
{
    // The error is written only when the check fails and error is not null; otherwise *error keeps
    // its earlier value.
    if (auto problem = validateResponse(response, data); problem && error)
        *error = problem;
    return QJsonValue(QJsonValue::Undefined);
}
