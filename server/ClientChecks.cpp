/*
 * Installs one server check that, for the operations the given predicate selects, requires an HTTP
 * Basic credential equal to the configured user and password and then a User-Agent whose last
 * field equals a five-character value derived from the "time" cookie. The credential is tested
 * first, so a request lacking it gets the 401 challenge and never one of the 403 refusals. Each
 * check returns nullopt to let the request through, or the response to answer with instead.
 */
#include "server/ClientChecks.h"

#include "platform/core/Configuration.h"
#include "server/StandInRequest.h"
#include "server/StandInServer.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace {

constexpr int kCheckValueLength = 5;

// The reason is spliced into the JSON unescaped; the only callers pass the three fixed literals
// below, none of which holds a quote.
StandInResponse refused(const char* reason)
{
    return StandInResponse::json(QByteArray(R"({"code":403,"error":")") + reason + "\"}", 403);
}

} // namespace

void ClientChecks::install(StandInServer& server, std::function<bool(const QString& c)> appliesTo)
{
    // The lambda keeps its own copy of appliesTo; operations it rejects pass untouched.
    server.addCheck([appliesTo](const StandInRequest& request) -> std::optional<StandInResponse> {
        if (!appliesTo(request.c))
            return std::nullopt;
        if (auto refusal = checkCredential(request))
            return refusal;
        return checkUserAgent(request);
    });
}

// The constant and the time-stamp text are joined, hashed as UTF-8 with MD5 and rendered as
// lowercase hex, then cut to five characters, which fits the [0-9a-f]{5} group that checkUserAgent
// captures.
QString ClientChecks::expectedCheckValue(const QString& timeStamp)
{
    const QString constant = Configuration::instance().string(QString::fromLatin1(Configuration::kCheckValueConstant));
    return QString::fromLatin1(
        QCryptographicHash::hash((constant + timeStamp).toUtf8(), QCryptographicHash::Md5).toHex().left(kCheckValueLength));
}

std::optional<StandInResponse> ClientChecks::checkCredential(const StandInRequest& request)
{
    const auto& config = Configuration::instance();
    const QByteArray expected = (config.string(QString::fromLatin1(Configuration::kHttpUser)) + QLatin1Char(':')
                                 + config.string(QString::fromLatin1(Configuration::kHttpPassword)))
                                    .toUtf8();
    // Only the exact scheme text "Basic " followed by a space is accepted; the six characters are
    // stripped before decoding, and the decoded bytes must equal "user:password" exactly.
    const QByteArray authorization = request.header("authorization");
    if (authorization.startsWith("Basic ") && QByteArray::fromBase64(authorization.mid(6).trimmed()) == expected)
        return std::nullopt;
    StandInResponse challenge;
    challenge.status = 401;
    challenge.contentType = "text/plain; charset=utf-8";
    challenge.body = "authentication required";
    challenge.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"corvex\"")));
    return challenge;
}

std::optional<StandInResponse> ClientChecks::checkUserAgent(const StandInRequest& request)
{
    // The agent must end with " CX;" followed by two fields without semicolons, five lowercase hex
    // digits and a final semicolon; for "Phone CX;zh;1.0;3f9a2;" the capture is "3f9a2".
    static const QRegularExpression agentForm(QStringLiteral("^.+ CX;[^;]*;[^;]*;([0-9a-f]{5});$"));
    // "time" must open the cookie or follow a semicolon and optional spaces, so "a=1; time=12345"
    // yields "12345" while "datetime=5" does not match.
    static const QRegularExpression cookieTime(QStringLiteral("(?:^|;)\\s*time=([0-9]+)(?:;|$)"));
    const auto agent = agentForm.match(QString::fromUtf8(request.header("user-agent")));
    if (!agent.hasMatch())
        return refused("client check failed: user agent");
    const auto time = cookieTime.match(QString::fromUtf8(request.header("cookie")));
    if (!time.hasMatch())
        return refused("client check failed: no time stamp");
    if (agent.captured(1) != expectedCheckValue(time.captured(1)))
        return refused("client check failed: check value");
    return std::nullopt;
}
