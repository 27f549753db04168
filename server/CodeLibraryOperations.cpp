/*
 * Registers the IR code-library operations on a StandInServer, all answering from one immutable
 * catalog built from the configured code alphabet and the server's base URL. install() first adds
 * the client checks, limited by isOperation() to these seven names, then builds the catalog and
 * gives every handler its own shared pointer to it, so the catalog lives as long as any handler.
 * Most answers are compact JSON; refusals carry status 400 with a numeric "code", and only an
 * unknown remote gets status 404.
 */
#include "server/CodeLibraryOperations.h"

#include "platform/core/Configuration.h"
#include "server/ClientChecks.h"
#include "server/CodeLibraryCatalog.h"
#include "server/StandInServer.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {

StandInResponse answer(const QJsonObject& object)
{
    return StandInResponse::json(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

StandInResponse answer(const QJsonArray& array)
{
    return StandInResponse::json(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Refusals of the library: status 400 with {"code", "error"}, which clients read as an answer.
StandInResponse refusal(int code, const QString& message)
{
    return StandInResponse::json(
        QJsonDocument(QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("error"), message}}).toJson(QJsonDocument::Compact),
        400);
}

StandInResponse resultList(const QJsonArray& list)
{
    // List operations wrap their elements as {"code":0,"result":[...]}, unlike code_details, which
    // answers with a bare array.
    return answer(QJsonObject{{QStringLiteral("code"), 0}, {QStringLiteral("result"), list}});
}

std::optional<int> intParameter(const StandInRequest& request, const QString& name)
{
    bool ok = false;
    // A missing or non-numeric value makes toInt fail, so the caller gets nothing rather than 0;
    // for example "rc_type=abc" leads to refusal code 2.
    const int value = request.queryValue(name).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

bool CodeLibraryOperations::isOperation(const QString& c)
{
    static const QStringList names{QStringLiteral("be_rc_type"),     QStringLiteral("fname_list"),
                                   QStringLiteral("area_fname"),     QStringLiteral("remote_details"),
                                   QStringLiteral("app_page_mod"),   QStringLiteral("list_connects"),
                                   QStringLiteral("code_details")};
    return names.contains(c);
}

std::shared_ptr<const CodeLibraryCatalog> CodeLibraryOperations::install(StandInServer& server)
{
    ClientChecks::install(server, &CodeLibraryOperations::isOperation);
    // The same catalog is returned to the caller, so tests look remotes up in exactly what the
    // handlers serve.
    auto catalog = std::make_shared<const CodeLibraryCatalog>(
        Configuration::instance().string(QString::fromLatin1(Configuration::kCodeAlphabet)), Configuration::instance().serverBaseUrl().toString(QUrl::StripTrailingSlash));

    server.setOperation(QStringLiteral("be_rc_type"), [catalog](const StandInRequest&) {
        return resultList(catalog->deviceTypes());
    });

    server.setOperation(QStringLiteral("fname_list"), [catalog](const StandInRequest& request) {
        const auto type = intParameter(request, QStringLiteral("rc_type"));
        if (!type)
            return refusal(2, QStringLiteral("缺少设备类型"));
        return resultList(catalog->brands(*type));
    });

    server.setOperation(QStringLiteral("area_fname"), [catalog](const StandInRequest& request) {
        const auto bid = intParameter(request, QStringLiteral("bid"));
        const auto type = intParameter(request, QStringLiteral("rc_type"));
        if (!bid || !type)
            return refusal(2, QStringLiteral("缺少品牌或设备类型"));
        return resultList(catalog->remotes(*bid, *type));
    });

    server.setOperation(QStringLiteral("remote_details"), [catalog](const StandInRequest& request) {
        // A request without "rid" looks up the empty string.
        if (const auto record = catalog->remote(request.queryValue(QStringLiteral("rid"))))
            return answer(*record);
        // Not a refusal read as an answer: a client must not take this for a remote record.
        return StandInResponse::json(R"({"code":404,"error":"遥控器不存在"})", 404);
    });

    server.setOperation(QStringLiteral("app_page_mod"), [catalog](const StandInRequest& request) {
        const QString enterId = request.queryValue(QStringLiteral("enterid"));
        QJsonObject result{{QStringLiteral("code"), 0}};
        // When the enterId is not of the "_rc@type@brand@rid" form, the answer is only {"code":0},
        // with no key for the enterId.
        if (const auto modules = catalog->modules(request.queryValue(QStringLiteral("appid")), enterId))
            result.insert(enterId, *modules);
        return answer(result);
    });

    server.setOperation(QStringLiteral("list_connects"), [catalog, &server](const StandInRequest&) {
        QJsonObject list = catalog->accessories();
        // The switch is read on each request, so a test can change the version between requests;
        // without it the catalog's own version stays.
        if (const auto version = server.switchesFor(QStringLiteral("list_connects")).listVersion)
            list.insert(QStringLiteral("version"), *version);
        return answer(list);
    });

    server.setOperation(QStringLiteral("code_details"), [catalog](const StandInRequest& request) {
        // Only comma-separated digit runs pass, such as "1001,1002"; an empty value, spaces or a
        // trailing comma are refused with code 2.
        static const QRegularExpression idList(QStringLiteral("^[0-9]+(,[0-9]+)*$"));
        const QString cid = request.queryValue(QStringLiteral("cid"));
        // The method is checked before the id format, so a GET with a malformed cid still gets
        // code 3.
        if (request.method != QLatin1String("POST"))
            return refusal(3, QStringLiteral("请使用POST请求"));
        if (!idList.match(cid).hasMatch())
            return refusal(2, QStringLiteral("编码格式不正确"));
        QJsonArray records;
        // Ids are handled in order, and the first special or unknown id ends the request, dropping
        // the records gathered so far: "1001,9001" answers refusal 4.
        for (const QString& id : cid.split(QLatin1Char(','))) {
            if (id.toLongLong() == kExpiredCodeset)
                return refusal(4, QString::fromUtf8(kExpiredError));
            if (id.toLongLong() == kOddAnswerCodeset)
                return answer(QJsonObject{{QStringLiteral("result"), QJsonArray()}});
            const auto record = catalog->remoteByCodeset(id.toLongLong());
            if (!record)
                return refusal(1, QStringLiteral("没有找到编码为%1的遥控器").arg(id));
            records.append(*record);
        }
        return answer(records);
    });

    return catalog;
}
