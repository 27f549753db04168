/*
 * Turns each code-library question into a URL of the "live" family and sends it through the shared
 * request head, keeping the newest task so the parameterless cancelRequest() can reach it. Each
 * request method only picks the operation name and its parameters. send() maps the local GET/POST
 * choice onto the session manager's method and stores the task. The codesets question checks its
 * input first and, when refused, answers with an error without sending a request.
 */
#include "engine/CXRequestHelper.h"

#include "engine/CXRequestHead.h"
#include "platform/core/Scheduler.h"
#include "platform/net/HTTPSessionManager.h"

#include <QRegularExpression>

namespace {

// The "m" value of every URL this client builds.
constexpr auto kFamily = "live";

} // namespace

CXRequestHelper& CXRequestHelper::requestHelper()
{
    static CXRequestHelper helper; // made once, thread-safe
    return helper;
}

CXRequestHelper::CXRequestHelper() = default;
CXRequestHelper::~CXRequestHelper() = default;

CXRequestHelper::Handle CXRequestHelper::requestDeviceType(Completion complete)
{
    return send(Method::Get, QStringLiteral("be_rc_type"), {}, std::move(complete));
}

CXRequestHelper::Handle CXRequestHelper::requestDeviceTypeWithRcType(int rcType, Completion complete)
{
    return send(Method::Get, QStringLiteral("fname_list"), {{QStringLiteral("rc_type"), QString::number(rcType)}}, std::move(complete));
}

CXRequestHelper::Handle CXRequestHelper::requestDeviceModelWithBrandID(int brandId, int rcType, Completion complete)
{
    return send(Method::Get, QStringLiteral("area_fname"),
         {{QStringLiteral("bid"), QString::number(brandId)},
          {QStringLiteral("rc_type"), QString::number(rcType)},
          {QStringLiteral("v"), QStringLiteral("1")}},
         std::move(complete));
}

CXRequestHelper::Handle CXRequestHelper::requestDeviceModelWithRemoteID(const QString& remoteId, Completion complete)
{
    return send(Method::Get, QStringLiteral("remote_details"), {{QStringLiteral("rid"), remoteId}}, std::move(complete));
}

CXRequestHelper::Handle CXRequestHelper::requestDeviceModWithAppId(const QString& appId, const QString& enterId, Completion complete)
{
    return send(Method::Get, QStringLiteral("app_page_mod"), {{QStringLiteral("appid"), appId}, {QStringLiteral("enterid"), enterId}},
         std::move(complete));
}

CXRequestHelper::Handle CXRequestHelper::requestRemoteControlSystemList(const QString& appId, Completion complete)
{
    return send(Method::Get, QStringLiteral("list_connects"), {{QStringLiteral("appid"), appId}}, std::move(complete));
}

CXRequestHelper::Handle CXRequestHelper::requestDeviceWithCodesets(const QString& codesets, Completion complete)
{
    // "12" and "12,345" match; "", "12,", "12,,3", "12, 3" and "-1" do not, so only digits and
    // single commas reach the query. The pattern is static, so it is compiled once.
    static const QRegularExpression idList(QStringLiteral("^[0-9]+(,[0-9]+)*$"));
    if (!idList.match(codesets).hasMatch()) {
        // The refusal is posted to the main thread, so that, as with send(), the completion never
        // runs inside this call. The completion is copied into the task and checked there, so a
        // missing one is skipped.
        Scheduler::instance().runOnMain([complete] {
            if (complete)
                complete(QJsonValue(QJsonValue::Undefined),
                         HTTPError::make(HTTPError::Kind::InvalidRequest, QStringLiteral("遥控器编码格式不正确")));
        });
        // Gives an empty handle, and m_task is left untouched, so cancelRequest() still reaches
        // the previously started request.
        return {};
    }
    return send(Method::Post, QStringLiteral("code_details"), {{QStringLiteral("cid"), codesets}, {QStringLiteral("zip"), QStringLiteral("0")}},
         std::move(complete));
}

void CXRequestHelper::cancelRequest()
{
    // Does nothing before the first request. The last task stays held after it ends, until the
    // next request replaces it.
    if (m_task)
        m_task->cancel();
}

CXRequestHelper::Handle CXRequestHelper::send(Method method, const QString& operation, const CXRequestURL::Parameters& parameters, Completion complete)
{
    // The parameters go into the query in the order given, each escaped on its own.
    const QString url = CXRequestURL::operationURL(QString::fromLatin1(kFamily), operation, parameters);
    // A POST of the code library carries its values in the query and an empty form body.
    m_task = CXRequestHead::shareRequestHead().send(
        method == Method::Get ? HTTPSessionManager::Method::Get : HTTPSessionManager::Method::FormPost, url, {}, {},
        std::move(complete));
    // Converts to a weak handle; a null task from the head gives an empty one.
    return m_task;
}

void CXRequestHelper::cancelRequest(const Handle& handle)
{
    // lock() yields null for an empty handle or an ended task that nothing holds, so only a live
    // request is cancelled.
    if (const auto task = handle.lock())
        task->cancel();
}
