/*
 * Runs the content operations in two ways: as plain checks on StandInRequest objects, and end to
 * end over HTTP against a StandInServer with the operations installed. The helpers build the app's
 * head from a time stamp. The cookie carries the stamp, the user agent carries a check value
 * derived from it through the configured constant, and the configured Basic credential is added.
 * Every fixture request goes to the server that target points at. That is the fixture's own server
 * unless a test starts one with a state folder, and such tests point target back before their
 * server goes out of scope. await blocks on each reply, so requests run one at a time in test
 * order.
 */
#include "platform/core/Configuration.h"
#include "platform/core/Scheduler.h"
#include "server/ContentOperations.h"
#include "server/StandInServer.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrl>

#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr auto kUuid = "0F6F3C1E-7B2A-4C55-9A8E-3D1B2C4E5F60";

// Mirrors the server's check: the first five hex digits of the MD5 of the configured constant
// followed by the stamp.
QByteArray checkValue(const QByteArray& stamp)
{
    const QByteArray constant = Configuration::instance().string(Configuration::kCheckValueConstant).toUtf8();
    return QCryptographicHash::hash(constant + stamp, QCryptographicHash::Md5).toHex().left(5);
}

// The app's cookie; its time field must equal the stamp that the agent's check value was made
// from, and the imei is a UUID.
QByteArray appCookie(const QByteArray& stamp)
{
    return "imei=" + QByteArray(kUuid) + ";model=iPhone 6s;time=" + stamp + ";app=遥控精灵;bapp_id=1002;channel=AppStore";
}

// Builds the credential from configuration, so it matches whatever the server is configured to
// accept.
QByteArray basicAuthorization()
{
    const auto& config = Configuration::instance();
    return "Basic " + (config.string(Configuration::kHttpUser) + ":" + config.string(Configuration::kHttpPassword)).toUtf8().toBase64();
}

QByteArray userAgent(const QByteArray& stamp)
{
    return "iPhone CX;zh-Hans-CN;3.1.0;" + checkValue(stamp) + ";";
}

// Headers are set only when non-empty, so a row can leave one out entirely.
StandInRequest request(const QString& m, const QString& c, const QByteArray& cookie, const QByteArray& agent)
{
    StandInRequest r;
    r.m = m;
    r.c = c;
    if (!cookie.isEmpty())
        r.headers.insert("cookie", cookie);
    if (!agent.isEmpty())
        r.headers.insert("user-agent", agent);
    return r;
}

struct HeadCase {
    const char* name;
    QByteArray cookie;
    QByteArray agent;
    // Whether checkHead should let the row through.
    bool accepted;
    // Rows show by name in test listings.
    friend void PrintTo(const HeadCase& row, std::ostream* os) { *os << row.name; }
};

class ContentHeadCheckTest : public corvex::test::AppTest, public ::testing::WithParamInterface<HeadCase> {};

} // namespace

TEST_P(ContentHeadCheckTest, AcceptsOnlyTheAppsHead)
{
    const HeadCase& row = GetParam();
    // The operation is fixed to live/init so that only the head varies between rows.
    const auto refusal = ContentOperations::checkHead(request("live", "init", row.cookie, row.agent));
    // checkHead returns nullopt for an accepted head and a refusal otherwise.
    EXPECT_EQ(!refusal.has_value(), row.accepted);
    if (refusal) {
        EXPECT_EQ(refusal->status, 403);
    }
}

// The app's own head passes, and so does the same cookie placed after another cookie. Refused
// rows: a missing cookie or agent, a check value made from a different stamp, and cookies whose
// stamp matches their check value but whose form differs, whose imei is not a UUID, or whose
// channel is unknown. The final lambda names each instance by its row.
INSTANTIATE_TEST_SUITE_P(
    Heads, ContentHeadCheckTest,
    ::testing::Values(
        HeadCase{"AppHead", appCookie("1700000000123"), userAgent("1700000000123"), true},
        HeadCase{"AfterAnotherCookie", "lang=zh; " + appCookie("1700000000123"), userAgent("1700000000123"), true},
        HeadCase{"NoCookie", {}, userAgent("1700000000123"), false},
        HeadCase{"NoUserAgent", appCookie("1700000000123"), {}, false},
        HeadCase{"CheckValueOfAnotherStamp", appCookie("1700000000123"), userAgent("1700000000124"), false},
        HeadCase{"EnginesCookie",
                 "imei=" + QByteArray(kUuid) + ";model=iPhone 6s;time=5;app=x;bapp_id=CorvexSDK;city=0;channel=CorvexSDK",
                 userAgent("5"), false},
        HeadCase{"NotAUuid", "imei=not-a-uuid-not-a-uuid-not-a-uuid-xxxx;model=iPhone;time=5;app=x;bapp_id=1;channel=AppStore",
                 userAgent("5"), false},
        HeadCase{"UnknownChannel",
                 "imei=" + QByteArray(kUuid) + ";model=iPhone;time=5;app=x;bapp_id=1;channel=Elsewhere", userAgent("5"),
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentOperationsFamilyTest, OperationsAnswerOnlyInTheirFamily)
{
    // init belongs to the live family and tv_app to vod. The same operation under the other
    // family, or under no family, answers 404.
    EXPECT_FALSE(ContentOperations::checkFamily(request("live", "init", {}, {})));
    EXPECT_FALSE(ContentOperations::checkFamily(request("vod", "tv_app", {}, {})));
    EXPECT_EQ(ContentOperations::checkFamily(request("vod", "init", {}, {}))->status, 404);
    EXPECT_EQ(ContentOperations::checkFamily(request("live", "tv_app", {}, {}))->status, 404);
    EXPECT_EQ(ContentOperations::checkFamily(request("", "send_comment", {}, {}))->status, 404);
    // The code library's operations share the endpoint and are left to their own checks.
    EXPECT_FALSE(ContentOperations::checkFamily(request("x", "be_rc_type", {}, {})));
    // Even with no headers at all, this operation passes the head check.
    EXPECT_FALSE(ContentOperations::checkHead(request("live", "be_rc_type", {}, {})));
}

class ContentOperationsTest : public corvex::test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The operations are installed before start so the server answers them from its first
        // request.
        ContentOperations::install(server);
        ASSERT_TRUE(server.start());
    }
    void TearDown() override
    {
        // The server is stopped before the base fixture tears down.
        server.stop();
        AppTest::TearDown();
    }

    struct Reply {
        // Left at 0 when the reply carries no HTTP status.
        int status = 0;
        QJsonDocument json;
    };

    QNetworkRequest headed(const QString& query, const QByteArray& stamp = "1700000000123")
    {
        // Built on target, so the same helper reaches whichever server the test points at; the
        // path and the three headers are those the app sends.
        QNetworkRequest r(QUrl(target->baseUrl() + "/dov2012/l4.php?" + query));
        r.setRawHeader("Cookie", appCookie(stamp));
        r.setRawHeader("User-Agent", userAgent(stamp));
        r.setRawHeader("Authorization", basicAuthorization());
        // Five seconds bound a request that never finishes, so await ends instead of waiting
        // forever.
        r.setTransferTimeout(5000);
        return r;
    }

    // Runs the event loop through waitUntil until the reply finishes, keeping the status and the
    // parsed body. A body that is not JSON leaves json null, and objects read from it come out
    // empty.
    Reply await(QNetworkReply* reply)
    {
        Reply result;
        bool done = false;
        QObject::connect(reply, &QNetworkReply::finished, [&] {
            result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            result.json = QJsonDocument::fromJson(reply->readAll());
            done = true;
        });
        EXPECT_TRUE(corvex::test::waitUntil([&] { return done; }));
        reply->deleteLater();
        return result;
    }

    // Posts a multipart form in which m and c travel in the body. The query carries only what the
    // caller passes, here the uid.
    Reply sendComment(const QString& query, bool withPicture)
    {
        auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        const auto field = [multi](const char* name, const QByteArray& value) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader, QString("form-data; name=\"%1\"").arg(name));
            part.setBody(value);
            multi->append(part);
        };
        field("m", "live");
        field("c", "send_comment");
        field("type", "1");
        field("content", "好看");
        field("pid", "42");
        if (withPicture) {
            QHttpPart picture;
            picture.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"pic.jpg\"; filename=\"pic.jpg\"");
            picture.setHeader(QNetworkRequest::ContentTypeHeader, "image/jpeg");
            // Eight bytes that open like a JPEG; only the part's presence and file name are
            // checked.
            picture.setBody(QByteArray("\xff\xd8\xff\xe0jpeg", 8));
            multi->append(picture);
        }
        QNetworkReply* reply = nam.post(headed(query), multi);
        // Parenting the multipart to the reply frees it together with the reply.
        multi->setParent(reply);
        return await(reply);
    }

    // A session of the sample account.
    QString sampleSession()
    {
        // Logs the sample account in; the cookie_auth of the answer is the session later passed as
        // uid.
        const Reply login = await(nam.get(headed("m=live&c=login&user=zhangwei&pwd=e10adc3949ba59abbe56e057f20f883e&appid=1002")));
        return login.json.object().value("cookie_auth").toString();
    }

    QJsonArray postsOf(const char* pid)
    {
        // The first page of up to 15 posts of a programme.
        const Reply r = await(nam.get(headed(QStringLiteral("m=live&c=pgm_weibo&pid=%1&pn=1&ps=15").arg(pid))));
        EXPECT_EQ(r.status, 200);
        return r.json.object().value("weibo_list").toArray();
    }

    StandInServer server;
    // The server the requests go to.
    StandInServer* target = &server;
    QNetworkAccessManager nam;
};

// A review sent for a programme shows first in that programme's list, by the account that sent
// it, and in no other programme's; with a state folder, also after a restart.
TEST_F(ContentOperationsTest, ASentReviewIsListedFirstForItsProgramme)
{
    const QString session = sampleSession();
    ASSERT_FALSE(session.isEmpty());
    // Taken before sending, so the count check holds however many reviews the sample already
    // lists.
    const int sampleTotal = await(nam.get(headed("m=live&c=pgm_weibo&pid=42&pn=1&ps=15"))).json.object().value("total").toInt();
    ASSERT_EQ(sendComment("uid=" + session, false).status, 200);

    const Reply listed = await(nam.get(headed("m=live&c=pgm_weibo&pid=42&pn=1&ps=15")));
    EXPECT_EQ(listed.json.object().value("total").toInt(), sampleTotal + 1);
    const QJsonObject mine = listed.json.object().value("weibo_list").toArray().first().toObject();
    EXPECT_EQ(mine.value("topic_text").toString(), QString("好看"));
    EXPECT_EQ(mine.value("topic_name").toString(), QString("张伟"));
    // The review is attributed to the logged-in sample account, uid 1024, and shows its name.
    EXPECT_EQ(mine.value("topic_uid").toString(), QString("1024"));
    // The time is the Scheduler's current time in Shanghai time, to the minute.
    EXPECT_EQ(mine.value("topic_time").toString(),
              Scheduler::instance().currentDateTime().toTimeZone(QTimeZone("Asia/Shanghai")).toString("yyyy-MM-dd HH:mm"));
    // Programme 43 must not list the review first.
    EXPECT_NE(postsOf("43").first().toObject().value("topic_text").toString(), QString("好看"));

    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    // Run 0 sends a review to a server that uses the state folder. Run 1 starts a new server on
    // the same folder and sends nothing, so a review listed first there can only have come from
    // the folder.
    for (int run = 0; run < 2; ++run) {
        StandInServer kept;
        kept.setStateDir(state.path());
        ContentOperations::install(kept);
        ASSERT_TRUE(kept.start());
        target = &kept;
        if (run == 0) {
            const QString keptSession = sampleSession();
            ASSERT_EQ(sendComment("uid=" + keptSession, false).status, 200);
        }
        const QJsonArray posts = postsOf("42");
        ASSERT_FALSE(posts.isEmpty());
        EXPECT_EQ(posts.first().toObject().value("topic_text").toString(), QString("好看")) << "run " << run;
        kept.stop();
        // Reset before kept is destroyed at the end of the iteration.
        target = &server;
    }
}

// Every item the sample news lists (each category page by page, each topic) opens its own
// article: its title, of its kind (a video plays, a gallery has its pictures), and a card has a
// picture, not the video. No id stands for two items.
// A review the server cannot keep (its folder cannot be made) is refused, not reported as sent.
TEST_F(ContentOperationsTest, AReviewThatCannotBeKeptIsRefused)
{
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    {
        // A plain file named reviews takes the folder's place, so the server cannot create it.
        QFile blocker(state.filePath(QStringLiteral("reviews")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    StandInServer kept;
    kept.setStateDir(state.path());
    ContentOperations::install(kept);
    ASSERT_TRUE(kept.start());
    target = &kept;
    const QString session = sampleSession();
    const Reply sent = sendComment("uid=" + session, false);
    // The refusal is an HTTP 500 whose body has a non-zero code.
    EXPECT_EQ(sent.status, 500);
    EXPECT_NE(sent.json.object().value("code").toInt(), 0);
    // The refused review must not appear among the programme's posts.
    for (const QJsonValue& post : postsOf("42"))
        EXPECT_NE(post.toObject().value("topic_text").toString(), QString("好看"));
    kept.stop();
    target = &server;
}

// The state folder on a disk that fills up: a review it cannot take is refused, and the reviews
// kept before stay in their file byte for byte, for the next start to list.
TEST_F(ContentOperationsTest, AReviewAFullDiskCannotTakeIsRefusedAndTheKeptOnesStay)
{
    const QString folder = dataRoot() + QStringLiteral("/small-disk");
    // SmallDisk::run calls the body with a disk whose fill() leaves no room, and returns the lines
    // the body returns. The body records outcomes as strings instead of asserting, and the check
    // after it compares them all at once.
    const QStringList lines = corvex::test::SmallDisk::run(folder, [this, &folder](corvex::test::SmallDisk& disk) {
        StandInServer kept;
        kept.setStateDir(folder);
        ContentOperations::install(kept);
        // A server that cannot start yields a single line, which fails the comparison below.
        if (!kept.start())
            return QStringList{QStringLiteral("no server")};
        target = &kept;
        // Reviews of programme 42 are kept in this file under the state folder.
        const QString file = folder + QStringLiteral("/reviews/42.json");
        const QString session = sampleSession();
        QStringList seen{QStringLiteral("first %1").arg(sendComment("uid=" + session, false).status)};
        QFile before(file);
        // Empty when the file cannot be read, which later makes the kept line report 0.
        const QByteArray reviews = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray();
        before.close();
        // From here on the disk is full, so the second review cannot be written.
        disk.fill();
        const Reply refused = sendComment("uid=" + session, false);
        seen << QStringLiteral("second %1 %2").arg(refused.status).arg(refused.json.object().value("error").toString());
        QFile after(file);
        // arg of a bool prints 1 or 0. 1 needs the bytes read before the fill to be non-empty and
        // the file to still hold exactly those bytes.
        seen << QStringLiteral("kept %1").arg(!reviews.isEmpty() && after.open(QIODevice::ReadOnly) && after.readAll() == reviews);
        // The first review is still the first one listed.
        seen << QStringLiteral("listed %1").arg(postsOf("42").first().toObject().value("topic_text").toString());
        kept.stop();
        target = &server;
        return seen;
    });
    // Joined into one string so a failure prints every line side by side.
    EXPECT_EQ(lines.join(u'|').toStdString(), (QStringList{QStringLiteral("first 200"), QStringLiteral("second 500 评论发表失败，请稍后再试"),
                                  QStringLiteral("kept 1"), QStringLiteral("listed 好看")}).join(u'|').toStdString());
}

TEST_F(ContentOperationsTest, EverySampleNewsItemOpensItsOwnArticle)
{
    QHash<qint64, QString> titles;
    // Checks one listed item and opens what it leads to; titles maps each id to the first title
    // seen for it.
    const auto check = [&](const QJsonObject& item, const QString& where) {
        const qint64 id = item.value("id").toInteger();
        const QString title = item.value("title").toString();
        SCOPED_TRACE((where + " item " + QString::number(id) + " " + title).toStdString());
        // value(id, title) returns the current title for a new id, so this fails only when a known
        // id comes back with a different title.
        EXPECT_EQ(titles.value(id, title), title) << "one id for two items";
        titles.insert(id, title);
        // A card's picture must not be the video file.
        EXPECT_FALSE(item.value("imgPath").toString().endsWith(".mp4"));
        // An item with a topic opens its topic list, which must not be empty, instead of an
        // article.
        if (item.value("topicId").toInt() != 0) {
            const Reply topic = await(nam.get(headed(QStringLiteral("m=live&c=news_topics&id=%1&pn=1&ps=10").arg(item.value("topicId").toInt()))));
            EXPECT_FALSE(topic.json.object().value("result").toArray().isEmpty());
            return;
        }
        const Reply opened = await(nam.get(headed(QStringLiteral("m=live&c=news_details&id=%1").arg(id))));
        const QJsonObject article = opened.json.object();
        EXPECT_EQ(article.value("title").toString(), title);
        // The article must be of the item's kind: type 2 must name a video file, and type 1 must
        // have more than one picture.
        EXPECT_EQ(article.value("type").toInt(), item.value("type").toInt());
        if (item.value("type").toInt() == 2)
            EXPECT_FALSE(article.value("filePath").toString().isEmpty());
        if (item.value("type").toInt() == 1)
            EXPECT_GT(article.value("imgResult").toArray().size(), 1);
    };
    constexpr int kPageSize = 10;
    for (const int category : {1, 2, 3, -1}) {
        // Pages until one comes back shorter than a full page; a category holding an exact
        // multiple of 10 items ends on an extra, empty page.
        for (int page = 1;; ++page) {
            const Reply listed = await(nam.get(headed(QStringLiteral("m=live&c=news_list&sign=%1&pn=%2&ps=%3").arg(category).arg(page).arg(kPageSize))));
            const QJsonArray items = listed.json.object().value("result").toArray();
            for (const QJsonValue& item : items)
                check(item.toObject(), QStringLiteral("category %1").arg(category));
            if (items.size() < kPageSize)
                break;
        }
    }
    // Topics 7 and 8 are each read as a single page of up to 50.
    for (const int topic : {7, 8}) {
        const Reply listed = await(nam.get(headed(QStringLiteral("m=live&c=news_topics&id=%1&pn=1&ps=50").arg(topic))));
        const QJsonArray items = listed.json.object().value("result").toArray();
        EXPECT_FALSE(items.isEmpty());
        for (const QJsonValue& item : items)
            check(item.toObject(), QStringLiteral("topic %1").arg(topic));
    }
}

TEST_F(ContentOperationsTest, InitAnswersTheServerTimeAndTheStartUpValues)
{
    const Reply r = await(nam.get(headed("m=live&c=init&appid=1002&c_v=remote")));
    ASSERT_EQ(r.status, 200);
    const QJsonObject answer = r.json.object();
    // The expected sys_time is the Scheduler's current time in Shanghai time, to the second.
    const QString expectedTime = Scheduler::instance()
                                     .currentDateTime()
                                     .toTimeZone(QTimeZone("Asia/Shanghai"))
                                     .toString("yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(answer.value("sys_time").toString(), expectedTime);
    // The shop link is built on the server's own base URL.
    EXPECT_EQ(answer.value("shop").toObject().value("ext_link_url").toString(),
              server.baseUrl() + "/mobile.php?mod=mall&code=mallindex");
    EXPECT_FALSE(answer.value("ftp_ugc").toObject().value("ip").toString().isEmpty());
    EXPECT_FALSE(answer.value("pid").toString().isEmpty());
}

TEST_F(ContentOperationsTest, InitWithoutTheAppsHeadIsRefused)
{
    // No Authorization, cookie or user agent.
    QNetworkRequest bare(QUrl(server.baseUrl() + "/dov2012/l4.php?m=live&c=init&appid=1002&c_v=remote"));
    // The credential is checked first: 401 comes back even though the head is missing too.
    EXPECT_EQ(await(nam.get(bare)).status, 401);
    bare.setRawHeader("Authorization", basicAuthorization());
    // With the credential but no head, the answer is 403.
    EXPECT_EQ(await(nam.get(bare)).status, 403);
    // With the full head, leaving out c_v gives 400, so parameters are checked after the head.
    EXPECT_EQ(await(nam.get(headed("m=live&c=init&appid=1002"))).status, 400);
}

TEST_F(ContentOperationsTest, ProviderListAnswersTheOperatorsOfTheCity)
{
    // area_name is a percent-encoded UTF-8 city name for which the sample lists two operators.
    const Reply r = await(nam.get(headed("m=live&c=provider_list&area_name=%E6%9D%AD%E5%B7%9E&vtype=1&appid=1002")));
    ASSERT_EQ(r.status, 200);
    ASSERT_TRUE(r.json.isArray());
    ASSERT_EQ(r.json.array().size(), 2);
    EXPECT_EQ(r.json.array().at(0).toObject().value("provider").toString(), QString("华数电视"));
    // An unknown area gives an empty array rather than an error.
    const Reply none = await(nam.get(headed("m=live&c=provider_list&area_name=x&vtype=1&appid=1002")));
    EXPECT_TRUE(none.json.isArray());
    EXPECT_TRUE(none.json.array().isEmpty());
}

TEST_F(ContentOperationsTest, SendCommentTakesMAndCFromTheBody)
{
    // Sent with a picture attached.
    const Reply r = sendComment("uid=abc123", true);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.json.object().value("code").toInt(), 0);
    // requestsFor returns what the server recorded for the operation. m comes from the form body,
    // as do the fields and the uploaded file.
    const auto recorded = server.requestsFor("send_comment");
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_EQ(recorded[0].m, QString("live"));
    EXPECT_EQ(recorded[0].fields.value("content"), QString("好看"));
    ASSERT_EQ(recorded[0].files.size(), 1);
    EXPECT_EQ(recorded[0].files[0].filename, QString("pic.jpg"));

    // A uid of (null) is refused with 403.
    EXPECT_EQ(sendComment("uid=(null)", false).status, 403);
}
