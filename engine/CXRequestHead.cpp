/*
 * Builds the HTTP session used for server calls. Each call to manager makes a fresh session with
 * the configured timeout, a credential handler, and a User-Agent and cookie that share one time
 * stamp. send attaches the JSON serializer and folds the two callbacks into one completion: the
 * answer with no error, or an undefined answer with the error. The stamp is the scheduler's clock
 * plus a stored offset, and the check value is a short prefix of an MD5 over a configured constant
 * and that stamp.
 */
#include "engine/CXRequestHead.h"

#include "engine/CXJSONResponseSerializer.h"
#include "engine/CXStringUtils.h"
#include "engine/CorvexUtils.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scheduler.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/HTTPSessionManager.h"

namespace {

constexpr auto kSystemTimeKey = "SystemTimeKey";
constexpr auto kCookieName = "imei";
constexpr auto kCookiePath = "/";
constexpr auto kSdkName = "CorvexSDK";
constexpr int kCheckValueLength = 5;

// A missing value prints "(null)", as a null object does in a format.
QString orNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("(null)") : text;
}

} // namespace

CXRequestHead& CXRequestHead::shareRequestHead()
{
    static CXRequestHead head; // made once, thread-safe
    return head;
}

CXRequestHead::~CXRequestHead() = default;

std::shared_ptr<HTTPSessionManager> CXRequestHead::manager() const
{
    auto manager = HTTPSessionManager::create();
    manager->setTimeoutInterval(timeoutInterval());
    // The credential is offered on the first challenge only: a refused credential is not sent again.
    manager->setAuthenticationChallengeHandler([](int previousFailureCount, QString* user, QString* password) {
        if (previousFailureCount != 0)
            return HTTPSessionManager::ChallengeDisposition::PerformDefaultHandling;
        const auto& config = Configuration::instance();
        *user = config.string(QString::fromLatin1(Configuration::kHttpUser));
        *password = config.string(QString::fromLatin1(Configuration::kHttpPassword));
        return HTTPSessionManager::ChallengeDisposition::UseCredential;
    });
    // One stamp is read and used for both the User-Agent and the cookie, so the check value and
    // the cookie's time agree even if the clock ticks between the two.
    const QString stamp = timeStamp();
    manager->setHTTPHeader("User-Agent", requestUserAgent(stamp).toUtf8());
    const CXRequestCookie cookie = requestCookie(stamp);
    manager->addCookie(cookie.name.toUtf8(), cookie.value.toUtf8());
    return manager;
}

std::shared_ptr<HTTPDataTask> CXRequestHead::send(HTTPSessionManager::Method method, const QString& urlString,
                                                 const HTTPSessionManager::Parameters& fields, const QList<HTTPFilePart>& files,
                                                 Completion complete) const
{
    const auto session = manager();
    // The serializer is set on each session, because manager() builds a new one every time.
    session->setResponseSerializer(CXJSONResponseSerializer::serializer());
    auto success = [complete](HTTPDataTask&, const QJsonValue& answer) {
        if (complete)
            complete(answer, std::nullopt);
    };
    auto failure = [complete](HTTPDataTask*, const HTTPError& error) {
        if (complete)
            complete(QJsonValue(QJsonValue::Undefined), error);
    };
    return session->send(method, urlString, fields, files, std::move(success), std::move(failure));
}

QString CXRequestHead::requestUserAgent(const QString& timeStamp) const
{
    const AppInfo& info = AppInfo::instance();
    // The agent reads "<model> CX;<language>;<version>;<check>;", where the language is the first
    // preferred one, or "(null)" when the list is empty.
    return QStringLiteral("%1 CX;%2;%3;%4;")
        .arg(orNull(info.model()), orNull(info.preferredLanguages().value(0)), orNull(CorvexUtils::appVersion()),
             checkValue(timeStamp));
}

CXRequestCookie CXRequestHead::requestCookie(const QString& timeStamp) const
{
    return CXRequestCookie{QString::fromLatin1(kCookieName), cookieValue(timeStamp), QString::fromLatin1(kCookiePath),
                           cookieDomain()};
}

QString CXRequestHead::cookieValue(const QString& timeStamp) const
{
    const AppInfo& info = AppInfo::instance();
    // All fields are separated by semicolons inside one cookie value; city is always 0, and both
    // bapp_id and channel carry the SDK name.
    return QStringLiteral("%1;model=%2;time=%3;app=%4;bapp_id=%5;city=%6;channel=%7")
        .arg(orNull(info.identifierForVendor()), orNull(CorvexUtils::hardwareSimpleDescription()), timeStamp,
             orNull(info.displayName()), QString::fromLatin1(kSdkName), QString::number(0), QString::fromLatin1(kSdkName));
}

QString CXRequestHead::cookieDomain() const
{
    return {};
}

QString CXRequestHead::timeStamp()
{
    const float offsetSeconds = UserDefaults::standardUserDefaults().floatForKey(QString::fromLatin1(kSystemTimeKey));
    // The stored offset is in seconds and may be negative; with a clock at 1000 ms and an offset
    // of 2.5 s, the sum is 3500 ms.
    const double milliseconds = double(Scheduler::instance().currentMSecsSinceEpoch()) + double(offsetSeconds) * 1000.0;
    // "%.f" prints the double rounded to a whole number with no decimal point, so 3499.6 gives
    // "3500".
    return QString::asprintf("%.f", milliseconds);
}

QString CXRequestHead::checkValue(const QString& timeStamp)
{
    const QString constant = Configuration::instance().string(QString::fromLatin1(Configuration::kCheckValueConstant));
    // Only the first five hex characters of the 32-character digest are sent.
    return cx_md5HexDigest32(constant + timeStamp).left(kCheckValueLength);
}

double CXRequestHead::timeoutInterval()
{
    return Configuration::instance().number(QString::fromLatin1(Configuration::kRequestTimeoutSeconds));
}
