#include "server/ContentOperations.h"

#include "platform/core/Scheduler.h"
#include "server/AccountOperations.h"
#include "server/ClientChecks.h"
#include "server/GuideOperations.h"
#include "server/ReviewBook.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <memory>

namespace {

constexpr auto kServerTimeFormat = "yyyy-MM-dd HH:mm:ss";
constexpr auto kServerTimeZone = "Asia/Shanghai";
constexpr auto kPostTimeFormat = "yyyy-MM-dd HH:mm";
// What a review sent from the app shows as its source and its author when the session names no
// account of this server.
constexpr auto kReviewSource = "手机客户端";
constexpr auto kUnknownAuthor = "网友";
constexpr int kReviewPostType = 0;

const QHash<QString, ContentOperations::Family>& families()
{
    using F = ContentOperations::Family;
    static const QHash<QString, F> table = {
        // Start-up, accounts, news and community.
        {QStringLiteral("init"), F::Live}, {QStringLiteral("count_capa"), F::Live}, {QStringLiteral("auth"), F::Live},
        {QStringLiteral("home_pic"), F::Live}, {QStringLiteral("login"), F::Live}, {QStringLiteral("register"), F::Live},
        {QStringLiteral("binding"), F::Live}, {QStringLiteral("user_info"), F::Live},
        {QStringLiteral("update_userinfo"), F::Live}, {QStringLiteral("reg_agr"), F::Live},
        {QStringLiteral("news_list"), F::Live}, {QStringLiteral("news_details"), F::Live},
        {QStringLiteral("news_topics"), F::Live}, {QStringLiteral("pgm_details"), F::Live},
        {QStringLiteral("pgm_weibo"), F::Live}, {QStringLiteral("send_comment"), F::Live},
        {QStringLiteral("list_interact"), F::Live}, {QStringLiteral("pgm_info"), F::Live},
        {QStringLiteral("live_stream"), F::Live}, {QStringLiteral("nav_label"), F::Live},
        {QStringLiteral("my_ugc"), F::Live}, {QStringLiteral("ugc_lanmu"), F::Live},
        {QStringLiteral("upload_pgm"), F::Live}, {QStringLiteral("star_anchor"), F::Live},
        // Guide, channels and operators.
        {QStringLiteral("channel_info"), F::Live}, {QStringLiteral("default"), F::Live},
        {QStringLiteral("provider_list"), F::Live}, {QStringLiteral("area_list"), F::Live},
        {QStringLiteral("epg_list"), F::Live}, {QStringLiteral("category_list"), F::Live},
        {QStringLiteral("category_type"), F::Live}, {QStringLiteral("search_channel"), F::Live},
        {QStringLiteral("lanmu_cats"), F::Live}, {QStringLiteral("rec_lanmu"), F::Live},
        {QStringLiteral("area_control"), F::Live},
        // Boxes and their videos.
        {QStringLiteral("tv_app"), F::Vod}, {QStringLiteral("tv"), F::Vod}, {QStringLiteral("vod_cats"), F::Vod},
        {QStringLiteral("column_type"), F::Vod},
    };
    return table;
}

StandInResponse refusal(int status, int code, const char* message)
{
    QJsonObject body{{QStringLiteral("code"), code}, {QStringLiteral("error"), QString::fromUtf8(message)}};
    return StandInResponse::json(QJsonDocument(body).toJson(QJsonDocument::Compact), status);
}

// The "imei" cookie's value, which itself holds ";" between its fields; other cookies of the
// header are separated from it by "; ".
QString imeiCookie(const QByteArray& header)
{
    const QString text = QString::fromUtf8(header);
    qsizetype start = -1;
    if (text.startsWith(QLatin1String("imei=")))
        start = 0;
    else if (const auto at = text.indexOf(QLatin1String("; imei=")); at >= 0)
        start = at + 2;
    if (start < 0)
        return {};
    start += 5;
    const auto end = text.indexOf(QLatin1String("; "), start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

// "<uuid>;model=<model>;time=<stamp>;app=<name>;bapp_id=<app id>;channel=<channel>"
bool isAppCookie(const QString& value)
{
    static const QRegularExpression shape(QStringLiteral(
        "^([0-9A-Fa-f-]{36});model=([^;]+);time=([0-9]+);app=([^;]*);bapp_id=([^;]+);channel=(AppStore|Enterprise)$"));
    const auto match = shape.match(value);
    return match.hasMatch() && !QUuid::fromString(match.captured(1)).isNull();
}

QByteArray readSample(const StandInServer& server, const QString& c)
{
    QFile file(server.dataDir() + QLatin1Char('/') + c + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return server.withBaseUrl(file.readAll());
}

// The news category that pages through kLongCategorySize items made from the sample's items,
// with ids from kLongCategoryFirstId; and the category with the topic items.
constexpr int kLongCategory = 2;
constexpr int kTopicCategory = 3;
constexpr int kLongCategorySize = 23;
constexpr int kLongCategoryFirstId = 31001;

// The title of the long category's item made from `title` as its `index`th (from 0).
QString longCategoryTitle(const QString& title, int index)
{
    return QStringLiteral("%1（%2）").arg(title).arg(index + 1);
}

// The items of page `pn` (from 1; 0 counts as 1) of `ps` items.
QJsonArray pageOf(const QJsonArray& items, const StandInRequest& request)
{
    const qsizetype page = std::max(1, request.queryValue(QStringLiteral("pn")).toInt());
    const qsizetype size = std::max(1, request.queryValue(QStringLiteral("ps")).toInt());
    QJsonArray slice;
    for (qsizetype i = (page - 1) * size; i < std::min(items.size(), page * size); ++i)
        slice.append(items.at(i));
    return slice;
}

// A programme's news by category ("sign"), page by page ("pn" from 0 or 1, both the first page;
// "ps" a page). The long category pages through kLongCategorySize items made from the sample's
// items, with their own ids; the topics category has the sample's items and its own topic items;
// a news-video category (negative id) has the sample videos, which play the stand-in's
// test-pattern video; any other category has the sample's items on its first page only.
StandInResponse newsList(const StandInServer& server, const StandInRequest& request)
{
    const auto topicItemsKey = QStringLiteral("topicCategory");
    const int category = request.queryValue(QStringLiteral("sign")).toInt();
    QJsonObject answer = QJsonDocument::fromJson(
        readSample(server, category < 0 ? QStringLiteral("news_videos") : QStringLiteral("news_list"))).object();
    const QJsonArray sample = answer.value(QStringLiteral("result")).toArray();
    const QJsonArray topicItems = answer.take(topicItemsKey).toArray();
    QJsonArray items;
    if (category == kTopicCategory) {
        items = sample;
        for (const QJsonValue& item : topicItems)
            items.append(item);
    } else if (category == kLongCategory && !sample.isEmpty()) {
        for (int i = 0; i < kLongCategorySize; ++i) {
            QJsonObject item = sample.at(i % sample.size()).toObject();
            item.insert(QStringLiteral("id"), kLongCategoryFirstId + i);
            item.insert(QStringLiteral("title"), longCategoryTitle(item.value(QStringLiteral("title")).toString(), i));
            items.append(item);
        }
    } else {
        items = sample;
    }
    answer.insert(QStringLiteral("result"), pageOf(items, request));
    return StandInResponse::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

// The article a news item opens: the sample's article of its id; for an item of the long
// category, the article of the sample item it was made from, under its own id and title; for a
// topic's item, one made from the item. Nothing for an id no sample item has.
std::optional<QJsonObject> newsArticle(const StandInServer& server, qint64 id)
{
    const QJsonObject articles = QJsonDocument::fromJson(readSample(server, QStringLiteral("news_articles"))).object();
    const QJsonObject plain = QJsonDocument::fromJson(readSample(server, QStringLiteral("news_details"))).object();
    const auto byId = [&](qint64 wanted) -> std::optional<QJsonObject> {
        const QJsonValue article = articles.value(QString::number(wanted));
        if (article.isObject())
            return article.toObject();
        if (plain.value(QStringLiteral("id")).toInteger() == wanted)
            return plain;
        return std::nullopt;
    };
    if (auto article = byId(id))
        return article;
    const QJsonArray sample = QJsonDocument::fromJson(readSample(server, QStringLiteral("news_list"))).object().value(QStringLiteral("result")).toArray();
    if (id >= kLongCategoryFirstId && id < kLongCategoryFirstId + kLongCategorySize && !sample.isEmpty()) {
        const int index = int(id - kLongCategoryFirstId);
        const QJsonObject source = sample.at(index % sample.size()).toObject();
        if (auto article = byId(source.value(QStringLiteral("id")).toInteger())) {
            article->insert(QStringLiteral("id"), id);
            article->insert(QStringLiteral("title"), longCategoryTitle(source.value(QStringLiteral("title")).toString(), index));
            return article;
        }
    }
    const QJsonObject topics = QJsonDocument::fromJson(readSample(server, QStringLiteral("news_topics"))).object();
    for (const QJsonValue& topic : topics) {
        for (const QJsonValue& value : topic.toObject().value(QStringLiteral("result")).toArray()) {
            const QJsonObject item = value.toObject();
            if (item.value(QStringLiteral("id")).toInteger() != id)
                continue;
            QJsonObject article = item;
            const QString introduce = item.value(QStringLiteral("introduce")).toString();
            article.insert(QStringLiteral("content"), QStringLiteral("<p>%1。</p>").arg(introduce.toHtmlEscaped()));
            article.insert(QStringLiteral("outcome"), plain.value(QStringLiteral("outcome")));
            article.insert(QStringLiteral("type"), 0);
            article.insert(QStringLiteral("isTopic"), 0);
            return article;
        }
    }
    return std::nullopt;
}

// A news topic ("id") page by page ("pn" from 1, "ps" a page): its banner and share link with
// the page's items. A topic the sample does not hold has neither and no items.
StandInResponse newsTopics(const StandInServer& server, const StandInRequest& request)
{
    const QJsonObject topics = QJsonDocument::fromJson(readSample(server, QStringLiteral("news_topics"))).object();
    QJsonObject topic = topics.value(request.queryValue(QStringLiteral("id"))).toObject();
    topic.insert(QStringLiteral("result"), pageOf(topic.value(QStringLiteral("result")).toArray(), request));
    return StandInResponse::json(QJsonDocument(topic).toJson(QJsonDocument::Compact));
}

} // namespace

std::optional<ContentOperations::Family> ContentOperations::familyOf(const QString& c)
{
    const auto& table = families();
    const auto it = table.constFind(c);
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<StandInResponse> ContentOperations::checkFamily(const StandInRequest& request)
{
    const auto family = familyOf(request.c);
    if (!family)
        return std::nullopt;
    const QString expected = *family == Family::Vod ? QStringLiteral("vod") : QStringLiteral("live");
    if (request.m == expected)
        return std::nullopt;
    return refusal(404, 404, "unknown operation");
}

std::optional<StandInResponse> ContentOperations::checkHead(const StandInRequest& request)
{
    if (!familyOf(request.c))
        return std::nullopt;
    // The same User-Agent and check value as the engine's head; only the cookie differs.
    if (!isAppCookie(imeiCookie(request.header("cookie"))))
        return refusal(403, 403, "missing or malformed imei cookie");
    return ClientChecks::checkUserAgent(request);
}

StandInResponse ContentOperations::init(const StandInServer& server, const StandInRequest& request)
{
    if (request.queryValue(QStringLiteral("c_v")) != QLatin1String("remote") || request.queryValue(QStringLiteral("appid")).isEmpty())
        return refusal(400, 400, "appid and c_v=remote are required");
    QJsonObject answer = QJsonDocument::fromJson(readSample(server, QStringLiteral("init"))).object();
    const QDateTime now = Scheduler::instance().currentDateTime().toTimeZone(QTimeZone(kServerTimeZone));
    answer.insert(QStringLiteral("sys_time"), now.toString(QString::fromLatin1(kServerTimeFormat)));
    return StandInResponse::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

StandInResponse ContentOperations::sendComment(const StandInRequest& request)
{
    const QString uid = request.queryValue(QStringLiteral("uid"));
    if (uid.isEmpty() || uid == QLatin1String("(null)"))
        return refusal(403, 1, "请先登录");
    if (request.fields.value(QStringLiteral("content")).trimmed().isEmpty())
        return refusal(400, 2, "评论内容不能为空");
    for (const auto& file : request.files) {
        if (file.contentType != QLatin1String("image/jpeg") || file.content.isEmpty())
            return refusal(400, 3, "图片格式不正确");
    }
    const QJsonObject answer{{QStringLiteral("code"), 0}, {QStringLiteral("msg"), QStringLiteral("发表成功")},
                             {QStringLiteral("pid"), request.fields.value(QStringLiteral("pid"))}};
    return StandInResponse::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

namespace {

// A review as a post of the programme's list, by the account of its session.
QJsonObject reviewPost(const StandInRequest& request, const std::optional<AccountOperations::Author>& author)
{
    const QDateTime now = Scheduler::instance().currentDateTime().toTimeZone(QTimeZone(kServerTimeZone));
    return {{QStringLiteral("topic_uid"), author ? QString::number(author->uid) : QString()},
            {QStringLiteral("topic_img"), author ? author->avatar : QString()},
            {QStringLiteral("topic_name"), author ? author->nickname : QString::fromUtf8(kUnknownAuthor)},
            {QStringLiteral("topic_text"), request.fields.value(QStringLiteral("content")).trimmed()},
            {QStringLiteral("topic_time"), now.toString(QString::fromLatin1(kPostTimeFormat))},
            {QStringLiteral("topic_from"), QString::fromUtf8(kReviewSource)},
            {QStringLiteral("topic_type"), kReviewPostType},
            {QStringLiteral("thumbnail_pic"), QString()},
            {QStringLiteral("bmiddle_pic"), QString()},
            {QStringLiteral("original_pic"), QString()}};
}

} // namespace

void ContentOperations::install(StandInServer& server)
{
    const AccountOperations::AuthorLookup authorOf = AccountOperations::install(server);
    const auto reviews = std::make_shared<ReviewBook>(server.stateDir());
    server.addCheck(&ContentOperations::checkFamily);
    server.addCheck([](const StandInRequest& request) -> std::optional<StandInResponse> {
        if (!familyOf(request.c))
            return std::nullopt;
        if (auto challenge = ClientChecks::checkCredential(request))
            return challenge;
        return checkHead(request);
    });
    server.setOperation(QStringLiteral("init"), [&server](const StandInRequest& request) { return init(server, request); });
    server.setOperation(QStringLiteral("send_comment"), [&server, authorOf, reviews](const StandInRequest& request) {
        if (server.switchesFor(QStringLiteral("send_comment")).refuse)
            return refusal(500, 9, "评论发表失败，请稍后再试");
        StandInResponse answer = sendComment(request);
        if (answer.status != 200)
            return answer;
        const QString pid = request.fields.value(QStringLiteral("pid"));
        if (!ReviewBook::isProgrammeId(pid))
            return refusal(400, 4, "节目不存在");
        // A review that could not be kept is not reported as sent.
        if (!reviews->add(pid, reviewPost(request, authorOf(request.queryValue(QStringLiteral("uid"))))))
            return refusal(500, 9, "评论发表失败，请稍后再试");
        return answer;
    });
    server.setOperation(QStringLiteral("provider_list"), [&server](const StandInRequest& request) {
        // The sample holds the operators of a few cities; any other city has none.
        const QJsonObject byCity = QJsonDocument::fromJson(readSample(server, QStringLiteral("provider_list"))).object();
        const QJsonArray operators = byCity.value(request.queryValue(QStringLiteral("area_name"))).toArray();
        return StandInResponse::json(QJsonDocument(operators).toJson(QJsonDocument::Compact));
    });
    server.setOperation(QStringLiteral("news_details"), [&server](const StandInRequest& request) {
        // Each sample item's own article; an id no sample item has gets the plain sample article.
        if (const auto article = newsArticle(server, request.queryValue(QStringLiteral("id")).toLongLong()))
            return StandInResponse::json(QJsonDocument(*article).toJson(QJsonDocument::Compact));
        return StandInResponse::json(readSample(server, QStringLiteral("news_details")));
    });
    server.setOperation(QStringLiteral("news_list"), [&server](const StandInRequest& request) {
        return newsList(server, request);
    });
    server.setOperation(QStringLiteral("news_topics"), [&server](const StandInRequest& request) {
        return newsTopics(server, request);
    });
    server.setOperation(QStringLiteral("pgm_weibo"), [&server, reviews](const StandInRequest& request) {
        // The programme's posts page by page ("pn" from 1, "ps" a page): the reviews sent for
        // it, newest first, then the sample's posts.
        QJsonObject answer = QJsonDocument::fromJson(readSample(server, QStringLiteral("pgm_weibo"))).object();
        QJsonArray posts = reviews->reviewsOf(request.queryValue(QStringLiteral("pid")));
        for (const QJsonValue& post : answer.value(QStringLiteral("weibo_list")).toArray())
            posts.append(post);
        answer.insert(QStringLiteral("total"), answer.value(QStringLiteral("total")).toInt() + posts.size()
                                                   - answer.value(QStringLiteral("weibo_list")).toArray().size());
        answer.insert(QStringLiteral("weibo_list"), pageOf(posts, request));
        return StandInResponse::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });
    GuideOperations::install(server);
}
