#include "helpers/AppConfigure.h"
#include "data/RequestHelper.h"
#include "data/SessionManager.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"
#include "server/AccountOperations.h"
#include "server/ContentOperations.h"
#include "server/StandInServer.h"
#include "tests/data/ContentServerTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using corvex::test::LogCapture;
using corvex::test::waitUntil;

namespace {

// The query value the client is expected to send in place of the password 123456; the tests also
// search requests, logs and stored files for it.
constexpr auto kDigestOf123456 = "e10adc3949ba59abbe56e057f20f883e";

} // namespace

class AccountRequestsTest : public corvex::test::ContentServerTest {
protected:
    corvex::Scoped<SessionManager> freshSession; // nobody logged in
};

TEST_F(AccountRequestsTest, LoginAndRegisterSendTheDigestNeverThePassword)
{
    // Captures the log output made during the test, so the final checks can search all of it for
    // the password and its digest.
    LogCapture log;
    const RequestAnswer login = run([&](auto done) { helper.userLogin("zhangwei", "123456", done); });
    ASSERT_TRUE(login.isDictionary());
    EXPECT_EQ(login.dictionary().value("code").toInt(), 0);
    EXPECT_EQ(login.dictionary().value("uid").toInt(), 1024);
    const StandInRequest sent = last("login");
    // Compares the whole raw query, so parameter order counts: user and the digest come before
    // appid, which is last.
    EXPECT_EQ(sent.rawQuery, QByteArray("m=live&c=login&user=zhangwei&pwd=") + kDigestOf123456 + "&appid=" + AppConfigure::appid().toUtf8());

    const RequestAnswer refused = run([&](auto done) { helper.userLogin("zhangwei", "654321", done); });
    // A wrong password still answers a dictionary; the refusal is carried in its error text, not
    // as a failure.
    EXPECT_EQ(refused.dictionary().value("error").toString(), QString::fromUtf8("用户名或密码错误"));

    const RequestAnswer registered = run([&](auto done) { helper.userRegist(QString::fromUtf8("李娜"), "123456", done); });
    ASSERT_TRUE(registered.isDictionary());
    EXPECT_FALSE(registered.dictionary().value("cookie_auth").toString().isEmpty());
    EXPECT_EQ(last("register").queryValue("pwd"), QString::fromLatin1(kDigestOf123456));
    // zhangwei exists already, so a second registration answers code 2; the password "x" plays no
    // part.
    const RequestAnswer twice = run([&](auto done) { helper.userRegist("zhangwei", "x", done); });
    EXPECT_EQ(twice.dictionary().value("code").toInt(), 2);

    // Every recorded request, credential challenges included, is checked: its query, its body and
    // each header must be free of the plain password.
    for (const auto& request : server.requests()) {
        EXPECT_FALSE(request.rawQuery.contains("123456")) << request.rawQuery.toStdString();
        EXPECT_FALSE(request.body.contains("123456"));
        for (const auto& value : request.headers)
            EXPECT_FALSE(value.contains("123456"));
    }
    EXPECT_FALSE(log.all().contains("123456"));
    EXPECT_FALSE(log.all().contains(kDigestOf123456));
}

// With the server stopped the login cannot connect; unlike the operations that report this as a
// failure answer, login hands back a non-empty text answer.
TEST_F(AccountRequestsTest, LoginFailureIsTheErrorsText)
{
    server.stop();
    const RequestAnswer answer = run([&](auto done) { helper.userLogin("zhangwei", "123456", done); });
    EXPECT_TRUE(answer.isText());
    EXPECT_FALSE(answer.text().isEmpty());
}

// One binding case: name labels the test instance, weiboType is set on the token, and type is the
// text expected in the "type" query item.
struct BindingRow {
    const char* name;
    qint32 weiboType;
    const char* type;
};

class BindingTest : public AccountRequestsTest, public ::testing::WithParamInterface<BindingRow> {};

// Binds a social token and checks the query shape; the social uid oQ9x_7 must appear both as
// openid and as user.
TEST_P(BindingTest, SendsTheTypeAndTheSocialUidTwice)
{
    TokenModel token;
    token.weiboType = GetParam().weiboType;
    token.uid = "oQ9x_7";
    token.token = "T0K3N";
    token.expires = 7776000;
    token.username = QString::fromUtf8("微博用户");
    token.icon = "http://example.org/a.png";
    const RequestAnswer answer = run([&](auto done) { helper.bindUserWithToken(token, done); });
    EXPECT_TRUE(answer.isDictionary());
    const StandInRequest sent = last("binding");
    QStringList names;
    for (const auto& item : sent.query)
        names << item.first;
    // Exact order of the ten query names; the icon is expected under "face" by its position,
    // though its value is not checked.
    EXPECT_EQ(names, (QStringList{"m", "c", "type", "user", "token", "expires", "openid", "tsecret", "nickname", "face"}));
    EXPECT_EQ(sent.queryValue("type"), QString::fromLatin1(GetParam().type));
    EXPECT_EQ(sent.queryValue("openid"), "oQ9x_7");
    EXPECT_EQ(sent.queryValue("user"), "oQ9x_7");
    // tsecret is sent even though it is empty, so the item must be present rather than left out.
    EXPECT_TRUE(sent.hasQueryItem("tsecret"));
    EXPECT_EQ(sent.queryValue("tsecret"), "");
    EXPECT_EQ(sent.queryValue("expires"), "7776000");
    EXPECT_EQ(sent.queryValue("nickname"), QString::fromUtf8("微博用户"));
}

// Types 0, 2 and 3 map to sina, qqc and wx; type 1 and the unmapped 9 both send an empty type. The
// name lambda turns each row's name into the test's suffix, e.g.
// Types/BindingTest.SendsTheTypeAndTheSocialUidTwice/QQ.
INSTANTIATE_TEST_SUITE_P(Types, BindingTest,
                         ::testing::Values(BindingRow{"Sina", 0, "sina"}, BindingRow{"TencentWeibo", 1, ""},
                                           BindingRow{"QQ", 2, "qqc"}, BindingRow{"WeChat", 3, "wx"},
                                           BindingRow{"Unknown", 9, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountRequestsTest, ProfileNeedsASessionAndSendsItAsOneValue)
{
    // An empty session is refused before any request: the answer is a failure whose text asks the
    // user to log in first, and the server never sees user_info.
    const RequestAnswer none = run([&](auto done) { helper.requestUserInfosWithUID("", done); });
    EXPECT_TRUE(none.isFailure());
    EXPECT_EQ(none.text(), QString::fromUtf8("请先登录"));
    EXPECT_TRUE(server.requestsFor("user_info").isEmpty());

    // The uid a&b c must be escaped as one value; an unescaped & would make the server split it
    // into uid=a and an item named "b c".
    run([&](auto done) { helper.requestUserInfosWithUID("a&b c", done); });
    const StandInRequest sent = last("user_info");
    EXPECT_EQ(sent.queryValue("uid"), "a&b c");
    EXPECT_FALSE(sent.hasQueryItem("b c"));

    const RequestAnswer login = run([&](auto done) { helper.userLogin("zhangwei", "123456", done); });
    const QString session = login.dictionary().value("cookie_auth").toString();
    // The cookie_auth value from a login is what requestUserInfosWithUID takes as its session.
    const RequestAnswer profile = run([&](auto done) { helper.requestUserInfosWithUID(session, done); });
    EXPECT_EQ(profile.dictionary().value("nickname").toString(), QString::fromUtf8("张伟"));
}

// The server runs for as long as it is up and an account logs in again and again (every day,
// on every phone): it keeps the account's latest sessions, not every one it handed out.
TEST_F(AccountRequestsTest, ALoginBeyondTheKeptSessionsEndsTheOldest)
{
    // Trace with N = kSessionsPerAccount: zhangwei logs in twice, lina N times, then zhangwei N −
    // 2 more times, so zhangwei holds exactly N sessions and oldest is still kept; the next login
    // makes N + 1 and ends only oldest.
    const auto logIn = [&](const char* user) {
        const RequestAnswer login = run([&](auto done) { helper.userLogin(user, "123456", done); });
        return login.dictionary().value("cookie_auth").toString();
    };
    const auto nicknameOf = [&](const QString& session) {
        const RequestAnswer profile = run([&](auto done) { helper.requestUserInfosWithUID(session, done); });
        // A refused session yields an empty nickname, whether the answer is not a dictionary at
        // all or a dictionary carrying an error.
        return profile.isDictionary() ? profile.dictionary().value("nickname").toString() : QString();
    };
    // lina must exist, with the same password, before logIn("lina") can succeed.
    run([&](auto done) { helper.userRegist("lina", "123456", done); });
    const QString oldest = logIn("zhangwei");
    const QString second = logIn("zhangwei");
    // Another account's logins do not count against this one's.
    for (int i = 0; i < AccountOperations::kSessionsPerAccount; ++i)
        logIn("lina");
    // Starts at 2 because oldest and second already count toward this account's kept sessions.
    for (int i = 2; i < AccountOperations::kSessionsPerAccount; ++i)
        logIn("zhangwei");
    EXPECT_EQ(nicknameOf(oldest), QString::fromUtf8("张伟")) << "still among the kept";

    const QString latest = logIn("zhangwei");
    EXPECT_EQ(nicknameOf(oldest), QString()) << "ended by one login too many";
    const RequestAnswer ended = run([&](auto done) { helper.requestUserInfosWithUID(oldest, done); });
    // The ended session is answered with the not-logged-in-or-expired error text.
    EXPECT_EQ(ended.dictionary().value("error").toString(), QString::fromUtf8("未登录或登录已过期"));
    EXPECT_EQ(nicknameOf(second), QString::fromUtf8("张伟"));
    EXPECT_EQ(nicknameOf(latest), QString::fromUtf8("张伟"));
}

// Run as its own program, the server keeps its accounts in a state folder: after a restart the
// account made, its profile and its session are there again, the password still has to match,
// and the folder holds neither the password's digest nor a session id.
TEST_F(AccountRequestsTest, AServerWithAStateFolderFindsItsAccountsAndSessionsAfterARestart)
{
    // QTemporaryDir removes the state folder when the test ends.
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    // An ASSERT inside the lambda only returns from the lambda, so each call is wrapped in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well. The configuration is repointed so the
    // helper reaches this server instead of the fixture's.
    const auto startServer = [&](StandInServer& restarted) {
        restarted.setStateDir(state.path());
        ContentOperations::install(restarted);
        ASSERT_TRUE(restarted.start());
        Configuration::instance().set(Configuration::kServerBaseUrl, restarted.baseUrl());
    };
    QString session;
    {
        // The first server lives only in this block, so it is stopped and destroyed before the
        // folder is inspected and reused.
        StandInServer first;
        ASSERT_NO_FATAL_FAILURE(startServer(first));
        const RequestAnswer registered = run([&](auto done) { helper.userRegist("lina", "123456", done); });
        session = registered.dictionary().value("cookie_auth").toString();
        ASSERT_FALSE(session.isEmpty());
        UserModel user;
        user.authId = session;
        user.nickname = QString::fromUtf8("李娜");
        // Saving a nickname gives the restarted server a profile to show it kept.
        ASSERT_TRUE(run([&](auto done) { helper.requestSaveUserInfosWithUser(user, done); }).isDictionary());
        first.stop();
    }
    // Walks every file under the state folder, subfolders included; at least one must exist, and
    // none may hold the digest or the session id bytes.
    QDirIterator files(state.path(), QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(files.hasNext());
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray kept = file.readAll();
        EXPECT_FALSE(kept.contains(kDigestOf123456)) << "the password's digest is kept as sent";
        EXPECT_FALSE(kept.contains(session.toUtf8())) << "a session id is kept as handed out";
    }

    // A second server on the same folder must accept the old session, return the saved nickname,
    // take the old password and refuse a duplicate registration.
    StandInServer second;
    ASSERT_NO_FATAL_FAILURE(startServer(second));
    const RequestAnswer profile = run([&](auto done) { helper.requestUserInfosWithUID(session, done); });
    EXPECT_EQ(profile.dictionary().value("nickname").toString(), QString::fromUtf8("李娜"));
    EXPECT_EQ(run([&](auto done) { helper.userLogin("lina", "123456", done); }).dictionary().value("code").toInt(), 0);
    EXPECT_EQ(run([&](auto done) { helper.userLogin("lina", "654321", done); }).dictionary().value("error").toString(),
              QString::fromUtf8("用户名或密码错误"));
    EXPECT_EQ(run([&](auto done) { helper.userRegist("lina", "123456", done); }).dictionary().value("error").toString(),
              QString::fromUtf8("该用户名已被注册"));
    // The sample account is there as before.
    EXPECT_EQ(run([&](auto done) { helper.userLogin("zhangwei", "123456", done); }).dictionary().value("code").toInt(), 0);
    second.stop();
    // Points the helper back at the fixture's server, which is still running and is stopped in
    // TearDown.
    Configuration::instance().set(Configuration::kServerBaseUrl, server.baseUrl());
}

TEST_F(AccountRequestsTest, SavingAProfileSendsSixFieldsEmptyWhereMissing)
{
    UserModel user;
    // An empty UserModel has no authId, so the save is refused locally: a failure, with no
    // update_userinfo request sent.
    const RequestAnswer refused = run([&](auto done) { helper.requestSaveUserInfosWithUser(user, done); });
    EXPECT_TRUE(refused.isFailure());
    EXPECT_TRUE(server.requestsFor("update_userinfo").isEmpty());

    const RequestAnswer login = run([&](auto done) { helper.userLogin("zhangwei", "123456", done); });
    user.authId = login.dictionary().value("cookie_auth").toString();
    user.nickname = QString::fromUtf8("小张");
    user.realname = QString::fromUtf8("张伟");
    user.address = QString::fromUtf8("上海市浦东新区");
    user.postCode = "200120";
    const RequestAnswer saved = run([&](auto done) { helper.requestSaveUserInfosWithUser(user, done); });
    EXPECT_TRUE(saved.isDictionary());
    const StandInRequest sent = last("update_userinfo");
    // The save is a form POST: the session travels as uid in the query, the profile as exactly six
    // body fields.
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.queryValue("uid"), user.authId);
    EXPECT_EQ(sent.fields.size(), 6);
    // Fields the user left unset are sent as empty strings rather than left out; realname goes
    // under truename.
    EXPECT_EQ(sent.fields.value("phone"), "");
    EXPECT_EQ(sent.fields.value("email"), "");
    EXPECT_EQ(sent.fields.value("truename"), QString::fromUtf8("张伟"));
    // Reading the profile back shows the server stored the new nickname.
    const RequestAnswer profile = run([&](auto done) { helper.requestUserInfosWithUID(user.authId, done); });
    EXPECT_EQ(profile.dictionary().value("nickname").toString(), QString::fromUtf8("小张"));
}

TEST_F(AccountRequestsTest, InstallCountCallsBackOnlyOnStatusOne)
{
    // The calls are counted over the whole table: an answer that should call back is waited for
    // (a loaded machine delivers it late), and a wrong call for a status other than 1 shows in the
    // count of a later row or at the end, however late it comes.
    int calls = 0;
    int expected = 0;
    // The table 0, "2", "1", 0, 1 must call back twice: both the text "1" and the number 1 count
    // as status one, so expected ends at 2.
    for (const QJsonValue& status : {QJsonValue(0), QJsonValue("2"), QJsonValue("1"), QJsonValue(0), QJsonValue(1)}) {
        // The handler is stored in the server and may run after this iteration, so it captures
        // status by value.
        server.setOperation("count_capa", [status](const StandInRequest&) {
            return StandInResponse::json(QJsonDocument(QJsonObject{{"status", status}}).toJson());
        });
        // Clearing first makes waitForRequests(1, …) wait for this row's request rather than count
        // an earlier one.
        server.clearRequests();
        helper.requestAppInstallOrUpdate([&](const RequestAnswer&) { ++calls; });
        ASSERT_TRUE(server.waitForRequests(1, 5000));
        const QString shown = status.toVariant().toString();
        // toVariant().toInt() turns "1" into 1 and "2" into 2, so the check treats text and
        // numbers alike.
        if (status.toVariant().toInt() == 1) {
            ++expected;
            EXPECT_TRUE(waitUntil([&] { return calls >= expected; })) << shown.toStdString();
        } else {
            // A status that must not call back is given a short spell of event processing, so a
            // wrong call has time to show.
            corvex::test::processEvents(100);
        }
        EXPECT_EQ(calls, expected) << shown.toStdString();
    }
    corvex::test::processEvents(100);
    EXPECT_EQ(calls, expected);
    const StandInRequest sent = last("count_capa");
    QStringList names;
    for (const auto& item : sent.query)
        names << item.first;
    // Exact names and order of the six query items of the last install count request.
    EXPECT_EQ(names, (QStringList{"m", "c", "v", "bapp_id", "channel", "app"}));
}

TEST_F(AccountRequestsTest, NewsOperationsParseTheirAnswers)
{
    QList<NewsModel> list;
    bool called = false;
    // A news category (the news-video ones, with negative ids, answer the stand-in's videos).
    helper.requestNewsList(AppConfigure::appid(), 5001, 1, 1, 10, [&](const QList<NewsModel>& news, const RequestAnswer&) {
        list = news;
        called = true;
    });
    ASSERT_TRUE(waitUntil([&] { return called; }));
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list[1].imageGroup.size(), 3);
    EXPECT_TRUE(list[3].isTopic);
    EXPECT_EQ(last("news_list").rawQuery,
              QByteArray("m=live&c=news_list&appid=") + AppConfigure::appid().toUtf8() + "&pid=5001&sign=1&pn=1&ps=10");

    // An answer without a list must still complete without failure and with an empty list; list is
    // first set to one item so the check proves it was replaced.
    server.setOperation("news_list", [](const StandInRequest&) { return StandInResponse::json("{\"code\":0}"); });
    called = false;
    list = {NewsModel()};
    helper.requestNewsList(AppConfigure::appid(), 1, 0, 1, 10, [&](const QList<NewsModel>& news, const RequestAnswer& outcome) {
        list = news;
        called = !outcome.isFailure();
    });
    ASSERT_TRUE(waitUntil([&] { return called; }));
    EXPECT_TRUE(list.isEmpty());

    std::optional<NewsModel> article;
    called = false;
    helper.requestNews(30101, [&](const std::optional<NewsModel>& news, const RequestAnswer&) {
        article = news;
        called = true;
    });
    ASSERT_TRUE(waitUntil([&] { return called; }));
    ASSERT_TRUE(article.has_value());
    // Asking for article 30101 yields a model with that id and actType 1.
    EXPECT_EQ(article->newsId, 30101u);
    EXPECT_EQ(article->actType, 1u);

    run([&](auto done) { helper.requestProgramWeibosForPage(2, 5001, done); });
    // The page size 15 is fixed by requestProgramWeibosForPage; only the page and pid come from
    // the call.
    EXPECT_EQ(last("pgm_weibo").rawQuery, "m=live&c=pgm_weibo&pid=5001&pn=2&ps=15");
    run([&](auto done) { helper.requestProgramDetailWithType("1", "5001", done); });
    // The first argument becomes type and the second rid, and rid is written first.
    EXPECT_EQ(last("pgm_details").rawQuery, "m=live&c=pgm_details&rid=5001&type=1");
    run([&](auto done) { helper.requestNewsTopicList(7, 1, 20, done); });
    EXPECT_EQ(last("news_topics").rawQuery, "m=live&c=news_topics&id=7&pn=1&ps=20");
}

TEST_F(AccountRequestsTest, StartUpOperationsCarryTheirParameters)
{
    const RequestAnswer partner = run([&](auto done) { helper.authWithCode(QString(), "corvexpartner", done); });
    EXPECT_EQ(partner.dictionary().value("status").toInt(), 1);
    // A null QString authcode is written as the text (null), as ContentRequest writes every
    // missing value; the partner code corvexpartner answers status 1.
    EXPECT_EQ(last("auth").rawQuery, "m=live&c=auth&authcode=(null)&authappid=corvexpartner");

    bool ok = false;
    RequestAnswer splash;
    bool called = false;
    helper.requestSplashImages([&](bool flag, const RequestAnswer& a) {
        ok = flag;
        splash = a;
        called = true;
    });
    ASSERT_TRUE(waitUntil([&] { return called; }));
    EXPECT_TRUE(ok);
    ASSERT_TRUE(splash.isArray());
    EXPECT_TRUE(splash.array().at(0).toObject().value("pic_url").toString().startsWith(server.baseUrl()));
    EXPECT_EQ(last("home_pic").rawQuery, "m=live&c=home_pic&ctype=1&ps=1&appid=" + AppConfigure::appid().toUtf8());

    const RequestAnswer agreement = run([&](auto done) { helper.requestUserAgreement(done); });
    // The agreement is HTML, so its content contains a paragraph tag.
    EXPECT_TRUE(agreement.dictionary().value("content").toString().contains("<p>"));
    const RequestAnswer interactions = run([&](auto done) { helper.requestInteractList(done); });
    EXPECT_TRUE(interactions.isArray());
}

TEST_F(AccountRequestsTest, EveryOperationFailsInItsKindWithTheServerGone)
{
    // With the server stopped, each of the fifteen calls below adds one only when it fails in its
    // own way: a failure answer for most, flag false with a failure for the splash images, a text
    // answer for login, and no article with a failure for the single news item.
    server.stop();
    int failures = 0;
    const auto count = [&](const RequestAnswer& a) { failures += a.isFailure() ? 1 : 0; };
    helper.requestAppInstallOrUpdate(count);
    helper.authWithCode("", "x", count);
    helper.requestSplashImages([&](bool ok, const RequestAnswer& a) { failures += !ok && a.isFailure() ? 1 : 0; });
    helper.userLogin("a", "b", [&](const RequestAnswer& a) { failures += a.isText() ? 1 : 0; });
    helper.userRegist("a", "b", count);
    helper.bindUserWithToken(TokenModel(), count);
    helper.requestUserInfosWithUID("s", count);
    // Gives the user a session so the save goes to the network instead of being refused before
    // sending.
    UserModel user;
    user.authId = "s";
    helper.requestSaveUserInfosWithUser(user, count);
    helper.requestUserAgreement(count);
    helper.requestNewsList("1", 1, 1, 1, 1, [&](const QList<NewsModel>&, const RequestAnswer& a) { count(a); });
    helper.requestNews(1, [&](const std::optional<NewsModel>& n, const RequestAnswer& a) { failures += !n && a.isFailure(); });
    helper.requestNewsTopicList(1, 1, 1, count);
    helper.requestProgramDetailWithType("1", "1", count);
    helper.requestProgramWeibosForPage(1, 1, count);
    helper.requestInteractList(count);
    // 15 is the number of operations started above; the message shows how many had failed when
    // waiting stopped.
    EXPECT_TRUE(waitUntil([&] { return failures == 15; })) << failures;
}
