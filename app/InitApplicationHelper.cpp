/*
 * Runs the launch-time init request through the service in AppServices and turns its answer into
 * user defaults. The upload account, shop value and feedback id are stored as received or removed
 * when missing, and the server-time offset becomes 0 without a usable sys_time. A missing service,
 * a failed request or a non-object answer only marks the request done and reports false.
 */
#include "app/InitApplicationHelper.h"

#include <QJsonObject>
#include <QLoggingCategory>

#include "app/AppConfigure.h"
#include "app/AppServices.h"
#include "app/DateUtils.h"
#include "platform/core/Scheduler.h"
#include "platform/core/UserDefaults.h"

Q_LOGGING_CATEGORY(lcStartup, "corvex.startup")

namespace {

constexpr auto kServerTimeFormat = "yyyy-MM-dd HH:mm:ss";
// The stored offset is half the distance to the server's clock; the request heads and the
// server date read it that way.
constexpr double kOffsetShare = 0.5;

UserDefaults& defaults()
{
    return UserDefaults::standardUserDefaults();
}

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// Stores the value as received, or removes the key when the answer has none.
void storeOrRemove(const QJsonValue& value, const char* name)
{
    // Undefined covers a key absent from the object; JSON null is treated the same.
    if (value.isUndefined() || value.isNull())
        defaults().removeObjectForKey(key(name));
    else
        defaults().setObject(value.toVariant(), key(name));
}

} // namespace

InitApplicationHelper::InitApplicationHelper(QString analyticsKey)
    : m_analyticsKey(std::move(analyticsKey))
{
}

void InitApplicationHelper::requestInit(std::function<void(bool stored)> complete)
{
    const auto& request = AppServices::initRequest();
    // Without an installed service the request fails at once, on the caller's stack.
    if (!request) {
        qCWarning(lcStartup) << "no init service installed";
        handleInitAnswer(false, QJsonValue(), complete);
        return;
    }
    // The answer handler captures this, so the helper has to exist when the service answers.
    request([this, complete = std::move(complete)](bool ok, const QJsonValue& answer) {
        handleInitAnswer(ok, answer, complete);
    });
}

void InitApplicationHelper::handleInitAnswer(bool ok, const QJsonValue& answer, const std::function<void(bool)>& complete)
{
    // Marked before anything else, so a failed answer also counts as done.
    m_initialRequestDone = true;
    if (!ok || !answer.isObject()) {
        if (complete)
            complete(false);
        return;
    }
    const QJsonObject init = answer.toObject();
    saveUGCAccounts(init.value(QLatin1String("ftp_ugc")));
    saveShopInfo(init.value(QLatin1String("shop")));

    const QJsonValue sysTime = init.value(QLatin1String("sys_time"));
    const QDateTime serverNow = sysTime.isString()
                                    ? dateFromString(sysTime.toString(), QString::fromLatin1(kServerTimeFormat))
                                    : QDateTime();
    // Example: a server clock 10 s ahead gives msecsTo 10000 and stores 0.5 * 10000 / 1000 = 5.0;
    // a missing or unparsable sys_time stores 0.
    const double offset = serverNow.isValid()
                              ? kOffsetShare * double(Scheduler::instance().currentDateTime().msecsTo(serverNow)) / 1000.0
                              : 0.0;
    defaults().setFloat(float(offset), key(AppConfigure::kSystemTimeKey));

    storeOrRemove(init.value(QLatin1String("pid")), kFeedbackIdKey);
    // Flushed once more after all keys, the savers having flushed their own.
    defaults().synchronize();
    if (complete)
        complete(true);
}

void InitApplicationHelper::saveUGCAccounts(const QJsonValue& accounts)
{
    // A missing or non-object value yields an empty object, so all three upload keys are removed.
    const QJsonObject account = accounts.toObject();
    storeOrRemove(account.value(QLatin1String("ip")), kFtpIpKey);
    storeOrRemove(account.value(QLatin1String("user")), kFtpUserKey);
    storeOrRemove(account.value(QLatin1String("pwd")), kFtpPasswordKey);
    defaults().synchronize();
}

void InitApplicationHelper::saveShopInfo(const QJsonValue& shop)
{
    storeOrRemove(shop, kShopKey);
    defaults().synchronize();
}
