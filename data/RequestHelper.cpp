/*
 * Builds each content-server operation as a ContentRequest, adapts the caller's completion to a
 * single RequestAnswer callback, and sends it through the shared RequestHead. Every operation ends
 * in send, which moves to the main thread when needed and then calls start. start converts the
 * file parts, sends the request, and turns the answer or error into one RequestAnswer. Operations
 * that can't be sent (no session, a picture that won't encode) go through failWithoutSending,
 * which logs and hands a failure to the completion on the main thread. The only mutable state is
 * the last failure text per operation, guarded by a mutex, so that a repeating failure is logged
 * once until that operation succeeds.
 */
#include "data/RequestHelper.h"

#include "helpers/AppConfigure.h"
#include "helpers/StringUtils.h"
#include "data/DBHelper.h"
#include "data/DataLog.h"
#include "data/RequestHead.h"
#include "data/SessionManager.h"
#include "data/records/JsonLenient.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StringTable.h"
#include "platform/net/HTTPSessionManager.h"

#include <QBuffer>
#include <QJsonObject>

namespace {

// JPEG quality passed to QImage::save for the attached picture, on its 0–100 scale.
constexpr int kReviewJpegQuality = 50;
constexpr auto kReviewPictureName = "pic.jpg";
// Page size of program weibo requests; the page number comes from the caller.
constexpr quint64 kWeiboPageSize = 15;
// The hot-section category whose sections are the configured city's own.
constexpr auto kLocalCategory = "local";

QString bindingType(qint32 weiboType)
{
    // Maps a token's provider to the binding type the server expects, e.g. QQ gives "qqc"; any
    // other type sends an empty type.
    switch (weiboType) {
    case TokenModel::SinaWeibo:
        return QStringLiteral("sina");
    case TokenModel::QQ:
        return QStringLiteral("qqc");
    case TokenModel::WeChat:
        return QStringLiteral("wx");
    default:
        return QStringLiteral("");
    }
}

// A text the server should see as empty rather than "(null)".
QString orEmpty(const QString& text)
{
    // Only null becomes empty; any other text, empty or not, passes through unchanged.
    return text.isNull() ? QStringLiteral("") : text;
}

// A record's channel id, given as a number or as its decimal text.
std::optional<qint64> channelId(const QJsonValue& id)
{
    // JSON numbers convert directly; anything else is read as text, e.g. " 17 " gives 17 after
    // trimming, while "abc" or a missing id gives no value.
    if (id.isDouble())
        return id.toInteger();
    bool ok = false;
    const qint64 value = id.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

RequestHelper& RequestHelper::shareRequestHelper()
{
    // A function-local static, so the this pointer captured by start's callbacks refers to an
    // object that lasts until program exit.
    static RequestHelper helper;
    return helper;
}

QString RequestHelper::sessionId()
{
    // Read at call time, so a comment request takes the session id current when it is sent.
    return SessionManager::sharedSession().sessionId();
}

// --- Operations ---------------------------------------------------------------------------

void RequestHelper::requestSystemInit(FlagCompletion complete)
{
    // The init answer reaches the caller through flag, as a success flag plus the answer.
    send(ContentRequest::live(QStringLiteral("init"))
             .query(QStringLiteral("appid"), AppConfigure::appid())
             .query(QStringLiteral("c_v"), QStringLiteral("remote")),
         flag(std::move(complete)));
}

void RequestHelper::requestProviderList(const QString& cityName, AnswerOrErrorCompletion complete)
{
    send(ContentRequest::live(QStringLiteral("provider_list"))
             .query(QStringLiteral("area_name"), cityName)
             .query(QStringLiteral("vtype"), AppConfigure::vtype())
             .query(QStringLiteral("appid"), AppConfigure::appid()),
         std::move(complete));
}

void RequestHelper::requestChannelsInfo(const QString& channelIds, const ProviderModel& provider, std::function<void()> done)
{
    // An empty id list sends nothing and never calls done.
    if (channelIds.isEmpty())
        return;
    send(ContentRequest::live(QStringLiteral("channel_info"))
             .query(QStringLiteral("cid"), channelIds)
             .query(QStringLiteral("pdate"), AppConfigure::serverTime())
             .query(QStringLiteral("provider"), provider.provider),
         [done = std::move(done), providerId = provider.prov_id](const RequestAnswer& outcome) {
             // The callers ask again every minute with what is still out of date, so a failure
             // or an unusable answer is simply dropped.
             if (outcome.isFailure() || !outcome.value().isArray())
                 return;
             DBHelper& db = DBHelper::instance();
             // Each entry is read as an object; a non-object entry becomes an empty object and is
             // then skipped for lack of an id.
             for (const QJsonValue& value : outcome.value().toArray()) {
                 const QJsonObject record = value.toObject();
                 // Records whose id is neither a number nor decimal text are skipped.
                 const auto id = channelId(record.value(QLatin1String("id")));
                 if (!id)
                     continue;
                 // The id alone is not enough: several operators may list the same channel.
                 if (const ChannelPtr row = db.channelWithCid(QVariant::fromValue(*id), providerId))
                     db.parseChannel(*row, record);
             }
             // The context is saved once after all records, even when no row matched; done runs
             // only after that save.
             db.saveContext();
             if (done)
                 done();
         });
}

void RequestHelper::requestLivingChannelListWithProvider(qint64 providerId, AnswerOrErrorCompletion complete)
{
    send(ContentRequest::live(QStringLiteral("default"))
             .query(QStringLiteral("pdate"), AppConfigure::serverTime())
             .query(QStringLiteral("prov_id"), providerId),
         std::move(complete));
}

void RequestHelper::requestAreaListWithParentId(qint64 parentId, AnswerOrErrorCompletion complete)
{
    send(ContentRequest::live(QStringLiteral("area_list")).query(QStringLiteral("aid"), parentId), std::move(complete));
}

void RequestHelper::requestChannelEPGListWithCid(qint64 cid, const QString& pdate, AnswerOrErrorCompletion complete)
{
    send(ContentRequest::live(QStringLiteral("epg_list"))
             .query(QStringLiteral("cid"), cid)
             .query(QStringLiteral("pdate"), pdate),
         std::move(complete));
}

void RequestHelper::requestSectionCatsWithSecondsToCache(double /*seconds*/, AnswerOrErrorCompletion complete)
{
    send(ContentRequest::live(QStringLiteral("category_list")), std::move(complete));
}

void RequestHelper::requestChannelsWithCat(qint64 category, AnswerOrErrorCompletion complete)
{
    send(ContentRequest::live(QStringLiteral("category_type"))
             .query(QStringLiteral("category"), category)
             .query(QStringLiteral("area_id"), AppConfigure::cityId()),
         std::move(complete));
}

void RequestHelper::requestChannelsWithKeywords(const QString& keyword, AnswerOrErrorCompletion complete)
{
    send(ContentRequest::live(QStringLiteral("search_channel"))
             .query(QStringLiteral("keyword"), keyword)
             .query(QStringLiteral("area_id"), AppConfigure::cityId()),
         std::move(complete));
}

void RequestHelper::requestSectionCats(std::function<void(const std::optional<QJsonArray>& categories)> complete)
{
    // The callback gets the array, or no value when the request fails or the answer isn't an
    // array; a null callback still sends the request.
    send(ContentRequest::live(QStringLiteral("lanmu_cats")), [complete = std::move(complete)](const RequestAnswer& outcome) {
        if (!complete)
            return;
        if (outcome.isFailure() || !outcome.value().isArray())
            complete(std::nullopt);
        else
            complete(outcome.value().toArray());
    });
}

void RequestHelper::requestRecommendSectionsInCategory(const QString& category, AnswerOrErrorCompletion complete)
{
    ContentRequest request = ContentRequest::live(QStringLiteral("rec_lanmu"));
    request.query(QStringLiteral("catid"), category).query(QStringLiteral("appid"), AppConfigure::appid());
    // For "local" the request also names the configured city and the tag; every other category
    // goes with catid and appid only.
    if (category == QLatin1String(kLocalCategory))
        request.query(QStringLiteral("aid"), AppConfigure::cityId()).query(QStringLiteral("tag_id"), kLocalCategory);
    send(request, std::move(complete));
}

void RequestHelper::requestSendReviewToServerWithImage(const QImage& image, const QString& contents, quint64 pid,
                                                      AnswerOrErrorCompletion complete)
{
    // A multipart request: the uid travels in the query; the text, the type and pid (as decimal
    // text) go as form fields; the picture goes as a file part.
    ContentRequest request = ContentRequest::multipart(QStringLiteral("live"), QStringLiteral("send_comment"));
    const QString uid = sessionId();
    // No session id means no logged-in user; the completion gets an invalid-request failure with a
    // localized message, and nothing is sent.
    if (uid.isEmpty()) {
        failWithoutSending(request, HTTPError::make(HTTPError::Kind::InvalidRequest, localizedString(QStringLiteral("请先登录"))),
                           std::move(complete));
        return;
    }
    request.query(QStringLiteral("uid"), uid)
        .field(QStringLiteral("type"), QStringLiteral("1"))
        .field(QStringLiteral("content"), contents)
        .field(QStringLiteral("pid"), QString::number(pid));
    // A null image sends the text alone.
    if (!image.isNull()) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        // The picture is encoded in memory at kReviewJpegQuality and sent under
        // kReviewPictureName, used as both part name and file name.
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "JPG", kReviewJpegQuality)) {
            // Sending the review without the picture the user chose would lose it quietly.
            failWithoutSending(request, HTTPError::make(HTTPError::Kind::InvalidRequest, localizedString(QStringLiteral("图片处理失败"))),
                               std::move(complete));
            return;
        }
        request.file({QString::fromLatin1(kReviewPictureName), QString::fromLatin1(kReviewPictureName),
                      QStringLiteral("image/jpeg"), jpeg});
    }
    send(request, std::move(complete));
}

void RequestHelper::requestAppInstallOrUpdate(AnswerOrErrorCompletion complete)
{
    send(ContentRequest::live(QStringLiteral("count_capa"))
             .query(QStringLiteral("v"), AppConfigure::appVersion())
             .query(QStringLiteral("bapp_id"), AppConfigure::appid())
             .query(QStringLiteral("channel"), AppConfigure::distChannel())
             .query(QStringLiteral("app"), AppConfigure::appName()),
         [complete = std::move(complete)](const RequestAnswer& outcome) {
             if (!complete)
                 return;
             // The completion runs on failure or when the answer's status is 1; for any other
             // status nothing is called.
             if (outcome.isFailure())
                 complete(outcome);
             else if (JsonLenient::int32Value(outcome.dictionary().value(QStringLiteral("status"))) == 1)
                 complete(outcome);
         });
}

void RequestHelper::authWithCode(const QString& code, const QString& authId, AnswerOrErrorCompletion complete)
{
    // code and authId go out unchanged, an empty code included.
    send(ContentRequest::live(QStringLiteral("auth"))
             .query(QStringLiteral("authcode"), code)
             .query(QStringLiteral("authappid"), authId),
         std::move(complete));
}

void RequestHelper::requestSplashImages(FlagCompletion complete)
{
    // Like init, the splash answer reaches the caller through flag.
    send(ContentRequest::live(QStringLiteral("home_pic"))
             .query(QStringLiteral("ctype"), 1)
             .query(QStringLiteral("ps"), 1)
             .query(QStringLiteral("appid"), AppConfigure::appid()),
         flag(std::move(complete)));
}

void RequestHelper::userLogin(const QString& user, const QString& password, AnswerOrTextCompletion complete)
{
    // The password goes out as its md5HexDigest32 value, never as typed; a failure reaches the
    // caller as a text answer holding the error's description.
    send(ContentRequest::live(QStringLiteral("login"))
             .query(QStringLiteral("user"), user)
             .query(QStringLiteral("pwd"), md5HexDigest32(password))
             .query(QStringLiteral("appid"), AppConfigure::appid()),
         answerOrText(std::move(complete)));
}

void RequestHelper::userRegist(const QString& user, const QString& password, AnswerOrErrorCompletion complete)
{
    // Registration digests the password the same way as login but hands failures on as failure
    // answers.
    send(ContentRequest::live(QStringLiteral("register"))
             .query(QStringLiteral("user"), user)
             .query(QStringLiteral("pwd"), md5HexDigest32(password))
             .query(QStringLiteral("appid"), AppConfigure::appid()),
         std::move(complete));
}

void RequestHelper::bindUserWithToken(const TokenModel& token, AnswerOrErrorCompletion complete)
{
    // openid repeats the token's uid, and tsecret is always sent empty.
    send(ContentRequest::live(QStringLiteral("binding"))
             .query(QStringLiteral("type"), bindingType(token.weiboType))
             .query(QStringLiteral("user"), token.uid)
             .query(QStringLiteral("token"), token.token)
             .query(QStringLiteral("expires"), token.expires)
             .query(QStringLiteral("openid"), token.uid)
             .query(QStringLiteral("tsecret"), QStringLiteral(""))
             .query(QStringLiteral("nickname"), token.username)
             .query(QStringLiteral("face"), token.icon),
         std::move(complete));
}

void RequestHelper::requestUserInfosWithUID(const QString& uid, AnswerOrErrorCompletion complete)
{
    ContentRequest request = ContentRequest::live(QStringLiteral("user_info"));
    // An empty uid fails without sending, in the same way as a comment without a session.
    if (uid.isEmpty()) {
        failWithoutSending(request, HTTPError::make(HTTPError::Kind::InvalidRequest, localizedString(QStringLiteral("请先登录"))),
                           std::move(complete));
        return;
    }
    send(request.query(QStringLiteral("uid"), uid).query(QStringLiteral("appid"), AppConfigure::appid()),
         std::move(complete));
}

void RequestHelper::requestSaveUserInfosWithUser(const UserModel& user, AnswerOrErrorCompletion complete)
{
    ContentRequest request = ContentRequest::live(QStringLiteral("update_userinfo"));
    // The user's authId is the uid; a user without one fails without sending.
    if (user.authId.isEmpty()) {
        failWithoutSending(request, HTTPError::make(HTTPError::Kind::InvalidRequest, localizedString(QStringLiteral("请先登录"))),
                           std::move(complete));
        return;
    }
    // Fields left null on the model are sent as empty strings through orEmpty.
    request.query(QStringLiteral("uid"), user.authId)
        .field(QStringLiteral("nickname"), orEmpty(user.nickname))
        .field(QStringLiteral("phone"), orEmpty(user.phone))
        .field(QStringLiteral("email"), orEmpty(user.email))
        .field(QStringLiteral("truename"), orEmpty(user.realname))
        .field(QStringLiteral("address"), orEmpty(user.address))
        .field(QStringLiteral("postcode"), orEmpty(user.postCode));
    send(request, std::move(complete));
}

void RequestHelper::requestUserAgreement(AnswerOrErrorCompletion complete)
{
    send(ContentRequest::live(QStringLiteral("reg_agr")), std::move(complete));
}

void RequestHelper::requestNewsList(const QString& appid, quint64 pid, qint64 category, quint64 page, quint64 pageCount,
                                    NewsListCompletion complete)
{
    send(ContentRequest::live(QStringLiteral("news_list"))
             .query(QStringLiteral("appid"), appid)
             .query(QStringLiteral("pid"), pid)
             .query(QStringLiteral("sign"), category)
             .query(QStringLiteral("pn"), page)
             .query(QStringLiteral("ps"), pageCount),
         [complete = std::move(complete)](const RequestAnswer& outcome) {
             if (!complete)
                 return;
             // A failure gives an empty list with the answer; otherwise the models come from the
             // dictionary's "result" value.
             if (outcome.isFailure())
                 complete({}, outcome);
             else
                 complete(NewsModel::newsModels(outcome.dictionary().value(QStringLiteral("result"))), outcome);
         });
}

void RequestHelper::requestNews(quint64 newsId, NewsCompletion complete)
{
    send(ContentRequest::live(QStringLiteral("news_details")).query(QStringLiteral("id"), newsId),
         [complete = std::move(complete)](const RequestAnswer& outcome) {
             if (!complete)
                 return;
             // The whole answer value, not a field of it, is handed to NewsModel::initWithDict.
             if (outcome.isFailure())
                 complete(std::nullopt, outcome);
             else
                 complete(NewsModel::initWithDict(outcome.value()), outcome);
         });
}

void RequestHelper::requestNewsTopicList(quint64 topicId, quint64 page, quint64 pageCount, AnswerOrErrorCompletion complete)
{
    send(ContentRequest::live(QStringLiteral("news_topics"))
             .query(QStringLiteral("id"), topicId)
             .query(QStringLiteral("pn"), page)
             .query(QStringLiteral("ps"), pageCount),
         std::move(complete));
}

void RequestHelper::requestProgramDetailWithType(const QString& type, const QString& rid, AnswerOrErrorCompletion complete)
{
    send(ContentRequest::live(QStringLiteral("pgm_details"))
             .query(QStringLiteral("rid"), rid)
             .query(QStringLiteral("type"), type),
         std::move(complete));
}

void RequestHelper::requestProgramWeibosForPage(quint64 page, quint64 pid, AnswerOrErrorCompletion complete)
{
    send(ContentRequest::live(QStringLiteral("pgm_weibo"))
             .query(QStringLiteral("pid"), pid)
             .query(QStringLiteral("pn"), page)
             .query(QStringLiteral("ps"), kWeiboPageSize),
         std::move(complete));
}

void RequestHelper::requestInteractList(AnswerOrErrorCompletion complete)
{
    send(ContentRequest::live(QStringLiteral("list_interact")).query(QStringLiteral("appid"), AppConfigure::appid()),
         std::move(complete));
}

// --- Completion kinds ---------------------------------------------------------------------

RequestHelper::AnswerOrErrorCompletion RequestHelper::flag(FlagCompletion complete)
{
    // A null completion stays null, so start skips the call.
    if (!complete)
        return {};
    // Example: a failure gives (false, the failure answer); data gives (true, the data answer).
    return [complete = std::move(complete)](const RequestAnswer& outcome) { complete(!outcome.isFailure(), outcome); };
}

RequestHelper::AnswerOrErrorCompletion RequestHelper::flagAndText(FlagAndTextCompletion complete)
{
    // Null stays null, as with flag.
    if (!complete)
        return {};
    return [complete = std::move(complete)](const RequestAnswer& outcome) {
        // A failure is reported as (false, a text answer holding the error's localized
        // description), so the caller reads the message with text().
        if (outcome.isFailure())
            complete(false, RequestAnswer::text(outcome.text()));
        else
            complete(true, outcome);
    };
}

RequestHelper::AnswerOrErrorCompletion RequestHelper::answerOrText(AnswerOrTextCompletion complete)
{
    if (!complete)
        return {};
    return [complete = std::move(complete)](const RequestAnswer& outcome) {
        // Failures become text answers with the error's description; every other answer passes
        // through unchanged.
        complete(outcome.isFailure() ? RequestAnswer::text(outcome.text()) : outcome);
    };
}

// --- The road -----------------------------------------------------------------------------

void RequestHelper::send(const ContentRequest& request, AnswerOrErrorCompletion done)
{
    // Requests are started only on the main thread; from any other thread, the request is copied
    // into a task run on the main thread.
    if (Scheduler::isMainThread()) {
        start(request, std::move(done));
        return;
    }
    Scheduler::instance().runOnMain([this, request, done = std::move(done)]() mutable { start(request, std::move(done)); });
}

void RequestHelper::failWithoutSending(const ContentRequest& request, const HTTPError& error, AnswerOrErrorCompletion done)
{
    // Logs only the operation and the message, then hands the failure to the main thread through
    // the scheduler rather than calling done here.
    qCInfo(lcData) << "content request" << request.operation() << "not sent:" << error.localizedDescription;
    if (!done)
        return;
    Scheduler::instance().runOnMain([error, done = std::move(done)] { done(RequestAnswer::failure(error)); });
}

bool RequestHelper::isNewFailure(const QString& operation, const QString& description)
{
    // Called from the send callback; the mutex serializes access to m_lastFailures.
    std::lock_guard lock(m_failuresMutex);
    const auto last = m_lastFailures.constFind(operation);
    // Example: "news_list" failing twice with the same message is logged once; a different
    // message, or a success in between, is logged again.
    if (last != m_lastFailures.cend() && *last == description)
        return false;
    m_lastFailures.insert(operation, description);
    return true;
}

void RequestHelper::forgetFailure(const QString& operation)
{
    std::lock_guard lock(m_failuresMutex);
    // A success clears the remembered failure, so the next failure of that operation is logged.
    m_lastFailures.remove(operation);
}

void RequestHelper::start(const ContentRequest& request, AnswerOrErrorCompletion done)
{
    // File parts are copied one for one into the HTTP client's part type before sending.
    QList<HTTPFilePart> files;
    for (const auto& file : request.files())
        files.append(HTTPFilePart{file.name, file.fileName, file.contentType, file.content});
    // Only the operation's name goes to the log: the URL carries digests, tokens and the session id.
    RequestHead::shareRequestHead().send(request.method(), request.urlString(), request.fields(), files,
                                         [this, operation = request.operation(), done](const QJsonValue& answer,
                                                                                       const std::optional<HTTPError>& error) {
                                             // Each answer first updates the failure memory for
                                             // its operation, whether or not a completion is
                                             // waiting.
                                             if (!error)
                                                 forgetFailure(operation);
                                             else if (isNewFailure(operation, error->localizedDescription))
                                                 qCInfo(lcData) << "content request" << operation
                                                                   << "failed:" << error->localizedDescription;
                                             if (!done)
                                                 return;
                                             // An error wins over any value that came with it;
                                             // otherwise answer() classifies the parsed value by
                                             // its kind.
                                             done(error ? RequestAnswer::failure(*error) : RequestAnswer::answer(answer));
                                         });
}
